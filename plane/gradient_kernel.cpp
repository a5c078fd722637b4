/*
 * Builds the half-spectrum kernel of the Gaussian gradient wavelet from tables computed once per
 * scale and angle, and multiplies the half spectrum of a real plane by it. The constructor samples
 * the Gaussian factor and the frequencies at each bin and at its mirror, then folds the weight w
 * into a column term and a row term for each part, so every entry is Gx[c] Gy[r] times one column
 * term plus one row term. Row hands these products to the generic multiplication, and
 * MultiplyRealPlane forms them inside its own loop. Both skip columns outside Columns and rows
 * where Gy is 0.
 */
#include "plane/gradient_kernel.h"

#include "engine/vector_clones.h"
#include "plane/kernel_sampling.h"

#include <cmath>

namespace {

// out[c] = a[c] g (colRe[c] + rowRe + i (colIm[c] + rowIm)) with g = gy gx[c], columns [b, e).
TULVO_WIDE_VECTORS void GradientRow(const TComplex* a, TComplex* out, std::size_t b,
                                    std::size_t e, double gy, const double* gx,
                                    const double* colRe, double rowRe, const double* colIm,
                                    double rowIm)
{
    // Each a[c] is read before out[c] is written, so out may be the same buffer as a.
    for (std::size_t c = b; c < e; ++c) {
        const double g = gy * gx[c];
        const double pr = g * (colRe[c] + rowRe), pi = g * (colIm[c] + rowIm);
        const double xr = a[c].Re, xi = a[c].Im;
        out[c].Re = xr * pr - xi * pi;
        out[c].Im = xr * pi + xi * pr;
    }
}

} // namespace

TGradientKernel::TGradientKernel(const TGaussz2D& wave, const std::vector<double>& Kx,
                                 const std::vector<double>& Ky, double s, double a)
{
    const double ws = static_cast<double>(wave.WidthX) * s;
    const double cosA = a != 0.0 ? std::cos(a) : 1.0;
    const double sinA = a != 0.0 ? std::sin(a) : 0.0;
    // These are the real and imaginary parts of w = i s e^{ia}. For example, s = 2 and a = 0 give
    // wr = 0 and wi = 2, so E's real column term is 0 and its real row term is -(ky + ky').
    const double wr = -s * sinA, wi = s * cosA;
    auto g = [&](double k) {
        const double x = ws * k;
        return std::exp(-(x * x) / 2);
    };
    std::vector<double> gxm, gym, kx, kxm, ky, kym;
    SampleColumns(Kx, g, Gx, gxm);
    SampleRows(Ky, g, Gy, gym);
    SampleColumns(Kx, [](double k) { return k; }, kx, kxm);
    SampleRows(Ky, [](double k) { return k; }, ky, kym);
    const std::size_t halfCols = Gx.size(), rows = Gy.size();
    for (auto* v : {&ColERe, &ColEIm, &ColORe, &ColOIm})
        v->resize(halfCols);
    for (auto* v : {&RowERe, &RowEIm, &RowORe, &RowOIm})
        v->resize(rows);
    // w L + conj(w L') = (wr (kx + kx') - wi (ky + ky'), wr (ky - ky') + wi (kx - kx'))
    // w L - conj(w L') = (wr (kx - kx') - wi (ky - ky'), wr (ky + ky') + wi (kx + kx'))
    for (std::size_t c = 0; c < halfCols; ++c) {
        const double sum = kx[c] + kxm[c], difference = kx[c] - kxm[c];
        ColERe[c] = wr * sum / 2;
        ColEIm[c] = wi * difference / 2;
        ColORe[c] = wi * sum / 2;          // O = (Im, -Re) of the difference, halved
        ColOIm[c] = -(wr * difference) / 2;
    }
    for (std::size_t r = 0; r < rows; ++r) {
        const double sum = ky[r] + kym[r], difference = ky[r] - kym[r];
        RowERe[r] = -(wi * sum) / 2;
        RowEIm[r] = wr * difference / 2;
        RowORe[r] = wr * sum / 2;
        RowOIm[r] = wi * difference / 2;
    }
    // Every entry carries the factor Gx[c], so columns where the Gaussian has underflowed to 0 are
    // left out of every row.
    Columns = NonZeroColumns({&Gx});
}

TColumnRange TGradientKernel::Row(int r, const TKernelRow& row) const
{
    // A row whose Gy is 0 is zero throughout. The empty range tells the caller to clear it, and
    // the row buffers are left unwritten.
    if (Columns.Empty() || Gy[r] == 0.0)
        return {};
    for (std::size_t c = Columns.Begin; c < Columns.End; ++c) {
        const double g = Gy[r] * Gx[c];
        row.ERe[c] = g * (ColERe[c] + RowERe[r]);
        row.EIm[c] = g * (ColEIm[c] + RowEIm[r]);
        row.ORe[c] = g * (ColORe[c] + RowORe[r]);
        row.OIm[c] = g * (ColOIm[c] + RowOIm[r]);
    }
    return Columns;
}

bool TGradientKernel::MultiplyRealPlane(std::size_t halfCols, const TComplex* A, TComplex* Re,
                                        TComplex* Im, int rowBegin, int rowEnd) const
{
    for (int r = rowBegin; r < rowEnd; ++r) {
        const std::size_t offset = static_cast<std::size_t>(r) * halfCols;
        const TComplex* a = A + offset;
        TComplex* re = Re ? Re + offset : nullptr;
        TComplex* im = Im ? Im + offset : nullptr;
        const bool zero = Columns.Empty() || Gy[r] == 0.0;
        // A zero row takes b = e = halfCols, so ClearOutside clears the whole row and GradientRow
        // does nothing.
        const std::size_t b = zero ? halfCols : Columns.Begin;
        const std::size_t e = zero ? halfCols : Columns.End;
        ClearOutside(re, b, e, halfCols);
        ClearOutside(im, b, e, halfCols);
        const double gy = Gy[r];
        // The imaginary part first: the real part may replace A.
        if (im)
            GradientRow(a, im, b, e, gy, Gx.data(), ColORe.data(), RowORe[r], ColOIm.data(),
                        RowOIm[r]);
        if (re)
            GradientRow(a, re, b, e, gy, Gx.data(), ColERe.data(), RowERe[r], ColEIm.data(),
                        RowEIm[r]);
    }
    // Returning true tells MultiplyHalfSpectrum that the product is done, so its generic loop is
    // skipped.
    return true;
}
