#pragma once
// How the rows of the power and amplitude analyses are scaled, for a series transformed with
// its mean removed at the transformer's length M (unnormalised FFTs, so W carries M):
//   power relative to white noise  P = |W|^2 / (sigma^2 E(s)), E(s) = M x WhiteEnergy, sigma^2
//     the variance of the series as transformed: its mean over white noise is 1 at every scale,
//     and it does not change when the series is rescaled; sigma^2 P is the power in the
//     series' units squared;
//   amplitude  2 |W_a| / (M g) x units, W_a the analytic form of W and g the largest gain of
//     that form (at the wavelet's peak frequency), so that a sine of amplitude A reads A at
//     the row of its period;
//   unit-energy coefficients  W / sqrt(E(s)) x units: the transform with the inverse FFT
//     normalised and the wavelet scaled to unit energy at every scale, so |W|^2 is sigma^2 P
//     in the data's units squared.
// `units` is what one unit of the series as transformed is in the data's units.
// Rows of a padded series (engine/padding.h) keep the scale of the unpadded transform: W is
// then N / M times that of the length M (PaddingGain), white noise puts (N / M)^2 E(s) into
// it, its amplitude factor is AmplitudeFactor(wave, N, units) and its unit-energy factors are
// those of the length M times M / N.

#include "engine/wavelets1d.h"
#include "inference/noise_levels.h"

#include <cstddef>
#include <vector>

// A series with its mean removed, and the variance about that mean (divisor N - 1).
struct TCenteredSeries {
    std::vector<double> Values;
    double Mean = 0;
    double Variance = 0;
};
TCenteredSeries Centered(const std::vector<double>& series);

// The largest gain of the wavelet's analytic form: Morlet's own peak, twice the Gaussian
// difference's (its analytic form doubles the positive frequencies). Found on its spectrum.
double AnalyticPeakGain(const TWave1D& wave);

// Per row: 1 / (sigma^2 M WhiteEnergy); 0 for a row the wavelet gives nothing or a constant
// series (variance 0), whose power is then 0.
std::vector<double> PowerFactors(const std::vector<TNoiseLevels>& levels, double variance,
                                 std::size_t length);

// 2 units / (M g), the same for every row.
double AmplitudeFactor(const TWave1D& wave, std::size_t length, double units);

// Per row: units / sqrt(M WhiteEnergy); 0 for a row the wavelet gives nothing.
std::vector<double> UnitEnergyFactors(const std::vector<TNoiseLevels>& levels,
                                      std::size_t length, double units);
