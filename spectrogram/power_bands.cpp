/*
 * Makes the rows of a series' power, log2 power, amplitude and unit-energy transform. Each fills a
 * TRowsRequest with the series padded to the transformer's length and the row factors of its kind,
 * then hands it to TransformRows. The power paths also turn each row's mean into the setup's
 * global spectrum. The significance mask keeps one bit per point, and each row is rounded up to
 * whole 64-bit words.
 */
#include "spectrogram/power_bands.h"

#include "engine/memory_budget.h"
#include "engine/padding.h"
#include "engine/parallel_rows.h"
#include "engine/transform_rows.h"
#include "engine/vector_clones.h"

#include <algorithm>

TSignificanceMask::TSignificanceMask(std::size_t series, std::size_t steps, std::size_t samples)
    : Steps(steps), Samples_(samples), WordsPerRow((samples + 63) / 64)
{
    const char* const what = "the significance of the bands";
    // Series × steps × words per row, each product checked for overflow. The byte count meets the
    // budget before resize, and resize zero-fills, so every bit starts clear.
    const std::size_t words = CheckedMul(CheckedMul(series, steps, what), WordsPerRow, what);
    RequireMemory(CheckedMul(words, sizeof(std::uint64_t), what), what);
    Words.resize(words);
}

namespace {

// The rows of `input`, a centred series of `samples` values padded as the work says.
TRowsRequest RowsOf(const TPowerRowsWork& work, const std::vector<double>& input,
                    std::size_t samples, double* out)
{
    TRowsRequest rows;
    rows.Series = input.data();
    rows.Samples = samples;
    rows.Scales = &work.Scales;
    rows.Weights = work.Weights;
    rows.Coefs = out;
    rows.Progress = work.Progress;
    rows.ProgressTotal = work.ProgressTotal;
    return rows;
}

// The rows of the power relative to white noise of setup's series, padded into `input`.
TRowsRequest PowerRowsOf(const TPowerRowsWork& work, const TPowerSetup& setup,
                         const std::vector<double>& input, double* out)
{
    // Samples is the centred series' own length, not the padded input's: the rows are cut back to
    // it.
    TRowsRequest rows = RowsOf(work, input, setup.Centred.Values.size(), out);
    rows.Modulus = TRowModulus::Squared;
    rows.RowFactors = &setup.PowerFactors;
    return rows;
}

// Bit j set where p[j] > level, for j < count (at most 64).
TULVO_INLINE std::uint64_t BitsAbove(const double* p, std::size_t count, double level)
{
    // A NaN power compares false, so its bit stays clear.
    std::uint64_t bits = 0;
    for (std::size_t j = 0; j < count; ++j)
        bits |= static_cast<std::uint64_t>(p[j] > level) << j;
    return bits;
}

// The bits of one row: bit j of words[j / 64] set where p[j] > level. Whole words take a
// loop of fixed length, which the compiler turns into vector compares.
TULVO_WIDE_VECTORS void MarkRow(const double* p, std::size_t samples, double level,
                                std::uint64_t* words)
{
    const std::size_t whole = samples / 64;
    for (std::size_t w = 0; w < whole; ++w)
        words[w] = BitsAbove(p + 64 * w, 64, level);
    // The remainder takes a short word: 100 samples give one whole word, then 36 bits in the
    // second with its upper 28 bits zero.
    if (samples % 64 != 0)
        words[whole] = BitsAbove(p + 64 * whole, samples % 64, level);
}

} // namespace

void MakePowerRows(const TPowerRowsWork& work, TPowerSetup& setup, double* power,
                   std::vector<TBlockStats>& rowStats)
{
    // `input` must outlive TransformRows, since the request points into it.
    const std::vector<double> input = PadSeries(setup.Centred.Values, work.Padding);
    TRowsRequest rows = PowerRowsOf(work, setup, input, power);
    rows.RowStats = &rowStats;
    rows.Moments = true;
    TransformRows(work.Transformer, work.Wave, rows);
    // The global spectrum is rebuilt from scratch: one mean of the power per row, in row order.
    setup.Summary.Global.clear();
    for (const TBlockStats& stats : rowStats)
        setup.Summary.Global.push_back(stats.Mean);
}

void MakeLog2PowerRows(const TPowerRowsWork& work, TPowerSetup& setup, double* log2Power,
                       std::vector<TBlockStats>& rowStats, const TPowerBlockSink& beforeLog)
{
    const std::size_t samples = setup.Centred.Values.size();
    const std::vector<double> input = PadSeries(setup.Centred.Values, work.Padding);
    TRowsRequest rows = PowerRowsOf(work, setup, input, log2Power);
    // The power's own statistics go here, apart from rowStats, which gets the logarithms'. The
    // global spectrum is made from these power means, not from the log means.
    std::vector<TBlockStats> powerStats(work.Scales.size());
    // Called for each finished row k: PowerRowToLog2 lets beforeLog (for instance the significance
    // marker) see the row's power, then replaces it by its log2.
    rows.Retouch = [&](std::size_t k, double* values) {
        rowStats[k] = PowerRowToLog2(k, values, samples, beforeLog, &powerStats[k]);
    };
    TransformRows(work.Transformer, work.Wave, rows);
    setup.Summary.Global.clear();
    for (const TBlockStats& stats : powerStats)
        setup.Summary.Global.push_back(stats.Mean);
}

void MakeAmplitudeRows(const TPowerRowsWork& work, const std::vector<double>& centred,
                       double units, double* amplitude, std::vector<TBlockStats>& rowStats)
{
    // A padded series' rows carry its own length, as the unpadded transform's do.
    const std::vector<double> factors(work.Scales.size(),
                                      AmplitudeFactor(work.Wave, centred.size(), units));
    const std::vector<double> input = PadSeries(centred, work.Padding);
    TRowsRequest rows = RowsOf(work, input, centred.size(), amplitude);
    rows.Modulus = TRowModulus::Envelope;
    rows.RowFactors = &factors;
    rows.RowStats = &rowStats;
    rows.Moments = true;
    TransformRows(work.Transformer, work.Wave, rows);
}

void MakeUnitEnergyRows(const TPowerRowsWork& work, const TPowerSetup& setup, double units,
                        double* re, double* im)
{
    // The levels are those of the padded length M; a padded series' rows are N / M of its
    // transform's (PaddingGain).
    const std::size_t samples = setup.Centred.Values.size();
    const std::size_t length = static_cast<std::size_t>(work.Transformer.Len());
    const std::vector<double> factors = UnitEnergyFactors(
        setup.Summary.Levels, length, units / PaddingGain(samples, length));
    const std::vector<double> input = PadSeries(setup.Centred.Values, work.Padding);
    TRowsRequest rows = RowsOf(work, input, samples, re);
    rows.RowFactors = &factors;
    // With Imag set, `re` gets the real part through Coefs and `im` the imaginary part; no modulus
    // is asked for.
    rows.Imag = im;
    TransformRows(work.Transformer, work.Wave, rows);
}

void MarkSignificant(const double* power, const std::vector<double>& thresholds,
                     std::size_t series, TSignificanceMask& mask)
{
    const std::size_t samples = mask.Samples();
    // Rows are split into ranges of about 32768 values: 1000 samples give 32 rows a range, and
    // 40000 samples one row a range.
    ForEachRowRange(thresholds.size(), std::max<std::size_t>(1, 32768 / samples),
                    [&](std::size_t begin, std::size_t end) {
        for (std::size_t row = begin; row < end; ++row)
            MarkRow(power + row * samples, samples, thresholds[row], mask.Row(series, row));
    });
}

TPowerBlockSink SignificanceMarker(std::vector<double> thresholds, std::size_t series,
                                   TSignificanceMask& mask)
{
    // The thresholds are moved into the marker, which owns them. The mask is held by reference and
    // must outlive the marker.
    return [thresholds = std::move(thresholds), series, &mask](
               std::size_t row, std::size_t begin, const double* power, std::size_t count) {
        // The piece's bits start at bit 0 of word begin / 64, so a piece is taken to begin at a
        // multiple of 64 samples.
        MarkRow(power, count, thresholds[row], mask.Row(series, row) + begin / 64);
    };
}
