#pragma once
// First-order autoregressive (red) noise, the background a periodicity is tested against:
// x[t] = alpha x[t - 1] + e[t]. Alpha 0 is white noise.

#include <cstddef>

// The power spectrum of unit-variance AR(1) noise at angular frequency omega (radians per
// sample): (1 - alpha^2) / (1 + alpha^2 - 2 alpha cos omega). Its mean over the frequencies is 1.
double AR1Spectrum(double alpha, double omega);

// The lag-1 coefficient of x[0..n), n >= 4: the lag-1 autocorrelation about the mean with the
// bias of short series corrected, alpha = (n r1 + 1) / (n - 4), kept inside [-0.99, 0.99].
// The plain lag-1 autocorrelation falls short of alpha by about (1 + 4 alpha) / n (a tenth
// for alpha 0.6 over 50 samples), which would make the background too white and periodicities
// look significant that are not. A constant series has alpha 0.
double EstimateAR1(const double* x, std::size_t n);

// The coefficients a user may set: |alpha| < 1.
bool AR1CoefficientAllowed(double alpha);
