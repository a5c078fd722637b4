#pragma once
// The half kernels of the wavelets that are products of one factor along the columns and one
// along the rows (or sums of such products): TMorlet2D and TSQDog2D. A few exponentials per
// row and column instead of one per bin; exactly 0 wherever an exponential underflows, so
// rows and columns far from the pass band are skipped.

#include "plane/half_kernel.h"

std::unique_ptr<THalfKernel> MorletKernel(const TMorlet2D& Wave, const std::vector<double>& Kx,
                                          const std::vector<double>& Ky, double Scale,
                                          double Angle);
// The orientation has no effect on this wavelet.
std::unique_ptr<THalfKernel> SQDogKernel(const TSQDog2D& Wave, const std::vector<double>& Kx,
                                         const std::vector<double>& Ky, double Scale);
