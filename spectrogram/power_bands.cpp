#include "spectrogram/power_bands.h"

#include "engine/memory_budget.h"
#include "engine/parallel_rows.h"
#include "engine/transform_rows.h"

#include <algorithm>

TSignificanceMask::TSignificanceMask(std::size_t series, std::size_t steps, std::size_t samples)
    : Steps(steps), Samples_(samples), WordsPerRow((samples + 63) / 64)
{
    const char* const what = "the significance of the bands";
    const std::size_t words = CheckedMul(CheckedMul(series, steps, what), WordsPerRow, what);
    RequireMemory(CheckedMul(words, sizeof(std::uint64_t), what), what);
    Words.resize(words);
}

namespace {

TRowsRequest RowsOf(const TPowerRowsWork& work, const std::vector<double>& centred, double* out)
{
    TRowsRequest rows;
    rows.Series = centred.data();
    rows.Scales = &work.Scales;
    rows.Weights = work.Weights;
    rows.Coefs = out;
    rows.Progress = work.Progress;
    rows.ProgressTotal = work.ProgressTotal;
    return rows;
}

} // namespace

void MakePowerRows(const TPowerRowsWork& work, TPowerSetup& setup, double* power,
                   std::vector<TBlockStats>& rowStats)
{
    TRowsRequest rows = RowsOf(work, setup.Centred.Values, power);
    rows.Modulus = TRowModulus::Squared;
    rows.RowFactors = &setup.PowerFactors;
    rows.RowStats = &rowStats;
    rows.Moments = true;
    TransformRows(work.Transformer, work.Wave, rows);
    setup.Summary.Global.clear();
    for (const TBlockStats& stats : rowStats)
        setup.Summary.Global.push_back(stats.Mean);
}

void MakeAmplitudeRows(const TPowerRowsWork& work, const std::vector<double>& centred,
                       double units, double* amplitude, std::vector<TBlockStats>& rowStats)
{
    const std::vector<double> factors(work.Scales.size(),
                                      AmplitudeFactor(work.Wave, centred.size(), units));
    TRowsRequest rows = RowsOf(work, centred, amplitude);
    rows.Modulus = TRowModulus::Envelope;
    rows.RowFactors = &factors;
    rows.RowStats = &rowStats;
    rows.Moments = true;
    TransformRows(work.Transformer, work.Wave, rows);
}

void MakeUnitEnergyRows(const TPowerRowsWork& work, const TPowerSetup& setup, double units,
                        double* re, double* im)
{
    const std::vector<double> factors =
        UnitEnergyFactors(setup.Summary.Levels, setup.Centred.Values.size(), units);
    TRowsRequest rows = RowsOf(work, setup.Centred.Values, re);
    rows.RowFactors = &factors;
    rows.Imag = im;
    TransformRows(work.Transformer, work.Wave, rows);
}

void MarkSignificant(const double* power, const std::vector<double>& thresholds,
                     std::size_t series, TSignificanceMask& mask)
{
    const std::size_t samples = mask.Samples();
    ForEachRowRange(thresholds.size(), std::max<std::size_t>(1, 32768 / samples),
                    [&](std::size_t begin, std::size_t end) {
        for (std::size_t row = begin; row < end; ++row) {
            const double* p = power + row * samples;
            const double level = thresholds[row];
            std::uint64_t* words = mask.Row(series, row);
            for (std::size_t first = 0; first < samples; first += 64) {
                const std::size_t count = std::min<std::size_t>(64, samples - first);
                std::uint64_t bits = 0;
                for (std::size_t j = 0; j < count; ++j)
                    bits |= static_cast<std::uint64_t>(p[first + j] > level) << j;
                words[first / 64] = bits;
            }
        }
    });
}
