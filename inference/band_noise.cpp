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
// Two rows whose squared covariance is this small a share of their variances' product.
constexpr double kUncorrelated = 1e-14;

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

// C_ab and P_ab over the bins both rows reach.
struct TPairSums {
    double Covariance = 0;
    double Pseudo = 0;
};

// What the pair sums add: the AR(1) spectrum at the bins, and every how many bins a sum
// needs a term.
struct TBinTerms {
    std::vector<double> Red;
    // The spectrum R is smooth on the scale of 1 - |alpha| radians; the sums sample it at a
    // quarter of that at least.
    std::size_t LeastStride = 1;
};

// The sums thin out their bins: the terms are smooth functions of the frequency, and a sum
// over every `stride`-th bin by the trapezoid rule, with the ends counted as the full sum
// counts them, is as exact as the full one while it takes four terms or more across the
// narrowest feature (a row's spectrum spans about fourteen of its widths, so a sum whose
// narrower row spans 64 stride lengths has that).
std::size_t StrideOf(const TRowSpectrum& a, const TRowSpectrum& b, const TBinTerms& terms)
{
    const std::size_t narrower = std::min(a.Plus.size(), b.Plus.size());
    return std::max<std::size_t>(1, std::min(narrower / 64, terms.LeastStride));
}

// sum_k red[k] x[k] y[k] over [first, stop), by the trapezoid rule over every stride-th bin
// from `first` on (four lanes the processor runs side by side) and the bins past its last
// one term by term.
double WeightedProducts(const double* red, const double* x, const double* y, std::size_t first,
                        std::size_t stop, std::size_t stride)
{
    const auto term = [&](std::size_t k) { return red[k] * x[k] * y[k]; };
    const std::size_t steps = (stop - 1 - first) / stride;
    const std::size_t last = first + steps * stride;
    double lanes[4] = {0, 0, 0, 0};
    std::size_t k = first + stride;
    for (; k + 3 * stride < last; k += 4 * stride)
        for (std::size_t i = 0; i < 4; ++i)
            lanes[i] += term(k + i * stride);
    for (; k < last; k += stride)
        lanes[0] += term(k);
    const double inner = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    // The trapezoid rule weighs the end bins by half a stride; the full sum by one each.
    const double ends = term(first) + (steps > 0 ? term(last) : 0.0);
    const double d = static_cast<double>(stride);
    double sum = d * (inner + ends / 2) + ends / 2;
    // Where the terms do not vanish at an end (the spectrum of a small scale at the middle
    // bin), the rules differ by (d^2 - 1) / 12 times the slopes at the ends (Euler-Maclaurin),
    // the slopes in units of a bin from the neighbouring terms.
    const auto slope = [&](std::size_t j) {
        if (j > first && j + 1 < stop)
            return (term(j + 1) - term(j - 1)) / 2;
        if (j + 2 < stop)
            return (4 * term(j + 1) - 3 * term(j) - term(j + 2)) / 2;
        return j >= first + 2 ? (3 * term(j) - 4 * term(j - 1) + term(j - 2)) / 2 : 0.0;
    };
    if (steps > 0 && stride > 1)
        sum -= (d * d - 1) / 12 * (slope(last) - slope(first));
    for (std::size_t tail = last + 1; tail < stop; ++tail)
        sum += term(tail);
    return sum;
}

TPairSums PairSums(const TRowSpectrum& a, const TRowSpectrum& b, const TBinTerms& terms,
                   std::size_t length)
{
    const std::size_t first = std::max(a.First, b.First);
    const std::size_t end = std::min(a.First + a.Plus.size(), b.First + b.Plus.size());
    if (first >= end)
        return {};
    const std::size_t stride = StrideOf(a, b, terms);
    // The middle bin of an even length is its own mirror: it counts once, below.
    const std::size_t middle = length / 2;
    const std::size_t stop = length % 2 == 0 && end > middle ? middle : end;
    const double* pa = a.Plus.data() - a.First;
    const double* pb = b.Plus.data() - b.First;
    // An even wavelet's values at the mirrors are the same.
    const double* ma = a.Minus.empty() ? pa : a.Minus.data() - a.First;
    const double* mb = b.Minus.empty() ? pb : b.Minus.data() - b.First;
    const double* r = terms.Red.data();
    const auto sum = [&](const double* x, const double* y) {
        return WeightedProducts(r, x, y, first, stop, stride);
    };
    TPairSums sums;
    sums.Covariance = a.Minus.empty() ? 2 * sum(pa, pb) : sum(pa, pb) + sum(ma, mb);
    sums.Pseudo = a.Minus.empty() ? sums.Covariance : sum(pa, mb) + sum(ma, pb);
    if (stop < end) {
        sums.Covariance += r[middle] * pa[middle] * pb[middle];
        sums.Pseudo += r[middle] * pa[middle] * mb[middle];
    }
    return sums;
}

double Square(const TPairSums& s) { return s.Covariance * s.Covariance + s.Pseudo * s.Pseudo; }

} // namespace

TBandNoise BandNoise(const T1WaveTransformer& transformer, const TWave1D& wave,
                     const std::vector<double>& scales, const std::vector<std::size_t>& rows,
                     const std::vector<double>& weights, double energyLevel, double alpha)
{
    const TRowKernel kernel = KernelFor(transformer, wave);
    if (!kernel.Morlet && !kernel.Dog)
        throw std::invalid_argument("BandNoise: Morlet or the Gaussian difference only");
    const std::size_t length = static_cast<std::size_t>(transformer.Len());
    TBinTerms terms;
    terms.Red.resize(length / 2 + 1);
    for (std::size_t k = 0; k < terms.Red.size(); ++k)
        terms.Red[k] = AR1Spectrum(alpha, transformer.Omega()[k]);
    terms.LeastStride = static_cast<std::size_t>(
        std::max(1.0, (1 - std::fabs(alpha)) / 4 / (transformer.Omega()[1] + 1e-300)));
    const std::vector<TRowSpectrum> spectra = RowSpectra(transformer, kernel, scales, rows);
    std::vector<TPairSums> own(rows.size());
    ForEachRowRange(rows.size(), 1, [&](std::size_t begin, std::size_t end) {
        for (std::size_t a = begin; a < end; ++a)
            own[a] = PairSums(spectra[a], spectra[a], terms, length);
    });
    // Row a's share of the spread: with itself, and with the rows after it (twice, for the
    // rows before them).
    std::vector<double> spread(rows.size());
    std::atomic<std::size_t> next{0};
    ForEachShare(rows.size(), 1, [&](std::size_t, std::size_t, std::size_t) {
        for (std::size_t a; (a = next.fetch_add(1)) < rows.size();) {
            const double wa = weights[rows[a]];
            double sum = wa * wa * Square(own[a]);
            for (std::size_t b = a + 1; b < rows.size(); ++b) {
                const double square = Square(PairSums(spectra[a], spectra[b], terms, length));
                sum += 2 * wa * weights[rows[b]] * square;
                // Rows further apart in scale share ever less: past a negligible share of
                // their own, the rest adds nothing that rounding keeps.
                if (square < kUncorrelated * own[a].Covariance * own[b].Covariance)
                    break;
            }
            spread[a] = sum;
        }
    });
    long double totalMean = 0, totalSpread = 0;
    for (std::size_t a = 0; a < rows.size(); ++a) {
        totalMean += weights[rows[a]] * own[a].Covariance;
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
