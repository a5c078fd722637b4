#pragma once
// The half kernel of the Gaussian gradient wavelet (TGaussz2D of order 1 and equal widths),
// the wavelet of the contrast pass: separable like the Morlet wavelet's, with a column term
// and a row term in each part.

#include "plane/half_kernel.h"

// TGaussz2D of order 1 and width W: (-Ky + i Kx) exp(-W^2 (Kx^2 + Ky^2) / 2) with
// (Kx, Ky) = s R(a) (kx, ky). Since -Ky + i Kx = i s e^{ia} (kx + i ky), the transform is
// w L G with w = i s e^{ia}, L = kx + i ky and G = g(kx) g(ky), g(k) = exp(-(W s k)^2 / 2),
// even. Then E = G (w L + conj(w) conj(L')) / 2 and O = G (w L - conj(w) conj(L')) / (2i),
// L' at the mirror bin: each part of each is G times a column term plus a row term.
class TGradientKernel final : public THalfKernel {
public:
    TGradientKernel(const TGaussz2D& Wave, const std::vector<double>& Kx,
                    const std::vector<double>& Ky, double Scale, double Angle);

    TColumnRange Row(int r, const TKernelRow& row) const override;
    bool MultiplyRealPlane(std::size_t HalfCols, const TComplex* A, TComplex* Re, TComplex* Im,
                           int RowBegin, int RowEnd) const override;

private:
    std::vector<double> Gx, Gy;
    std::vector<double> ColERe, ColEIm, ColORe, ColOIm;
    std::vector<double> RowERe, RowEIm, RowORe, RowOIm;
    TColumnRange Columns;
};
