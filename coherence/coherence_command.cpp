/*
 * Runs a wavelet coherence analysis of two table series and draws it. DoCoherence refuses a bad
 * pair, wavelet or scale grid and checks the memory estimate before any heavy work. It then
 * prepares both series, fills the three matrices through AnalysePair, gets the Monte Carlo levels
 * (from the cache when it has them) and composes the picture. The order matters: the levels are
 * keyed on the background coefficients that AnalysePair stores in run.Result, and the picture
 * reads those levels and the cross-power thresholds. Floating-point faults are cleared once and
 * checked after each heavy stage.
 */
#include "coherence/coherence_command.h"

#include "coherence/coherence_picture.h"
#include "data/series_preparation.h"
#include "engine/errors.h"
#include "engine/fp_checkpoint.h"
#include "engine/memory_budget.h"
#include "engine/parallel_rows.h"
#include "engine/padding.h"
#include "engine/scales.h"
#include "inference/coherence_levels.h"
#include "picture/palette.h"

#include <algorithm>
#include <cmath>

namespace {

// Names are read when the pair is validated; X and Y stay empty until DoCoherence has prepared the
// series.
struct TPairSeries {
    std::string NameX, NameY;
    std::vector<double> X, Y;
};

TPairSeries ReadPair(const TDataTable& table, const TCoherenceChoice& choice)
{
    // Column 0 is not counted as a series, so choice index k reads column k + 1. For example,
    // columns key, A and B give 2 series, and choice X = 0 reads A.
    const int series = table.ColumnCount() - 1;
    if (series < 2)
        throw EGeneric("Coherence needs two series; the table holds " +
                       std::to_string(std::max(series, 0)));
    for (const int k : {choice.X, choice.Y})
        if (k < 0 || k >= series)
            throw EGeneric("The table has no series " + std::to_string(k + 1));
    // The names are taken now, but the samples are not read until preparation, so every refusal
    // comes before any series work.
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

// The wavelet kind is checked before any other parameter is read. The test !(least > 0) also
// refuses a NaN scale. The message shows the smallest scale rounded down to a whole number.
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

} // namespace

// Each product and sum goes through the checked helpers under the label "coherence". For example,
// 1000 samples and 100 steps give 100000 cells, so 2400000 bytes for the matrices. They also give
// 2304000 bytes of work per worker slot plus one, and 1030 x (height + 5) bytes for the picture.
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

namespace {

// The pair's own rows: coherence, phase and cross power, with what they are tested against.
void AnalysePair(TCoherenceRun& run, const TPairSeries& pair, const T1WaveTransformer& transformer,
                 const TMorlet1D& wave, const TCoherenceChoice& choice, TPadding padding,
                 TCommandProgress& progress)
{
    // AnalyseCoherence writes through raw pointers, so each matrix must hold exactly Samples x
    // Scales cells before the call.
    const std::size_t cells = run.Samples * run.Scales.size();
    run.Coherence.resize(cells);
    run.Phase.resize(cells);
    run.CrossPower.resize(cells);
    TCoherenceRequest request;
    request.Scales = &run.Scales;
    request.AlphaX = choice.AlphaX;
    request.AlphaY = choice.AlphaY;
    request.Level = choice.Level;
    request.Padding = padding;
    request.Progress = &progress;
    // run.Result receives the background coefficients actually used; MonteCarloLevels reads them
    // from there rather than from the choice, whose NaN means "estimate".
    run.Result = AnalyseCoherence(transformer, wave, pair.X, pair.Y, request,
                                  run.Coherence.data(), run.Phase.data(), run.CrossPower.data());
}

// The Monte Carlo levels of the pair's backgrounds, from the session's cache when it has them.
std::vector<double> MonteCarloLevels(const TCoherenceRun& run, const TRunGrid& grid,
                                     const T1WaveTransformer& transformer, const TMorlet1D& wave,
                                     const TCoherenceChoice& choice, TPadding padding,
                                     TCommandProgress& progress, TCoherenceLevelsCache* cache)
{
    // The lambda captures by reference and runs only when there is no cache or the cache misses.
    const auto make = [&] {
        TMonteCarloRequest mc;
        mc.AlphaX = run.Result.AlphaX;
        mc.AlphaY = run.Result.AlphaY;
        mc.Pairs = choice.Pairs;
        mc.Seed = choice.Seed;
        mc.Level = choice.Level;
        mc.Padding = padding;
        mc.Progress = &progress;
        mc.ProgressTotal = static_cast<std::int64_t>(choice.Pairs);
        return CoherenceLevels(transformer, wave, run.Scales, run.Samples, mc);
    };
    // The key takes the run's coefficients and the transformer's padded length. As a result, an
    // estimated background and the same one given explicitly share a cache entry.
    const TLevelsKey key{run.Result.AlphaX,
                         run.Result.AlphaY,
                         run.Samples,
                         static_cast<std::size_t>(transformer.Len()),
                         padding,
                         run.Scales,
                         grid.K0,
                         grid.Sigma,
                         choice.Pairs,
                         choice.Seed,
                         choice.Level};
    return cache ? cache->Levels(key, make) : make();
}

// ConeReach is filled by push_back, so it must start empty, as it does on a fresh run. The bands
// point into run, which must outlive ComposeCoherencePicture; here it does.
QImage RunPicture(TCoherenceRun& run, const TMorlet1D& wave, const TDataTable& table,
                  TParameterSource& params)
{
    for (const double s : run.Scales)
        run.ConeReach.push_back(MorletConeReach(wave, s));
    std::tie(run.LogLo, run.LogHi) =
        CrossPowerScale(run.CrossPower.data(), run.Scales.size(), run.Samples);
    TCoherenceBands bands;
    bands.Steps = static_cast<int>(run.Scales.size());
    bands.Samples = static_cast<int>(run.Samples);
    bands.CrossPower = run.CrossPower.data();
    bands.Coherence = run.Coherence.data();
    bands.Phase = run.Phase.data();
    bands.CrossThresholds = &run.Result.CrossThresholds;
    bands.Levels = &run.Levels;
    bands.ConeReach = &run.ConeReach;
    bands.LogLo = run.LogLo;
    bands.LogHi = run.LogHi;
    const TPalette64 palette = QuantisedPalette(params.PaletteIndex(), params.NumColors());
    return ComposeCoherencePicture(bands, palette, run.NameX, run.NameY,
                                   SampleMarks(table, bands.Samples));
}

void RequireCoherenceMemory(std::size_t samples, int steps)
{
    // The whole peak estimate is compared with the budget once, before any matrix is allocated.
    const std::size_t bytes = CoherenceRunBytes(samples, steps);
    if (bytes > MemoryBudget())
        throw EOutOfMemory("Not enough memory for the coherence run: " + FormatByteSize(bytes) +
                           " needed, " + FormatByteSize(MemoryBudget()) + " available");
}

} // namespace

std::optional<TCoherenceRun> DoCoherence(const TDataTable& table, TParameterSource& params,
                                         const TCoherenceChoice& choice,
                                         TCommandProgress& progress,
                                         TCoherenceLevelsCache* cache)
{
    // A closed or empty table gives no run rather than an error.
    if (!table.IsOpen() || table.IsEmpty())
        return std::nullopt;
    TPairSeries pair = ReadPair(table, choice);
    const TRunGrid grid = ReadGrid(params);
    TCoherenceRun run;
    run.NameX = pair.NameX;
    run.NameY = pair.NameY;
    run.Scales = grid.Scales;
    run.Samples = static_cast<std::size_t>(table.RowCount());
    RequireCoherenceMemory(run.Samples, static_cast<int>(run.Scales.size()));
    // Faults are cleared once here, then checked after the analysis and after the Monte Carlo
    // levels.
    ClearFpFaults();
    progress.SetStatusText("Coherence : " + pair.NameX + " / " + pair.NameY);
    progress.ProcessPendingMessages();
    // The series as every analysis takes them: their gaps filled and their trend taken off.
    const TGapFill gaps = params.Gaps();
    // Series are fetched by column number, hence the +1 that skips column 0.
    const TSeriesPreparation preparation(table, gaps, params.Detrend());
    pair.X = preparation.Series(choice.X + 1);
    pair.Y = preparation.Series(choice.Y + 1);
    const TPadding padding = params.Padding();
    // One transformer of the padded length serves both the pair and the Monte Carlo surrogates.
    // Its Len() also goes into the cache key.
    const T1WaveTransformer transformer(PaddedLength(static_cast<int>(run.Samples), padding));
    const TMorlet1D wave(grid.K0, grid.Sigma);
    AnalysePair(run, pair, transformer, wave, choice, padding, progress);
    CheckFpFaults();
    progress.SetStatusText("Monte Carlo : " + std::to_string(choice.Pairs) + " pairs");
    progress.ProcessPendingMessages();
    // This must follow AnalysePair, because the key and the surrogates use run.Result's
    // coefficients.
    run.Levels = MonteCarloLevels(run, grid, transformer, wave, choice, padding, progress, cache);
    CheckFpFaults();
    // The picture needs Levels, the cross thresholds and the colour range, so it comes last.
    run.Picture = RunPicture(run, wave, table, params);
    progress.SetStatusText("O'k");
    return run;
}
