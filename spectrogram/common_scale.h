#pragma once
// The colours of the power and amplitude outputs: one scale for all series of a run, so that
// bands compare. The power is coloured by its base-2 logarithm, the amplitude as it is; the
// scale runs over the run's values clipped to their mean +- 3.5 standard deviations (never
// beyond their extremes), the rule the other outputs apply to each series alone, and for the
// power over 16 powers of two at most.
//
// The scale is known once the last series is done, while series that run side by side paint
// their bands as they go: so a run of several series keeps each series' values in 16 bits
// (a quarter of a double matrix; 1 / 65534 of the series' own range) and paints those bands
// at the end. A run of one series paints at once from its matrix.

#include "engine/stats.h"
#include "spectrogram/series_passes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

struct TColourScale {
    int OutputKind = -1; // okPower or okAmplitude; -1: none
    double Lo = 0;       // the value (log2 P for the power) at the lowest colour level
    double Hi = 1;       // at the highest
    bool Empty() const { return OutputKind < 0; }
};

// The scale of the values whose statistics are `all` (moments gathered).
TColourScale ColourScaleOf(int outputKind, const TBlockStats& all);

// Told of each piece of a row's power before its logarithm is taken: row k's values
// [begin, begin + count) at `power`; begin is a multiple of 64.
using TPowerBlockSink = std::function<void(std::size_t k, std::size_t begin, const double* power,
                                           std::size_t count)>;

// Each P of the matrix becomes log2 P, -infinity where P is not positive (no power: a row
// the wavelet gives nothing); each row's statistics, of its finite values, into the matrix's
// RowStats. `beforeLog`, when set, sees every value before its logarithm, in the same pass.
void PowerToLog2(const TSeriesMatrix& matrix, const TPowerBlockSink& beforeLog = {});
// The same for row k alone, `count` values at `row`: its statistics are returned, and with
// `power` the power's extremes and mean (BlockStatsOf's, its squared deviations left out).
TBlockStats PowerRowToLog2(std::size_t k, double* row, std::size_t count,
                           const TPowerBlockSink& beforeLog = {}, TBlockStats* power = nullptr);

// The colour levels of the matrix's values on `scale` into `levels`, and with `positions` the
// values' places on it, clipped to [0, 1], into positions[0 .. Rows x Cols).
void PaintOnScale(const TSeriesMatrix& matrix, const TColourScale& scale, TLevelRows levels,
                  double* positions);

// The values of a run's power or amplitude series kept until the run's scale is known.
class TCommonScaleBands {
public:
    // Throws EOutOfMemory beyond the memory budget.
    TCommonScaleBands(std::size_t series, std::size_t steps, std::size_t samples);

    // Keeps series k's values of `outputKind` (its matrix after PowerToLog2 for the power, with
    // its rows' statistics); several series at once from several threads.
    void Keep(int k, int outputKind, const TSeriesMatrix& matrix);
    // The output kind series k was kept as; -1 when it was not.
    int KindOf(int k) const { return Kinds[static_cast<std::size_t>(k)]; }
    // The run's scale of `outputKind`, from the series kept so far.
    TColourScale Scale(int outputKind) const;
    // Series k's band painted on the scale of its kind, as PaintOnScale does.
    void Paint(int k, TLevelRows levels, double* positions) const;

private:
    std::size_t Steps, Samples;
    std::vector<std::uint16_t> Codes;  // series x steps x samples; 0: no power
    std::vector<int> Kinds;            // per series; -1 not kept
    std::vector<double> Lows, Spans;   // per series: its values' minimum and range
    mutable std::mutex Lock;
    TBlockStats PowerStats, AmplitudeStats;
};
