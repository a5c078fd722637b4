#include "inference/band_level.h"

#include "engine/parallel_rows.h"
#include "engine/row_kernel.h"
#include "inference/kernel_profile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559005768;
// The share of the level the grid's ends may take from a bin that measures it.
constexpr double kInteriorShare = 0.99;

// The sums at the bins 1 .. (M - 1) / 2, the frequencies that have a mirror of their own
// (the middle bin of an even length is a real cosine whose response is one value).
struct TBinSums {
    std::vector<double> Hermitian, Energy;
};

TBinSums SumsAtBins(const T1WaveTransformer& transformer, const TWave1D& wave,
                    const std::vector<double>& scales, const std::vector<double>& weights)
{
    const TRowKernel kernel = KernelFor(transformer, wave);
    if (!kernel.Morlet && !kernel.Dog)
        throw std::invalid_argument("MeasureBandLevels: Morlet or the Gaussian difference only");
    const std::size_t bins = (static_cast<std::size_t>(transformer.Len()) + 1) / 2;
    TBinSums sums{std::vector<double>(bins, 0.0), std::vector<double>(bins, 0.0)};
    const std::size_t blocks = (bins + TRowKernel::kBlock - 1) / TRowKernel::kBlock;
    // Each block of bins sums every row in grid order, so the sums do not depend on how many
    // cores share the blocks.
    ForEachRowRange(blocks, 1, [&](std::size_t first, std::size_t last) {
        double plus[TRowKernel::kBlock], minus[TRowKernel::kBlock];
        const double* mirror = kernel.Even() ? plus : minus;
        for (std::size_t block = first; block < last; ++block) {
            const std::size_t begin = block * TRowKernel::kBlock;
            const std::size_t count = std::min(TRowKernel::kBlock, bins - begin);
            for (std::size_t row = 0; row < scales.size(); ++row) {
                if (!(weights[row] > 0))
                    continue;
                kernel.Values(begin, count, scales[row], plus, kernel.Even() ? nullptr : minus);
                for (std::size_t i = 0; i < count; ++i) {
                    const double p = plus[i], m = mirror[i];
                    sums.Hermitian[begin + i] += weights[row] * (p + m) / 2;
                    sums.Energy[begin + i] += weights[row] * (p * p + m * m) / 2;
                }
            }
        }
    });
    return sums;
}

// The median of the values, each counted with its weight.
double WeightedMedian(std::vector<std::pair<double, double>> valueWeights)
{
    std::sort(valueWeights.begin(), valueWeights.end());
    double total = 0;
    for (const auto& [value, weight] : valueWeights)
        total += weight;
    double below = 0;
    for (const auto& [value, weight] : valueWeights) {
        below += weight;
        if (below >= total / 2)
            return value;
    }
    return valueWeights.back().first;
}

TBandLevel LevelOf(const std::vector<double>& sums, const TKernelProfile& profile,
                   const std::vector<double>& omega, double lnLow, double lnHigh)
{
    TBandLevel level;
    // Per interior bin: its sum with the ends' share put back, and the stretch of
    // ln(frequency) it stands for, about 1 / k.
    std::vector<std::pair<double, double>> interior;
    std::size_t first = 0, last = 0;
    double largest = 0;
    for (std::size_t k = 1; k < sums.size(); ++k) {
        if (std::fabs(sums[k]) > std::fabs(largest))
            largest = sums[k];
        const double share = profile.Share(omega[k], lnLow, lnHigh);
        if (!(share >= kInteriorShare))
            continue;
        interior.emplace_back(sums[k] / share, 1.0 / static_cast<double>(k));
        first = first ? first : k;
        last = k;
    }
    if (interior.empty()) {
        level.Level = largest;
        return level;
    }
    // The median: where rows lie sparser than the wavelet is wide (the small scales of a
    // linear grid) the sum ripples and its mean drifts; the median stays with the rest.
    level.Level = WeightedMedian(interior);
    level.Ripple = 0;
    for (const auto& [value, weight] : interior)
        level.Ripple = std::max(level.Ripple, std::fabs(value / level.Level - 1));
    level.ShortPeriod = kTwoPi / omega[last];
    level.LongPeriod = kTwoPi / omega[first];
    return level;
}

} // namespace

std::vector<double> LogSpacingWeights(const std::vector<double>& scales)
{
    std::vector<std::size_t> rows;
    for (std::size_t k = 0; k < scales.size(); ++k)
        if (scales[k] > 0)
            rows.push_back(k);
    if (rows.size() < 2)
        throw std::invalid_argument("LogSpacingWeights: fewer than two positive scales");
    std::vector<double> weights(scales.size(), 0.0);
    const auto lnScale = [&](std::size_t i) { return std::log(scales[rows[i]]); };
    const std::size_t last = rows.size() - 1;
    weights[rows[0]] = std::fabs(lnScale(0) - lnScale(1));
    weights[rows[last]] = std::fabs(lnScale(last - 1) - lnScale(last));
    for (std::size_t i = 1; i < last; ++i)
        weights[rows[i]] = std::fabs(lnScale(i - 1) - lnScale(i + 1)) / 2;
    return weights;
}

TBandLevels MeasureBandLevels(const T1WaveTransformer& transformer, const TWave1D& wave,
                              const std::vector<double>& scales,
                              const std::vector<double>& weights)
{
    const TBinSums sums = SumsAtBins(transformer, wave, scales, weights);
    // The rows stand for ln(scale) from half a spacing below the smallest scale to half a
    // spacing above the largest.
    double lnLow = INFINITY, lnHigh = -INFINITY;
    for (std::size_t k = 0; k < scales.size(); ++k) {
        if (!(weights[k] > 0))
            continue;
        lnLow = std::min(lnLow, std::log(scales[k]) - weights[k] / 2);
        lnHigh = std::max(lnHigh, std::log(scales[k]) + weights[k] / 2);
    }
    const std::vector<double>& omega = transformer.Omega();
    return {LevelOf(sums.Hermitian, TKernelProfile(wave, TBandPart::Hermitian), omega, lnLow,
                    lnHigh),
            LevelOf(sums.Energy, TKernelProfile(wave, TBandPart::Energy), omega, lnLow,
                    lnHigh)};
}
