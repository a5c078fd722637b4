#pragma once
// The significance of cross-wavelet power against two independent AR(1) backgrounds. Each
// series' power relative to white noise is B chi2_2 / 2 at a point, so the cross power
// |W_X conj(W_Y)| relative to the two white-noise levels is sqrt(B_X B_Y) |z1 z2| / 2, z1 and
// z2 independent complex Gaussians whose parts are standard normal (|z|^2 is chi2_2).

// The `probability`-quantile of |z1 z2| (0 < p < 1), from its closed form
// P(|z1 z2| > z) = z K_1(z), K_1 the modified Bessel function of the second kind: 3.999 for
// 0.95.
double CrossModulusQuantile(double probability);

// The cross power above which a point is significant at `level`, for two Morlet rows (nu 2)
// against backgrounds bx and by: sqrt(bx by) CrossModulusQuantile(level) / 2.
double CrossPowerThreshold(double bx, double by, double level);
