#pragma once
// The power of the series of a 1-D run: rows of the power relative to white noise or of the
// amplitude in the data's units, the points whose power lies above the significance level
// (one bit each) and the global wavelet spectrum, kept for the view and the exports.

#include "engine/transformer1d.h"
#include "inference/series_power.h"
#include "spectrogram/common_scale.h"
#include "spectrogram/oned_observer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TRowWeights;

// One bit per point of every band: set where the power is above its row's level. Each row
// starts on a word of its own, so rows are written by different threads at once.
class TSignificanceMask {
public:
    // Throws EOutOfMemory beyond the memory budget.
    TSignificanceMask(std::size_t series, std::size_t steps, std::size_t samples);
    bool At(std::size_t series, std::size_t row, std::size_t sample) const
    {
        return (Words[Offset(series, row) + sample / 64] >> (sample % 64)) & 1u;
    }
    std::uint64_t* Row(std::size_t series, std::size_t row) { return &Words[Offset(series, row)]; }
    const std::uint64_t* Row(std::size_t series, std::size_t row) const
    {
        return &Words[Offset(series, row)];
    }
    std::size_t Samples() const { return Samples_; }

private:
    std::size_t Offset(std::size_t series, std::size_t row) const
    {
        return (series * Steps + row) * WordsPerRow;
    }
    std::size_t Steps, Samples_, WordsPerRow;
    std::vector<std::uint64_t> Words;
};

// What a run knows of its series' power.
struct TOneDPower {
    // Per series: its background, levels and global spectrum; Levels empty where the run made
    // no power of the series.
    std::vector<TSeriesPower> Series;
    // Per series: the data's units in one unit of the series as transformed (the range it was
    // divided by to bring it to [0, 1]).
    std::vector<double> Units;
    std::shared_ptr<const TSignificanceMask> Mask; // null when no series had its power made
    TColourScale Scale; // the power or amplitude output's colours; empty for the others

    bool Has(std::size_t series) const
    {
        return series < Series.size() && !Series[series].Levels.empty();
    }
};

// How a series' rows are made: the run's transformer, wavelet and scales, its shared weights
// (or null), where the finished rows are told (of `ProgressTotal` in the run), and how the
// series, its mean removed, is padded to the transformer's length (the rows are cut back).
struct TPowerRowsWork {
    const T1WaveTransformer& Transformer;
    const TWave1D& Wave;
    const std::vector<double>& Scales;
    const TRowWeights* Weights;
    TCommandProgress* Progress;
    std::int64_t ProgressTotal;
    TPadding Padding = pdNone;
};

// The power relative to white noise of setup's series into `power` (Scales x its samples),
// with each row's statistics and mean; the means become setup's global spectrum.
void MakePowerRows(const TPowerRowsWork& work, TPowerSetup& setup, double* power,
                   std::vector<TBlockStats>& rowStats);

// The same power's log2 into `log2Power`, each row's logarithms taken where the row is made
// (PowerRowToLog2, `beforeLog` seeing its power): `rowStats` gets the logarithms' statistics,
// the global spectrum the power's means.
void MakeLog2PowerRows(const TPowerRowsWork& work, TPowerSetup& setup, double* log2Power,
                       std::vector<TBlockStats>& rowStats, const TPowerBlockSink& beforeLog);

// The amplitude in the data's units of a series with its mean removed (`units` per unit of
// the series) into `amplitude`, with each row's statistics and mean.
void MakeAmplitudeRows(const TPowerRowsWork& work, const std::vector<double>& centred,
                       double units, double* amplitude, std::vector<TBlockStats>& rowStats);

// The transform in the data's units at unit energy: |W|^2 is the power times the variance of
// the series as read. Real and imaginary parts, Scales x its samples each.
void MakeUnitEnergyRows(const TPowerRowsWork& work, const TPowerSetup& setup, double units,
                        double* re, double* im);

// Sets the bits of series `series` where `power` (its Scales x samples matrix) lies above its
// row's threshold.
void MarkSignificant(const double* power, const std::vector<double>& thresholds,
                     std::size_t series, TSignificanceMask& mask);

// MarkSignificant piece by piece, for PowerToLog2 to call on each piece of the power before
// its logarithm.
TPowerBlockSink SignificanceMarker(std::vector<double> thresholds, std::size_t series,
                                   TSignificanceMask& mask);
