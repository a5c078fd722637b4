#pragma once
// The half kernel of any wavelet without a faster form.

#include "plane/half_kernel.h"

// Any other wavelet: Spectrum at every bin of the half spectrum and at its mirror, with the
// frequency arithmetic of the complex filtering (extended precision, rotation skipped at 0).
class TSampledKernel final : public THalfKernel {
public:
    // Keeps references to Wave, Kx and Ky: they must outlive the kernel.
    TSampledKernel(const TWave2D& wave, const std::vector<double>& kx,
                   const std::vector<double>& ky, double scale, double angle)
        : Wave(wave), Kx(kx), Ky(ky), Scale(scale), Angle(angle)
    {
    }

    TColumnRange Row(int r, const TKernelRow& row) const override;

private:
    TComplex At(double u, double v) const;

    const TWave2D& Wave;
    const std::vector<double>& Kx;
    const std::vector<double>& Ky;
    double Scale;
    double Angle;
};
