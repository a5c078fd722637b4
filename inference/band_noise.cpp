#include "inference/band_noise.h"

#include "engine/memory_budget.h"
#include "engine/parallel_rows.h"
#include "engine/row_kernel.h"
#include "inference/ar1.h"
#include "inference/significance.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace {

// Values below this share of a row's largest add nothing to the sums that rounding keeps.
constexpr double kNegligible = 1e-10;

// A row's spectrum where it is not negligible: bins [First, First + Plus.size()).
struct TRowSpectrum {
    std::size_t First = 0;
    std::vector<double> Plus;  // at the bins' frequencies
    std::vector<double> Minus; // at their mirrors; empty for an even wavelet
};

TRowSpectrum SpectrumOf(const TRowKernel& kernel, double scale, std::size_t bins,
                        std::vector<double>& plus, std::vector<double>& minus)
{
    kernel.AllValues(scale, plus.data(), kernel.Even() ? nullptr : minus.data());
    const std::vector<double>& mirror = kernel.Even() ? plus : minus;
    double largest = 0;
    for (std::size_t k = 1; k < bins; ++k)
        largest = std::max({largest, std::fabs(plus[k]), std::fabs(mirror[k])});
    const auto counts = [&](std::size_t k) {
        return std::max(std::fabs(plus[k]), std::fabs(mirror[k])) > kNegligible * largest;
    };
    std::size_t first = 1, last = bins;
    while (first < last && !counts(first))
        ++first;
    while (last > first && !counts(last - 1))
        --last;
    TRowSpectrum row;
    row.First = first;
    row.Plus.assign(plus.begin() + first, plus.begin() + last);
    if (!kernel.Even())
        row.Minus.assign(minus.begin() + first, minus.begin() + last);
    return row;
}

std::vector<TRowSpectrum> RowSpectra(const T1WaveTransformer& transformer,
                                     const TRowKernel& kernel, const std::vector<double>& scales,
                                     const std::vector<std::size_t>& rows)
{
    const std::size_t bins = static_cast<std::size_t>(transformer.Len()) / 2 + 1;
    std::vector<TRowSpectrum> spectra(rows.size());
    std::atomic<std::size_t> bytes{0};
    ForEachRowRange(rows.size(), 1, [&](std::size_t begin, std::size_t end) {
        std::vector<double> plus(bins), minus(kernel.Even() ? 0 : bins);
        for (std::size_t i = begin; i < end; ++i) {
            spectra[i] = SpectrumOf(kernel, scales[rows[i]], bins, plus, minus);
            const std::size_t held = (spectra[i].Plus.size() + spectra[i].Minus.size()) *
                                     sizeof(double);
            RequireMemory(bytes += held, "the band's spectra");
        }
    });
    return spectra;
}

// C_ab and P_ab over the bins both rows reach; `red` is the AR(1) spectrum at the bins.
struct TPairSums {
    double Covariance = 0;
    double Pseudo = 0;
};

TPairSums PairSums(const TRowSpectrum& a, const TRowSpectrum& b, const std::vector<double>& red,
                   std::size_t length)
{
    const std::size_t first = std::max(a.First, b.First);
    const std::size_t end = std::min(a.First + a.Plus.size(), b.First + b.Plus.size());
    const bool even = a.Minus.empty();
    long double covariance = 0, pseudo = 0;
    for (std::size_t k = first; k < end; ++k) {
        const double pa = a.Plus[k - a.First], pb = b.Plus[k - b.First];
        const double ma = even ? pa : a.Minus[k - a.First];
        const double mb = even ? pb : b.Minus[k - b.First];
        if (2 * k == length) { // the middle bin of an even length is its own mirror
            covariance += red[k] * pa * pb;
            pseudo += red[k] * pa * mb;
        } else {
            covariance += red[k] * (pa * pb + ma * mb);
            pseudo += red[k] * (pa * mb + ma * pb);
        }
    }
    return {static_cast<double>(covariance), static_cast<double>(pseudo)};
}

} // namespace

TBandNoise BandNoise(const T1WaveTransformer& transformer, const TWave1D& wave,
                     const std::vector<double>& scales, const std::vector<std::size_t>& rows,
                     const std::vector<double>& weights, double energyLevel, double alpha)
{
    const TRowKernel kernel = KernelFor(transformer, wave);
    if (!kernel.Morlet && !kernel.Dog)
        throw std::invalid_argument("BandNoise: Morlet or the Gaussian difference only");
    const std::size_t length = static_cast<std::size_t>(transformer.Len());
    std::vector<double> red(length / 2 + 1);
    for (std::size_t k = 0; k < red.size(); ++k)
        red[k] = AR1Spectrum(alpha, transformer.Omega()[k]);
    const std::vector<TRowSpectrum> spectra = RowSpectra(transformer, kernel, scales, rows);
    // Row a's terms: its own mean and its pairs with the rows after it (twice, for b < a).
    std::vector<double> mean(rows.size()), spread(rows.size());
    std::atomic<std::size_t> next{0};
    ForEachShare(rows.size(), 1, [&](std::size_t, std::size_t, std::size_t) {
        for (std::size_t a; (a = next.fetch_add(1)) < rows.size();) {
            const double wa = weights[rows[a]];
            long double sum = 0;
            for (std::size_t b = a; b < rows.size(); ++b) {
                const TPairSums s = PairSums(spectra[a], spectra[b], red, length);
                if (b == a)
                    mean[a] = wa * s.Covariance;
                const double pair = wa * weights[rows[b]] *
                                    (s.Covariance * s.Covariance + s.Pseudo * s.Pseudo);
                sum += b == a ? pair : 2 * pair;
            }
            spread[a] = static_cast<double>(sum);
        }
    });
    long double totalMean = 0, totalSpread = 0;
    for (std::size_t a = 0; a < rows.size(); ++a) {
        totalMean += mean[a];
        totalSpread += spread[a];
    }
    TBandNoise noise;
    if (!(totalSpread > 0) || energyLevel == 0)
        return noise; // rows the wavelet gives nothing: no variance to test
    noise.Mean = static_cast<double>(totalMean / (static_cast<double>(length) * energyLevel));
    const double dof = static_cast<double>(2 * totalMean * totalMean / totalSpread);
    noise.Dof = std::clamp(dof, 1.0, 2.0 * static_cast<double>(rows.size()));
    return noise;
}

double BandThreshold(const TBandNoise& noise, double variance, double level)
{
    return variance * noise.Mean * ChiSquareQuantile(noise.Dof, level) / noise.Dof;
}
