#include "spectrogram/oned_command.h"

#include "engine/errors.h"
#include "engine/fp_checkpoint.h"
#include "engine/memory_budget.h"
#include "engine/padding.h"
#include "engine/parallel_rows.h"
#include "engine/scales.h"
#include "engine/stats.h"
#include "engine/row_weights.h"
#include "engine/transform_rows.h"
#include "picture/indexed_picture.h"
#include "plane/contrast.h"
#include "spectrogram/annotations.h"
#include "spectrogram/coefficient_store.h"
#include "spectrogram/oned_estimate.h"
#include "spectrogram/oned_run.h"
#include "spectrogram/oned_series.h"
#include "spectrogram/series_passes.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace {

// The difference of Gaussians is real and even: its transform of a real series is real, so
// the bands of "3.фаза" are flat, and the closing text says why.
constexpr const char* kNoImaginaryPart =
    "O'k  (1.Gaussian has no imaginary part: the \"3.фаза\" bands are flat)";

// The series as the transform takes them: the gaps and the trend are read once for all.
TSeriesSet ReadSeries(const TDataTable& table, TPadding padding, TParameterSource& params,
                      TCommandProgress& progress)
{
    const int n = table.ColumnCount() - 1;
    const auto length = static_cast<std::size_t>(PaddedLength(table.RowCount(), padding));
    RequireMemory(CheckedMul(CheckedMul(static_cast<std::size_t>(n), length, "the series"),
                             sizeof(double), "the series"),
                  "the series");
    const TGapFill gaps = params.Gaps();
    const TSeriesPreparation preparation(table, gaps, params.Detrend());
    TSeriesSet set;
    set.Padding = padding;
    for (int k = 0; k < n; ++k) {
        progress.ProcessPendingMessages();
        set.Names.push_back(table.ColumnName(k + 1));
        TOneDInput input = OneDTransformInput(preparation, k + 1, padding);
        set.Values.push_back(std::move(input.Values));
        set.Units.push_back(input.Units);
    }
    return set;
}

std::unique_ptr<TWave1D> MakeWavelet(TParameterSource& params)
{
    if (params.WaveletKind() == wkMorlet) {
        const double k0 = params.ReadK0();
        const double sigma = params.ReadSigma();
        return std::make_unique<TMorlet1D>(k0, sigma);
    }
    return std::make_unique<TSDog1D>(params.ReadAlpha());
}

// Below the bands: the label row (the last band's lower edge), down to the picture's end.
int LabelRow(const TRunShape& shape) { return shape.Height - kOneDLabelRows - 1; }

// The scales of `stepKind` for the run's shape, made again only when the kind changes.
const std::vector<double>& RunScales(TRunWork& run, int stepKind)
{
    if (run.GridKind != stepKind) {
        const TRunShape& shape = run.Bands.Shape;
        run.Grid = ScaleGrid(stepKind, shape.MaxScale, shape.MinScale, shape.Steps);
        run.GridKind = stepKind;
    }
    return run.Grid;
}

// What the power of a series needs, read when it is made; the run's significance bits and
// the power bands' values are made when a series first needs them.
void ReadPowerSettings(TRunWork& run, TSeriesSettings& settings)
{
    const TRunShape& shape = run.Bands.Shape;
    const std::size_t series = run.Bands.Set.Values.size();
    settings.WithPower = settings.OutputKind == okPower || run.Options.Significance;
    if (settings.WithPower) {
        settings.Ar1 = run.Params.Ar1();
        settings.Level = run.Params.Level();
        if (!run.Mask)
            run.Mask = std::make_shared<TSignificanceMask>(
                series, static_cast<std::size_t>(shape.Steps),
                static_cast<std::size_t>(shape.Width));
    }
    if (IsPowerKind(settings.OutputKind) && series > 1 && !run.Kept)
        run.Kept = std::make_unique<TCommonScaleBands>(series,
                                                       static_cast<std::size_t>(shape.Steps),
                                                       static_cast<std::size_t>(shape.Width));
}

TSeriesSettings ReadSeriesSettings(int k, TRunWork& run)
{
    const std::lock_guard<std::mutex> guard(run.ParamsLock);
    run.Progress.SetStatusText("Current dataset : " + std::to_string(k));
    run.Progress.ProcessPendingMessages();
    TParameterSource& params = run.Params;
    const TRunShape& shape = run.Bands.Shape;
    const int outputKind = params.OutputKind();
    const bool l1Norm = params.L1Norm();
    TSeriesSettings settings{outputKind, l1Norm, RunScales(run, params.StepKind()), nullptr, {}};
    run.FlatPhase = run.FlatPhase || (outputKind == okPhase && PhaseIsFlat(*run.Wave));
    // The power and amplitude are coloured on the run's one scale, which a contrast pass of
    // each series alone would undo: they go without it.
    if (params.WaveletContrast() && !IsPowerKind(outputKind)) {
        if (!run.Contrast)
            run.Contrast.emplace(shape.Steps, shape.Width);
        settings.Contrast = &*run.Contrast;
    }
    if (run.ShareWeights) {
        if (!run.Weights || !run.Weights->Serve(settings.Scales))
            run.Weights = std::make_shared<const TRowWeights>(run.Transformer, *run.Wave,
                                                              settings.Scales, &run.Progress);
        settings.Weights = run.Weights;
    }
    ReadPowerSettings(run, settings);
    return settings;
}

// Series k of the first four outputs: its matrix, post-processed, as colour levels in its
// band of the picture. The transform gathers the rows' statistics and the last pass writes
// the levels, unless the contrast pass comes between.
void AnalyseOutputSeries(int k, TRunWork& run, TLaneWork& lane, const TSeriesSettings& settings)
{
    const TRunShape& shape = run.Bands.Shape;
    TRowsRequest rows;
    rows.Series = run.Bands.Set.Values[k].data();
    rows.Samples = static_cast<std::size_t>(shape.Width);
    rows.Scales = &settings.Scales;
    rows.L1Norm = settings.L1Norm;
    rows.Phase = settings.OutputKind == okPhase;
    rows.Weights = settings.Weights.get();
    rows.Coefs = lane.Coefs.Data();
    rows.RowStats = &lane.RowStats;
    rows.Moments = NeedsMoments(settings.OutputKind);
    rows.Progress = &run.Progress;
    rows.ProgressTotal = run.ProgressTotal;
    TransformRows(run.Transformer, *run.Wave, rows);
    CheckFpFaults();
    if (run.Observer)
        run.Observer->RawCoefficients(k, lane.Coefs.AsVector());
    const int firstRow = k * (shape.Steps + 1);
    const TIndexedCanvas& spectrogram = run.Bands.Spectrogram;
    const TLevelRows band = run.Bands.Levels(k);
    PostProcessRows({lane.Coefs.Data(), static_cast<std::size_t>(shape.Steps),
                     static_cast<std::size_t>(shape.Width), &lane.RowStats, &run.Progress},
                    settings.OutputKind, settings.Contrast || run.Observer,
                    settings.Contrast ? TLevelRows{} : band);
    if (settings.Contrast) {
        ApplyWaveletContrast(*settings.Contrast, lane.Coefs.AsVector());
        PaintLevelRows(spectrogram, firstRow, shape.Steps, lane.Coefs.Data());
    }
    CheckFpFaults();
    if (run.Observer)
        run.Observer->FinalCoefficients(k, lane.Coefs.AsVector());
}

// Series k in its band, with its power when the run keeps it, then decorated when the run
// decorates as it goes and the band has its colours.
void AnalyseSeries(int k, TRunWork& run, TLaneWork& lane)
{
    const TSeriesSettings settings = ReadSeriesSettings(k, run);
    bool painted = true;
    if (IsPowerKind(settings.OutputKind)) {
        painted = AnalysePowerKindSeries(k, run, lane, settings);
    } else {
        AnalyseOutputSeries(k, run, lane, settings);
        if (settings.WithPower)
            KeepSeriesPower(k, run, lane, settings);
    }
    if (painted && run.DecorateBands)
        DecorateBand(k, run.Bands, lane.Names);
}

// Every series, on `lanes` threads side by side, each taking the next series when it is done
// with one; a failure in one lane stops the others before their next series.
void AnalyseAllSeries(TRunWork& run, std::size_t lanes)
{
    const int count = static_cast<int>(run.Bands.Set.Values.size());
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    ForEachShare(lanes, 1, [&](std::size_t, std::size_t, std::size_t) {
        try {
            // A long series' plans were made just before; its matrix is made next.
            run.Progress.CheckCancelled();
            TLaneWork lane(run.Bands.Shape, run.Observer != nullptr);
            for (int k = next++; k < count && !failed; k = next++)
                AnalyseSeries(k, run, lane);
        } catch (...) {
            failed = true;
            throw;
        }
    });
}

// The rows of transforms a run makes for each series and scale: the output's, and those of
// the power and of the transform at unit energy when it makes them too.
std::int64_t TransformPasses(int outputKind, const TOneDOptions& options,
                             const TOneDObserver* observer)
{
    const bool unitEnergy = observer && observer->WantsUnitEnergyCoefficients();
    return 1 + (options.Significance && outputKind != okPower) + unitEnergy;
}

} // namespace

void DecorateBand(int k, const TBands& bands, std::optional<TCaptionWriter>& names)
{
    const TRunShape& shape = bands.Shape;
    const int bandTop = k * (shape.Steps + 1);
    DrawDataCurve(bands.Spectrogram, bandTop + shape.Steps - 1, shape.Steps, bands.Set.Values[k]);
    DrawGridLines(bands.Spectrogram, bands.Marks, bandTop,
                  std::min(bandTop + shape.Steps + 1, LabelRow(shape)));
    if (!names)
        names.emplace(SeriesNameFont(), kBlackIndex, kWhiteIndex);
    DrawSeriesName(*names, bands.Spectrogram, bandTop + 4, 5, bands.Set.Names[k]);
    if (shape.Width > 500)
        DrawSeriesName(*names, bands.Spectrogram, bandTop + 4, shape.Width / 2,
                       bands.Set.Names[k]);
}

std::optional<QImage> DoTulvo1D(const TDataTable& table, TParameterSource& params,
                                TCommandProgress& progress, TOneDObserver* observer)
{
    std::optional<TOneDResult> result = OneDAnalysis(table, params, progress, {}, observer);
    if (!result)
        return std::nullopt;
    return std::move(result->Picture);
}

std::optional<TOneDResult> OneDAnalysis(const TDataTable& table, TParameterSource& params,
                                        TCommandProgress& progress, const TOneDOptions& options,
                                        TOneDObserver* observer)
{
    if (!table.IsOpen() || table.IsEmpty() || table.ColumnCount() < 2)
        return std::nullopt;
    if (table.RowCount() < kMinSeriesSamples)
        throw EGeneric("A series needs at least " + std::to_string(kMinSeriesSamples) +
                       " samples; this table has " + std::to_string(table.RowCount()));
    const int steps = params.Steps();
    // The output as it stands at the start tells what the run will keep; each series reads it
    // again.
    const int outputKind = params.OutputKind();
    const bool unitEnergy = observer && observer->WantsUnitEnergyCoefficients();
    const TPadding padding = params.Padding();
    RequireOneDMemory(table, steps, padding,
                      OneDKeepsOf(outputKind, options.Significance, unitEnergy));
    ClearFpFaults();
    const TSeriesSet set = ReadSeries(table, padding, params, progress);
    const std::size_t n = set.Values.size();

    TRunShape shape{params.Steps(), static_cast<double>(params.MaxScale()),
                    static_cast<double>(params.MinScale()), table.RowCount(), 0};
    const std::size_t height = CheckedAdd(
        CheckedMul(n, static_cast<std::size_t>(shape.Steps) + 1, "the picture"), kOneDLabelRows,
        "the picture");
    shape.Height = static_cast<int>(height);
    TOneDResult result;
    result.Picture = NewFramedPicture(
        shape.Width, shape.Height, QuantisedPalette(params.PaletteIndex(), params.NumColors()));
    const TIndexedCanvas spectrogram = SpectrogramCanvas(result.Picture);
    const TSampleMarks marks = SampleMarks(table, shape.Width);
    // A stop asked for while the picture was made is heard before the plans are.
    progress.CheckCancelled();
    const TBands bands{shape, set, spectrogram, marks};
    // With an observer the series go one by one, in order.
    const std::size_t lanes = observer ? 1 : OneDSeriesLanes(n, shape.Steps, shape.Width);
    // Side by side, each lane decorates its bands. One by one, the bands are decorated once
    // the matrix is freed: the captions' font engines and glyphs are not made while it is
    // held, at the run's peak.
    const bool decorateInLanes = lanes > 1;
    bool flatPhase = false;
    {
        const std::int64_t rows = static_cast<std::int64_t>(n) * shape.Steps *
                                  TransformPasses(outputKind, options, observer);
        TRunWork run(bands, MakeWavelet(params), params, progress, observer, decorateInLanes,
                     options, rows);
        AnalyseAllSeries(run, lanes);
        flatPhase = run.FlatPhase;
        PaintKeptBands(run);
        CheckFpFaults();
        result.Power = std::move(run.Power);
        result.Power.Mask = std::move(run.Mask);
    }
    if (!decorateInLanes) {
        std::optional<TCaptionWriter> names;
        for (std::size_t k = 0; k < n; ++k)
            DecorateBand(static_cast<int>(k), bands, names);
    }
    DrawSampleLabels(spectrogram, marks, LabelRow(shape));
    progress.SetStatusText(flatPhase ? kNoImaginaryPart : "O'k");
    return result;
}
