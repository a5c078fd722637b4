#pragma once
// What noise puts into each row of a transform, from the wavelet's own spectrum at the bins of
// the transform actually made (its length M, padded or not): the expected power of white noise
// E(s), the AR(1) background B(s) relative to it, and the degrees of freedom of one point and of
// a row's time average. Nothing here comes from a table: every figure is a sum over the bins,
// so it holds for every wavelet parameter, grid and length.
//
// With S_k = R_k |Psi(s w_k)|^2 (R the AR(1) spectrum) and, for the pseudo-covariance that a
// complex W with some response at negative frequencies has, P_k = R_k Psi(s w_k) Psi(-s w_k):
//   E(s) = M sum_k |Psi(s w_k)|^2 (the unnormalised transform of unit-variance white noise),
//   B(s) = sum_k S_k / sum_k |Psi(s w_k)|^2,
//   nu   = 2 / (1 + (sum_k P_k / sum_k S_k)^2): 2 for a W with no negative-frequency response
//          (Morlet at usual K0), 1 for a real W (the Gaussian difference), between otherwise;
//          the variance of |W|^2 matched by B chi2_nu / nu,
//   nu_eff = 2 N (sum_k S_k)^2 / (M (sum_k S_k^2 + sum_k P_k^2)): the variance of the time mean
//          of |W|^2 over N samples, whose covariances at lag t are |rho(t)|^2 + |rho~(t)|^2 (the
//          inverse FFTs of S and P, normalised at lag 0), summed over all lags by Parseval's
//          theorem instead of an FFT. Exact for the circular transform of an unpadded series
//          (M = N); for a padded one (M > N) it counts every lag fully, as a series much longer
//          than the wavelet does.
// Bin 0 is left out of every sum: the power analysis removes the series' mean.

#include "engine/transformer1d.h"

#include <cstddef>
#include <vector>

struct TNoiseLevels {
    double WhiteEnergy = 0; // sum_k |Psi(s w_k)|^2, k != 0: E(s) = M x WhiteEnergy
    double Background = 1;  // B(s): the expected power of the AR(1) noise relative to white
    double PointDof = 2;    // nu of one point
    double GlobalDof = 2;   // nu_eff of the time mean over the N samples of the series
};

// One entry per scale, for a series of `samples` values transformed at the transformer's
// length (M >= samples) with `wave` (Morlet or the Gaussian difference), against AR(1) noise of
// coefficient `alpha` (0: white). Scales are shared between the cores.
std::vector<TNoiseLevels> NoiseLevels(const T1WaveTransformer& transformer, const TWave1D& wave,
                                      const std::vector<double>& scales, double alpha,
                                      std::size_t samples);
