#pragma once
// What AR(1) noise puts into the scale-averaged variance of a band of rows, and the level
// above which a sample of it is significant.
//
// The scale-averaged variance is V(t) = sum_a d_a |W_a(t)|^2 / (M^2 L_Q) (inference/
// band_level.h). Under the background (variance sigma^2, AR(1) spectrum R) each pair of rows
// is correlated: with C_ab = sum_k R_k Psi_a(w_k) Psi_b(w_k) and the pseudo-covariance
// P_ab = sum_k R_k Psi_a(w_k) Psi_b(-w_k), summed over the bins of the transform,
//   E V = sigma^2 sum_a d_a C_aa / (M L_Q),
//   var V = sigma^4 sum_ab d_a d_b (C_ab^2 + P_ab^2) / L_Q^2,
// and V is taken as E V chi2_nu / nu with nu = 2 (E V)^2 / var V, the degrees of freedom
// that match its first two moments (for one row: 2 for Morlet, 1 for the Gaussian
// difference, as a point of the power). Bin 0 is left out: the series' mean is removed.
// Each pair's sum takes every few bins where its terms vary slowly (the trapezoid rule with
// its end corrections), which agrees with the sum over every bin to a part in a million and
// makes a band of a thousand rows affordable; rows far apart in scale, whose covariance is
// negligible, end the pairs of a row.

#include "engine/transformer1d.h"

#include <cstddef>
#include <vector>

struct TBandNoise {
    double Mean = 0; // E V for a series of unit variance
    double Dof = 2;  // nu
};

// The noise of the band `rows` of the grid `scales` with the weights `weights` and the level
// `energyLevel` (L_Q), for `wave` (Morlet or the Gaussian difference) at the transformer's
// length, against AR(1) noise of coefficient `alpha`. Rows are shared between the cores.
// Throws EOutOfMemory when the rows' spectra do not fit the memory budget.
TBandNoise BandNoise(const T1WaveTransformer& transformer, const TWave1D& wave,
                     const std::vector<double>& scales, const std::vector<std::size_t>& rows,
                     const std::vector<double>& weights, double energyLevel, double alpha);

// The scale-averaged variance above which a sample is significant at `level` (0.95 for
// 95 %), for a series of variance `variance`: variance E V chi2_nu^-1(level) / nu.
double BandThreshold(const TBandNoise& noise, double variance, double level);
