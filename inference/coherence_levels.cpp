/*
 * Estimates, per scale row, the coherence that independent AR(1) pairs exceed with probability 1 -
 * Level. CoherenceLevels builds one plan and the cone reach of every row, then lets shares claim
 * pairs from an atomic counter; each pair's series are generated from a seed derived from its
 * number, centred, padded and transformed. TCoherenceRows::Run hands each smoothed row to a
 * THistogramSink, which bins R^2 of the samples outside the cone into that share's own block of
 * counts. After all pairs, the blocks are summed per row and Quantile interpolates the level.
 */
#include "inference/coherence_levels.h"

#include "engine/memory_budget.h"
#include "engine/padding.h"
#include "engine/parallel_rows.h"
#include "engine/vector_clones.h"
#include "engine/wavelet_periods.h"
#include "inference/coherence_plan.h"
#include "inference/coherence_rows.h"
#include "inference/random_series.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// A seed for each pair, mixed from the run's (splitmix64's finaliser), so that neighbouring
// pairs' generators start far apart.
std::uint64_t PairSeed(std::uint64_t seed, std::uint64_t pair)
{
    // Adding a multiple of pair + 1 rather than pair keeps pair 0 from mixing the bare seed; the
    // two shift-xor-multiply rounds then spread every bit of the sum over the whole word.
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL * (pair + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The bin of R^2 of each of values[0..count) into bins.
TULVO_WIDE_VECTORS void CoherenceBins(const TDoubleLanes* v, std::size_t count,
                                      std::int32_t* bins)
{
    // Lanes 0 and 1 are the smoothed powers of X and Y, lanes 2 and 3 the cross product's parts,
    // so R^2 = 0.5 lands in bin 2048. R^2 = 1 is clamped into the last bin 4095, and zero power or
    // a NaN ratio falls into bin 0.
    constexpr double top = static_cast<double>(kCoherenceBins);
    for (std::size_t q = 0; q < count; ++q) {
        const double powers = v[q][0] * v[q][1];
        const double cross = v[q][2] * v[q][2] + v[q][3] * v[q][3];
        double at = powers > 0 ? cross / powers * top : 0.0;
        at = at < top - 1 ? at : top - 1;
        bins[q] = static_cast<std::int32_t>(at > 0 ? at : 0.0);
    }
}

// Counts R^2 of the samples outside the cone, one histogram per row.
class THistogramSink final : public TCoherenceSink {
public:
    THistogramSink(const std::vector<std::size_t>& reach, std::size_t n, std::uint64_t* counts)
        : Reach(reach), N(n), Counts(counts), Bins(n)
    {
    }

    void Smoothed(std::size_t row, std::size_t step, std::size_t at, const TDoubleLanes* v,
                  std::size_t count) override
    {
        // A row whose cone covers the whole series contributes nothing, leaving its histogram
        // empty and its level NaN.
        const std::size_t reach = Reach[row];
        if (2 * reach >= N)
            return;
        // The samples at or past `reach` and below N - reach, of those given.
        const std::size_t first = std::max((reach + step - 1) / step, at);
        const std::size_t end = std::min((N - reach + step - 1) / step, at + count);
        if (first >= end)
            return;
        CoherenceBins(v + (first - at), end - first, Bins.data());
        // Neighbouring samples mostly fall into one bin: counting runs spares the counter a
        // chain of stores and loads of itself.
        std::uint64_t* counts = Counts + row * kCoherenceBins;
        // The first sample always opens a run; since run is still 0, the -1 bin is never written.
        std::int32_t bin = -1;
        std::uint64_t run = 0;
        for (std::size_t q = 0; q < end - first; ++q) {
            const std::int32_t b = Bins[q];
            if (b != bin) {
                if (run)
                    counts[bin] += run;
                bin = b;
                run = 0;
            }
            ++run;
        }
        if (run)
            counts[bin] += run;
    }

private:
    const std::vector<std::size_t>& Reach;
    std::size_t N;
    std::uint64_t* Counts;
    std::vector<std::int32_t> Bins;
};

// Finds the first bin whose cumulative count reaches Level x total and interpolates linearly
// inside it. With total 100 and level 0.95, the target is 95; if 90 lie below bin b, which holds
// 10, the result is (b + 0.5) / 4096.
double Quantile(const std::uint64_t* counts, double level)
{
    std::uint64_t total = 0;
    for (std::size_t b = 0; b < kCoherenceBins; ++b)
        total += counts[b];
    if (total == 0)
        return std::numeric_limits<double>::quiet_NaN();
    const double target = level * static_cast<double>(total);
    double below = 0;
    for (std::size_t b = 0; b < kCoherenceBins; ++b) {
        const double here = static_cast<double>(counts[b]);
        if (here > 0 && below + here >= target)
            return (static_cast<double>(b) + (target - below) / here) /
                   static_cast<double>(kCoherenceBins);
        below += here;
    }
    // Reached only when rounding leaves the cumulative sum just short of the target.
    return 1.0;
}

} // namespace

std::size_t MorletConeReach(const TMorlet1D& wave, double scale)
{
    const double reach = ConeOfInfluence({wkMorlet, 0, wave.K0, wave.Sigma}, scale);
    // An unbounded cone becomes a reach that exceeds any N / 2, yet is small enough that 2 * reach
    // and reach + step - 1 do not overflow.
    return std::isfinite(reach) ? static_cast<std::size_t>(std::ceil(reach))
                                : std::numeric_limits<std::size_t>::max() / 4;
}

std::vector<double> CoherenceLevels(const T1WaveTransformer& transformer, const TMorlet1D& wave,
                                    const std::vector<double>& scales, std::size_t samples,
                                    const TMonteCarloRequest& request)
{
    if (request.Pairs == 0 || !(request.Level > 0 && request.Level < 1) ||
        PaddedLength(static_cast<int>(samples), request.Padding) != transformer.Len())
        throw std::invalid_argument("CoherenceLevels: no pairs, a level outside (0, 1), or a "
                                    "transform not of the padded length");
    const TCoherencePlan plan(transformer, wave, scales, samples, request.Decimate);
    std::vector<std::size_t> reach;
    for (const double s : scales)
        reach.push_back(MorletConeReach(wave, s));
    const std::size_t rows = scales.size();
    // Each share has rows x kCoherenceBins counters, one block per worker slot, so shares never
    // write the same counter.
    const std::size_t perShare = CheckedMul(rows, kCoherenceBins, "the coherence counts");
    RequireMemory(CheckedMul(CheckedMul(perShare, WorkerSlots(), "the coherence counts"),
                             sizeof(std::uint64_t), "the coherence counts"),
                  "the coherence counts");
    std::vector<std::uint64_t> counts(perShare * WorkerSlots(), 0);
    const std::size_t m = static_cast<std::size_t>(transformer.Len());
    std::atomic<std::size_t> next{0};
    ForEachShare(request.Pairs, 1, [&](std::size_t share, std::size_t, std::size_t) {
        TCoherenceRows work(plan);
        const T1WaveTransformer::WorkspaceHandle bins = transformer.TakeWorkspace();
        std::vector<double> x(samples), y(samples), padded(m);
        ComplexBuffer binsX = AllocateComplex(m / 2 + 1, "the coherence rows");
        ComplexBuffer binsY = AllocateComplex(m / 2 + 1, "the coherence rows");
        THistogramSink sink(reach, samples, counts.data() + share * perShare);
        // Pairs come from a shared counter rather than the share's range; since each seed depends
        // only on the pair number, the total counts do not depend on which share ran which pair.
        for (std::size_t pair; (pair = next.fetch_add(1)) < request.Pairs;) {
            TNormalSource source(PairSeed(request.Seed, pair));
            // Both series are drawn from one generator, X first and then Y, so their order fixes
            // each pair's values.
            FillAR1(source, request.AlphaX, x.data(), samples);
            FillAR1(source, request.AlphaY, y.data(), samples);
            CentredBins(transformer, *bins, x.data(), samples, request.Padding, padded.data(),
                        binsX.get());
            CentredBins(transformer, *bins, y.data(), samples, request.Padding, padded.data(),
                        binsY.get());
            work.Run(binsX.get(), binsY.get(), sink, request.Progress);
            if (request.Progress)
                request.Progress->WorkDone(1, request.ProgressTotal);
        }
    });
    std::vector<double> levels(rows);
    for (std::size_t k = 0; k < rows; ++k) {
        // Integer sums are exact in any order, so merging the blocks per row gives the same
        // histogram for the same seed.
        std::vector<std::uint64_t> merged(kCoherenceBins, 0);
        for (std::size_t s = 0; s < WorkerSlots(); ++s)
            for (std::size_t b = 0; b < kCoherenceBins; ++b)
                merged[b] += counts[s * perShare + k * kCoherenceBins + b];
        levels[k] = Quantile(merged.data(), request.Level);
    }
    return levels;
}
