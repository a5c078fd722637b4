// The series of a 1-D run whose power is made: the power and amplitude outputs, coloured on
// one scale for the whole run, and the power kept beside any output for its significance.

#include "engine/fp_checkpoint.h"
#include "engine/memory_budget.h"
#include "inference/power_scaling.h"
#include "spectrogram/oned_run.h"

namespace {

TPowerRowsWork RowsWork(TRunWork& run, const TSeriesSettings& settings)
{
    return {run.Transformer, *run.Wave,    settings.Scales,    settings.Weights.get(),
            &run.Progress,   run.ProgressTotal, run.Bands.Set.Padding};
}

// Series k's own samples, its padding left off: the power analysis removes their mean and
// pads them again.
std::vector<double> OwnSamples(int k, const TRunWork& run)
{
    const std::vector<double>& values = run.Bands.Set.Values[k];
    return {values.begin(), values.begin() + run.Bands.Shape.Width};
}

TPowerSetup SetupOf(int k, TRunWork& run, const TSeriesSettings& settings)
{
    return PreparePower(run.Transformer, *run.Wave, OwnSamples(k, run), settings.Scales,
                        settings.Ar1, settings.Level, run.Bands.Set.Padding);
}

std::size_t MatrixValues(const TRunShape& shape)
{
    return CheckedMul(static_cast<std::size_t>(shape.Steps),
                      static_cast<std::size_t>(shape.Width), "the coefficient matrix");
}

TSeriesMatrix MatrixOf(TRunWork& run, TCoefficientStore& store, std::vector<TBlockStats>& stats)
{
    const TRunShape& shape = run.Bands.Shape;
    return {store.Data(), static_cast<std::size_t>(shape.Steps),
            static_cast<std::size_t>(shape.Width), &stats, &run.Progress};
}

// The transform at unit energy, for the observer that asks for it.
void HandUnitEnergyRows(int k, TRunWork& run, const TSeriesSettings& settings,
                        const TPowerSetup& setup)
{
    const std::size_t count = MatrixValues(run.Bands.Shape);
    RequireMemory(CheckedMul(count, 2 * sizeof(double), "the coefficient matrix"),
                  "the coefficient matrix");
    std::vector<double> re(count), im(count);
    MakeUnitEnergyRows(RowsWork(run, settings), setup, run.Bands.Set.Units[k], re.data(),
                       im.data());
    CheckFpFaults();
    run.Observer->UnitEnergyCoefficients(k, re, im);
}

// What the run keeps of series k's power, made in `power` and not yet changed: the observer's
// copy, and the background and global spectrum for the result.
void HandPower(int k, TRunWork& run, const TSeriesSettings& settings, TPowerSetup& setup,
               TCoefficientStore& power)
{
    if (run.Observer) {
        run.Observer->Power(k, power.AsVector());
        if (run.Observer->WantsUnitEnergyCoefficients())
            HandUnitEnergyRows(k, run, settings, setup);
    }
    run.Power.Series[static_cast<std::size_t>(k)] = std::move(setup.Summary);
}

// HandPower, with the points above their level marked first.
void KeepPower(int k, TRunWork& run, const TSeriesSettings& settings, TPowerSetup& setup,
               TCoefficientStore& power)
{
    MarkSignificant(power.Data(), setup.Summary.PointThresholds, static_cast<std::size_t>(k),
                    *run.Mask);
    HandPower(k, run, settings, setup, power);
}

// Series k's power into `matrix` as its log2, its rows' statistics those of the logarithms,
// the points above their level marked on the way. Without an observer each row's logarithms
// are taken where the row is made, while it is in the cache; the observer is handed the power
// itself, so then the whole matrix is made first.
void MakeLog2Power(int k, TRunWork& run, const TSeriesSettings& settings,
                   const TPowerRowsWork& work, const TSeriesMatrix& matrix,
                   TCoefficientStore& store)
{
    TPowerSetup setup = SetupOf(k, run, settings);
    const TPowerBlockSink marker = SignificanceMarker(setup.Summary.PointThresholds,
                                                      static_cast<std::size_t>(k), *run.Mask);
    if (run.Observer) {
        MakePowerRows(work, setup, matrix.Values, *matrix.RowStats);
        CheckFpFaults();
        run.Observer->RawCoefficients(k, store.AsVector());
        HandPower(k, run, settings, setup, store);
        PowerToLog2(matrix, marker);
        return;
    }
    MakeLog2PowerRows(work, setup, matrix.Values, *matrix.RowStats, marker);
    HandPower(k, run, settings, setup, store);
}

// Series k's colour values (log2 of the power, or the amplitude) from `matrix`: kept for the
// run's scale when the run has several series, else painted at once on the series' own
// (then true).
bool ColourBand(int k, TRunWork& run, int outputKind, const TSeriesMatrix& matrix,
                TCoefficientStore& store)
{
    CheckFpFaults();
    if (run.Kept) {
        run.Kept->Keep(k, outputKind, matrix);
        return false;
    }
    run.Power.Scale = ColourScaleOf(outputKind, MergedStats(*matrix.RowStats));
    PaintOnScale(matrix, run.Power.Scale, run.Bands.Levels(k),
                 run.Observer ? matrix.Values : nullptr);
    if (run.Observer)
        run.Observer->FinalCoefficients(k, store.AsVector());
    return true;
}

} // namespace

bool AnalysePowerKindSeries(int k, TRunWork& run, TLaneWork& lane,
                            const TSeriesSettings& settings)
{
    const TPowerRowsWork work = RowsWork(run, settings);
    const TSeriesMatrix matrix = MatrixOf(run, lane.Coefs, lane.RowStats);
    if (settings.OutputKind == okPower) {
        MakeLog2Power(k, run, settings, work, matrix, lane.Coefs);
        return ColourBand(k, run, okPower, matrix, lane.Coefs);
    }
    const TCenteredSeries centred = Centered(OwnSamples(k, run));
    MakeAmplitudeRows(work, centred.Values, run.Bands.Set.Units[k], matrix.Values,
                      lane.RowStats);
    CheckFpFaults();
    if (run.Observer)
        run.Observer->RawCoefficients(k, lane.Coefs.AsVector());
    if (settings.WithPower)
        KeepSeriesPower(k, run, lane, settings);
    return ColourBand(k, run, settings.OutputKind, matrix, lane.Coefs);
}

void KeepSeriesPower(int k, TRunWork& run, TLaneWork& lane, const TSeriesSettings& settings)
{
    TPowerSetup setup = SetupOf(k, run, settings);
    if (!lane.Power) {
        lane.Power.emplace(MatrixValues(run.Bands.Shape), run.Observer != nullptr);
        lane.PowerStats.resize(static_cast<std::size_t>(run.Bands.Shape.Steps));
    }
    MakePowerRows(RowsWork(run, settings), setup, lane.Power->Data(), lane.PowerStats);
    CheckFpFaults();
    KeepPower(k, run, settings, setup, *lane.Power);
}

void PaintKeptBands(TRunWork& run)
{
    if (!run.Kept)
        return;
    std::vector<double> positions;
    std::optional<TCaptionWriter> names;
    const int count = static_cast<int>(run.Bands.Set.Values.size());
    for (int k = 0; k < count; ++k) {
        const int outputKind = run.Kept->KindOf(k);
        if (outputKind < 0)
            continue;
        run.Progress.CheckCancelled();
        if (run.Power.Scale.Empty())
            run.Power.Scale = run.Kept->Scale(outputKind);
        if (run.Observer && positions.empty()) {
            const std::size_t values = MatrixValues(run.Bands.Shape);
            RequireMemory(CheckedMul(values, sizeof(double), "the coefficient matrix"),
                          "the coefficient matrix");
            positions.resize(values);
        }
        run.Kept->Paint(k, run.Bands.Levels(k), run.Observer ? positions.data() : nullptr);
        if (run.Observer)
            run.Observer->FinalCoefficients(k, positions);
        if (run.DecorateBands)
            DecorateBand(k, run.Bands, names);
    }
}
