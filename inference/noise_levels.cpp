#include "inference/noise_levels.h"

#include "engine/parallel_rows.h"
#include "engine/row_kernel.h"
#include "engine/vector_clones.h"
#include "inference/ar1.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// The sums over the bins of one scale.
struct TBinSums {
    double Energy = 0;    // |Psi|^2
    double Red = 0;       // S
    double RedSquares = 0;
    double Pseudo = 0;    // P
    double PseudoSquares = 0;

    // Bin frequency w and its mirror -w with the wavelet's values there; a bin that is its own
    // mirror (0, and n / 2 of an even length) counts once.
    void Add(double r, double plus, double minus, bool ownMirror)
    {
        const double s1 = r * plus * plus;
        const double s2 = r * minus * minus;
        const double p = r * plus * minus;
        if (ownMirror) {
            Energy += plus * plus;
            Red += s1;
            RedSquares += s1 * s1;
            Pseudo += p;
            PseudoSquares += p * p;
            return;
        }
        Energy += plus * plus + minus * minus;
        Red += s1 + s2;
        RedSquares += s1 * s1 + s2 * s2;
        Pseudo += 2 * p;
        PseudoSquares += 2 * p * p;
    }
};

TULVO_INLINE void LoadLanes(const double* v, TDoubleLanes& x) { std::memcpy(&x, v, sizeof x); }

TULVO_INLINE double LaneSum(const TDoubleLanes& x) { return (x[0] + x[1]) + (x[2] + x[3]); }

// The sums over the bins [1, end), none of them its own mirror, in four lanes added in a
// fixed order at the end: a reordered sum, within rounding of the bin by bin one, which the
// vector units make four bins at a time.
TULVO_WIDE_VECTORS TBinSums PairedBinSums(const double* red, const double* plus,
                                          const double* minus, std::size_t end)
{
    TDoubleLanes energy{}, r{}, rr{}, p{}, pp{};
    std::size_t k = 1;
    for (; k + 4 <= end; k += 4) {
        TDoubleLanes s, w, m;
        LoadLanes(red + k, s);
        LoadLanes(plus + k, w);
        LoadLanes(minus + k, m);
        const TDoubleLanes s1 = s * w * w;
        const TDoubleLanes s2 = s * m * m;
        const TDoubleLanes q = s * w * m;
        energy += w * w + m * m;
        r += s1 + s2;
        rr += s1 * s1 + s2 * s2;
        p += 2 * q;
        pp += 2 * q * q;
    }
    TBinSums sums;
    sums.Energy = LaneSum(energy);
    sums.Red = LaneSum(r);
    sums.RedSquares = LaneSum(rr);
    sums.Pseudo = LaneSum(p);
    sums.PseudoSquares = LaneSum(pp);
    for (; k < end; ++k)
        sums.Add(red[k], plus[k], minus[k], false);
    return sums;
}

TNoiseLevels LevelsOf(const TBinSums& sums, std::size_t samples, std::size_t length)
{
    TNoiseLevels levels;
    levels.WhiteEnergy = sums.Energy;
    if (!(sums.Energy > 0) || !(sums.Red > 0))
        return levels; // a row the wavelet gives nothing: no power to test
    levels.Background = sums.Red / sums.Energy;
    const double pseudo = sums.Pseudo / sums.Red;
    levels.PointDof = 2 / (1 + pseudo * pseudo);
    const double n = static_cast<double>(samples);
    const double dof = 2 * n * sums.Red * sums.Red /
                       (static_cast<double>(length) * (sums.RedSquares + sums.PseudoSquares));
    // A mean can never vary more than one of its points, nor than N independent ones.
    levels.GlobalDof = std::clamp(dof, levels.PointDof, levels.PointDof * n);
    return levels;
}

} // namespace

std::vector<TNoiseLevels> NoiseLevels(const T1WaveTransformer& transformer, const TWave1D& wave,
                                      const std::vector<double>& scales, double alpha,
                                      std::size_t samples)
{
    const TRowKernel kernel = KernelFor(transformer, wave);
    if (!kernel.Morlet && !kernel.Dog)
        throw std::invalid_argument("NoiseLevels: Morlet or the Gaussian difference only");
    const std::size_t length = static_cast<std::size_t>(transformer.Len());
    const std::size_t bins = length / 2 + 1;
    std::vector<double> red(bins);
    for (std::size_t k = 0; k < bins; ++k)
        red[k] = AR1Spectrum(alpha, transformer.Omega()[k]);
    std::vector<TNoiseLevels> levels(scales.size());
    ForEachRowRange(scales.size(), 1, [&](std::size_t begin, std::size_t end) {
        std::vector<double> plus(bins), minus(bins);
        for (std::size_t row = begin; row < end; ++row) {
            kernel.AllValues(scales[row], plus.data(), kernel.Even() ? nullptr : minus.data());
            const double* mirror = kernel.Even() ? plus.data() : minus.data();
            // Of an even length the last bin, n / 2, is its own mirror.
            const std::size_t paired = length % 2 == 0 ? bins - 1 : bins;
            TBinSums sums = PairedBinSums(red.data(), plus.data(), mirror, paired);
            if (paired < bins)
                sums.Add(red[paired], plus[paired], mirror[paired], true);
            levels[row] = LevelsOf(sums, samples, length);
        }
    });
    return levels;
}
