#include "coherence/coherence_command.h"

#include "coherence/coherence_picture.h"
#include "engine/errors.h"
#include "engine/fp_checkpoint.h"
#include "engine/memory_budget.h"
#include "engine/parallel_rows.h"
#include "engine/scales.h"
#include "inference/coherence_levels.h"
#include "picture/palette.h"

#include <algorithm>
#include <cmath>

namespace {

struct TPairSeries {
    std::string NameX, NameY;
    std::vector<double> X, Y;
};

TPairSeries ReadPair(const TDataTable& table, const TCoherenceChoice& choice)
{
    const int series = table.ColumnCount() - 1;
    if (series < 2)
        throw EGeneric("Coherence needs two series; the table holds " +
                       std::to_string(std::max(series, 0)));
    for (const int k : {choice.X, choice.Y})
        if (k < 0 || k >= series)
            throw EGeneric("The table has no series " + std::to_string(k + 1));
    TPairSeries pair{table.ColumnName(choice.X + 1), table.ColumnName(choice.Y + 1), {}, {}};
    if (table.RowCount() < 4)
        throw EGeneric("Coherence needs series of four samples or more");
    return pair;
}

// The wavelet and the scales, refused before any work when coherence cannot be had of them.
struct TRunGrid {
    std::vector<double> Scales;
    double K0 = 6, Sigma = 1;
};

TRunGrid ReadGrid(TParameterSource& params)
{
    if (params.WaveletKind() != wkMorlet)
        throw EGeneric("Coherence needs the Morlet wavelet (2.Morlet): the Gaussian difference "
                       "is real and has no phase");
    TRunGrid grid;
    grid.K0 = params.ReadK0();
    grid.Sigma = params.ReadSigma();
    const int steps = params.Steps();
    const double maxScale = params.MaxScale(), minScale = params.MinScale();
    grid.Scales = ScaleGrid(params.StepKind(), maxScale, minScale, steps);
    const double least = *std::min_element(grid.Scales.begin(), grid.Scales.end());
    if (!(least > 0))
        throw EGeneric("Coherence needs positive scales; the smallest is " +
                       std::to_string(static_cast<long long>(std::floor(least))));
    return grid;
}

TLevelsKey KeyOf(const TCoherenceResult& r, std::size_t n, const TRunGrid& grid,
                 const TCoherenceChoice& choice)
{
    return {r.AlphaX, r.AlphaY, n, n, grid.Scales, grid.K0, grid.Sigma,
            choice.Pairs, choice.Seed, choice.Level};
}

} // namespace

std::size_t CoherenceRunBytes(std::size_t samples, int steps)
{
    const std::size_t cells = CheckedMul(samples, static_cast<std::size_t>(steps), "coherence");
    // Three double matrices; per core the rows kept for the smoothing in scale (a few dozen
    // at most for the usual grids, counted as 64) of four doubles a sample, and the buffers.
    const std::size_t matrices = CheckedMul(cells, 3 * sizeof(double), "coherence");
    const std::size_t work = CheckedMul(CheckedMul(samples, 72 * 4 * sizeof(double), "coherence"),
                                        WorkerSlots() + 1, "coherence");
    const std::size_t picture =
        CheckedMul(samples + 30, CoherencePictureHeight(steps) + 5, "coherence");
    return CheckedAdd(CheckedAdd(matrices, work, "coherence"), picture, "coherence");
}

std::optional<TCoherenceRun> DoCoherence(const TDataTable& table, TParameterSource& params,
                                         const TCoherenceChoice& choice,
                                         TCommandProgress& progress,
                                         TCoherenceLevelsCache* cache)
{
    if (!table.IsOpen() || table.IsEmpty())
        return std::nullopt;
    TPairSeries pair = ReadPair(table, choice);
    const TRunGrid grid = ReadGrid(params);
    const std::size_t n = static_cast<std::size_t>(table.RowCount());
    const int steps = static_cast<int>(grid.Scales.size());
    const std::size_t bytes = CoherenceRunBytes(n, steps);
    if (bytes > MemoryBudget())
        throw EOutOfMemory("Not enough memory for the coherence run: " + FormatByteSize(bytes) +
                           " needed, " + FormatByteSize(MemoryBudget()) + " available");
    ClearFpFaults();
    progress.SetStatusText("Coherence : " + pair.NameX + " / " + pair.NameY);
    progress.ProcessPendingMessages();
    pair.X = table.ReadColumn(pair.NameX);
    pair.Y = table.ReadColumn(pair.NameY);

    TCoherenceRun run;
    run.NameX = pair.NameX;
    run.NameY = pair.NameY;
    run.Scales = grid.Scales;
    run.Samples = n;
    const std::size_t cells = n * grid.Scales.size();
    run.Coherence.resize(cells);
    run.Phase.resize(cells);
    run.CrossPower.resize(cells);
    const T1WaveTransformer transformer(static_cast<int>(n));
    const TMorlet1D wave(grid.K0, grid.Sigma);
    TCoherenceRequest request;
    request.Scales = &run.Scales;
    request.AlphaX = choice.AlphaX;
    request.AlphaY = choice.AlphaY;
    request.Level = choice.Level;
    request.Progress = &progress;
    run.Result = AnalyseCoherence(transformer, wave, pair.X, pair.Y, request,
                                  run.Coherence.data(), run.Phase.data(), run.CrossPower.data());
    CheckFpFaults();

    progress.SetStatusText("Monte Carlo : " + std::to_string(choice.Pairs) + " pairs");
    progress.ProcessPendingMessages();
    const auto makeLevels = [&] {
        TMonteCarloRequest mc;
        mc.AlphaX = run.Result.AlphaX;
        mc.AlphaY = run.Result.AlphaY;
        mc.Pairs = choice.Pairs;
        mc.Seed = choice.Seed;
        mc.Level = choice.Level;
        mc.Progress = &progress;
        mc.ProgressTotal = static_cast<std::int64_t>(choice.Pairs);
        return CoherenceLevels(transformer, wave, run.Scales, n, mc);
    };
    run.Levels = cache ? cache->Levels(KeyOf(run.Result, n, grid, choice), makeLevels)
                       : makeLevels();
    CheckFpFaults();

    for (const double s : run.Scales)
        run.ConeReach.push_back(MorletConeReach(wave, s));
    std::tie(run.LogLo, run.LogHi) =
        CrossPowerScale(run.CrossPower.data(), run.Scales.size(), n);
    TCoherenceBands bands;
    bands.Steps = steps;
    bands.Samples = static_cast<int>(n);
    bands.CrossPower = run.CrossPower.data();
    bands.Coherence = run.Coherence.data();
    bands.Phase = run.Phase.data();
    bands.CrossThresholds = &run.Result.CrossThresholds;
    bands.Levels = &run.Levels;
    bands.ConeReach = &run.ConeReach;
    bands.LogLo = run.LogLo;
    bands.LogHi = run.LogHi;
    const TPalette64 palette = QuantisedPalette(params.PaletteIndex(), params.NumColors());
    run.Picture = ComposeCoherencePicture(bands, palette, run.NameX, run.NameY,
                                          SampleMarks(table, table.CellAsNumber(1, 0),
                                                      static_cast<int>(n)));
    progress.SetStatusText("O'k");
    return run;
}
