#pragma once
// The working state of one 1-D run, shared by the files that analyse its series: the run's
// shape and bands, what it makes once for all series, what each lane (a thread analysing
// series one after another) keeps, and how each series is to be analysed.

#include "engine/row_weights.h"
#include "engine/transformer1d.h"
#include "plane/contrast.h"
#include "spectrogram/annotations.h"
#include "spectrogram/coefficient_store.h"
#include "spectrogram/common_scale.h"
#include "spectrogram/oned_command.h"
#include "spectrogram/oned_estimate.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct TSeriesSet {
    std::vector<std::string> Names;
    // Each as OneDTransformInput makes it: normalised to [0, 1], then padded; the first
    // RowCount values are the data curve and the series the power analysis takes.
    std::vector<std::vector<double>> Values;
    std::vector<double> Units; // each one's range, the divisor of that
    TPadding Padding = pdNone;
};

struct TRunShape {
    int Steps;
    double MaxScale;
    double MinScale;
    int Width;
    int Height;
};

// The picture's bands and what goes over them.
struct TBands {
    const TRunShape& Shape;
    const TSeriesSet& Set;
    const TIndexedCanvas Spectrogram;
    const TSampleMarks& Marks;

    // The colour levels of series k's band.
    TLevelRows Levels(int k) const
    {
        return {Spectrogram.Row(k * (Shape.Steps + 1)), Spectrogram.Stride()};
    }
};

// What a run makes once and shares between all its series.
struct TRunWork {
    TRunWork(const TBands& bands, std::unique_ptr<TWave1D> wave, TParameterSource& params,
             TCommandProgress& progress, TOneDObserver* observer, bool decorateBands,
             const TOneDOptions& options, std::int64_t progressTotal)
        : Bands(bands), Transformer(static_cast<int>(bands.Set.Values[0].size())),
          Wave(std::move(wave)), Params(params),
          Progress(progress), Observer(observer), DecorateBands(decorateBands),
          Options(options), ProgressTotal(progressTotal),
          ShareWeights(OneDSharesWeights(bands.Set.Values.size(), bands.Shape.Steps,
                                         bands.Set.Values[0].size()))
    {
        Power.Series.resize(bands.Set.Values.size());
        Power.Units = bands.Set.Units;
    }
    const TBands& Bands;
    const T1WaveTransformer Transformer;
    const std::unique_ptr<TWave1D> Wave;
    TParameterSource& Params;
    TCommandProgress& Progress;
    TOneDObserver* const Observer;
    const bool DecorateBands; // each band as soon as it has its levels
    const TOneDOptions Options;
    const std::int64_t ProgressTotal; // rows of transforms in the whole run
    // Several series share the wavelet's weights, made again only when the scales change.
    const bool ShareWeights;
    // The parameters are read one series at a time, also when series run side by side; the
    // contrast kernel, the significance bits and the power bands' values are made when a
    // series first needs them.
    std::mutex ParamsLock;
    std::optional<TContrastKernel> Contrast;
    std::shared_ptr<const TRowWeights> Weights;
    std::shared_ptr<TSignificanceMask> Mask;
    std::unique_ptr<TCommonScaleBands> Kept;
    // The scales of the step kind read last: series after series ask for the same ones.
    std::optional<int> GridKind;
    std::vector<double> Grid;
    bool FlatPhase = false; // a series was asked for the phase the wavelet does not have
    // What the run finds of the series' power, each series' entry written by its lane.
    TOneDPower Power;
};

// What a thread that analyses series keeps of its own from series to series.
struct TLaneWork {
    TLaneWork(const TRunShape& shape, bool asVector)
        : Coefs(CheckedMul(static_cast<std::size_t>(shape.Steps),
                           static_cast<std::size_t>(shape.Width), "the coefficient matrix"),
                asVector),
          RowStats(static_cast<std::size_t>(shape.Steps))
    {
    }
    TCoefficientStore Coefs;
    std::vector<TBlockStats> RowStats;
    std::optional<TCoefficientStore> Power; // the power beside another output's matrix
    std::vector<TBlockStats> PowerStats;
    std::optional<TCaptionWriter> Names;    // made with the first name
};

// How one series is analysed: read from the parameters for each series in turn.
struct TSeriesSettings {
    int OutputKind;
    bool L1Norm;
    std::vector<double> Scales;
    const TContrastKernel* Contrast; // null without the contrast pass
    std::shared_ptr<const TRowWeights> Weights; // null when each series makes its own
    bool WithPower = false; // the series' power is made and kept
    double Ar1 = 0;         // NaN: estimated
    double Level = 0.95;
};

// The curve, the grid lines and the name of series k over its band, once the band has its
// colour levels.
void DecorateBand(int k, const TBands& bands, std::optional<TCaptionWriter>& names);

// Series k of a power or amplitude output: its band's values kept for the run's colour scale
// (or, alone in its run, painted at once: then true), and its power when settings say so.
bool AnalysePowerKindSeries(int k, TRunWork& run, TLaneWork& lane,
                            const TSeriesSettings& settings);

// Series k's power beside another output: its significance and global spectrum.
void KeepSeriesPower(int k, TRunWork& run, TLaneWork& lane, const TSeriesSettings& settings);

// The bands whose values were kept, painted on the run's scale and decorated when the run
// decorates as it goes; the run's scale into its result.
void PaintKeptBands(TRunWork& run);
