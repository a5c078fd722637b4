/*
 * Samples a wavelet's spectrum into a half kernel. Row walks the columns of the half spectrum in
 * one row, evaluates the wavelet through At at each bin and at its mirror bin, and splits the pair
 * into even and odd parts. At rotates the frequency pair by Angle and scales it in extended
 * precision before handing it to the wavelet's Spectrum.
 */
#include "plane/sampled_kernel.h"

#include "plane/kernel_sampling.h"

#include <cmath>

TColumnRange TSampledKernel::Row(int r, const TKernelRow& row) const
{
    const std::size_t cols = Kx.size(), rows = Ky.size(), halfCols = cols / 2 + 1;
    const std::size_t mr = Mirror(static_cast<std::size_t>(r), rows);
    for (std::size_t c = 0; c < halfCols; ++c) {
        const TComplex p = At(Kx[c], Ky[r]);
        const TComplex q = At(Kx[Mirror(c, cols)], Ky[mr]);
        // q enters conjugated: E = (p + conj q) / 2, O = (p - conj q) / (2i).
        row.ERe[c] = (p.Re + q.Re) / 2;
        row.EIm[c] = (p.Im - q.Im) / 2;
        row.ORe[c] = (p.Im + q.Im) / 2;
        row.OIm[c] = -(p.Re - q.Re) / 2;
    }
    // Every column of the half row is written, so the whole of it is reported as filled.
    return {0, halfCols};
}

TComplex TSampledKernel::At(double u, double v) const
{
    const long double scale = Scale;
    TComplex p;
    // At angle 0 the frequencies go straight to Spectrum, with no rotation arithmetic at all.
    if (Angle != 0.0) {
        const long double cosA = std::cos(static_cast<long double>(Angle));
        const long double sinA = std::sin(static_cast<long double>(Angle));
        const long double ku = u, kv = v;
        Wave.Spectrum((cosA * ku - sinA * kv) * scale, (sinA * ku + cosA * kv) * scale, p);
    } else {
        Wave.Spectrum(static_cast<long double>(u) * scale, static_cast<long double>(v) * scale,
                      p);
    }
    return p;
}
