/*
 * Picks the half kernel for a wavelet by the wavelet's dynamic type and multiplies a half spectrum
 * by that kernel, row by row. For a real plane, MultiplyHalfSpectrum first offers the work to the
 * kernel's own loop. Otherwise it fills scratch with each row's even part E and odd part O and
 * combines them with the input spectra.
 */
#include "plane/half_kernel.h"

#include "plane/gradient_kernel.h"
#include "plane/kernel_sampling.h"
#include "plane/sampled_kernel.h"
#include "plane/separable_kernel.h"

std::unique_ptr<THalfKernel> MakeHalfKernel(const TWave2D& Wave, const std::vector<double>& Kx,
                                            const std::vector<double>& Ky, double Scale,
                                            double Angle)
{
    if (const auto* morlet = dynamic_cast<const TMorlet2D*>(&Wave))
        return MorletKernel(*morlet, Kx, Ky, Scale, Angle);
    if (const auto* dog = dynamic_cast<const TSQDog2D*>(&Wave))
        return SQDogKernel(*dog, Kx, Ky, Scale);
    // A TGaussz2D of another order, or with unequal widths, falls through to the sampled kernel.
    if (const auto* gradient = dynamic_cast<const TGaussz2D*>(&Wave))
        if (gradient->Order == 1 && gradient->WidthX == gradient->WidthY)
            return std::make_unique<TGradientKernel>(*gradient, Kx, Ky, Scale, Angle);
    return std::make_unique<TSampledKernel>(Wave, Kx, Ky, Scale, Angle);
}

void MultiplyHalfSpectrum(const THalfKernel& Kernel, std::size_t HalfCols, const TComplex* A,
                          const TComplex* B, TComplex* Re, TComplex* Im, int RowBegin,
                          int RowEnd, double* scratch)
{
    // A null B means the plane has no imaginary part. A kernel whose MultiplyRealPlane returns
    // false is handled by the loop below.
    if (!B && Kernel.MultiplyRealPlane(HalfCols, A, Re, Im, RowBegin, RowEnd))
        return;
    // scratch must hold 4 HalfCols doubles: one run each for the real and imaginary parts of E and
    // O.
    const TKernelRow row{scratch, scratch + HalfCols, scratch + 2 * HalfCols,
                         scratch + 3 * HalfCols};
    for (int r = RowBegin; r < RowEnd; ++r) {
        const std::size_t offset = static_cast<std::size_t>(r) * HalfCols;
        const TComplex* a = A + offset;
        const TComplex* b = B ? B + offset : nullptr;
        TComplex* re = Re ? Re + offset : nullptr;
        TComplex* im = Im ? Im + offset : nullptr;
        const TColumnRange range = Kernel.Row(r, row);
        // Outside the range E and O are 0, and so is every product.
        const std::size_t begin = range.Empty() ? HalfCols : range.Begin;
        const std::size_t end = range.Empty() ? HalfCols : range.End;
        ClearOutside(re, begin, end, HalfCols);
        ClearOutside(im, begin, end, HalfCols);
        for (std::size_t c = begin; c < end; ++c) {
            // x and y are copied before any write, so Re or Im may be the same buffer as A or B.
            // The products are Re = A E - B O and Im = A O + B E; with B absent, y is 0 and they
            // reduce to A E and A O.
            const TComplex x = a[c], y = b ? b[c] : TComplex{0.0, 0.0};
            const TComplex e = {row.ERe[c], row.EIm[c]}, o = {row.ORe[c], row.OIm[c]};
            if (re) {
                const TComplex xe = CMul(x, e), yo = CMul(y, o);
                re[c] = {xe.Re - yo.Re, xe.Im - yo.Im};
            }
            if (im) {
                const TComplex xo = CMul(x, o), ye = CMul(y, e);
                im[c] = {xo.Re + ye.Re, xo.Im + ye.Im};
            }
        }
    }
}
