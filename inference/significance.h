#pragma once
// Significance levels against the background: a point's power is distributed as
// B chi2_nu / nu, a row's time mean (the global spectrum) as B chi2_nu_eff / nu_eff.
// Quantiles of chi2 for any positive, also non-integer, degrees of freedom.

#include "inference/noise_levels.h"

// The `probability`-quantile of chi2 with `dof` degrees of freedom (dof > 0, 0 < p < 1).
double ChiSquareQuantile(double dof, double probability);

// The power relative to white noise above which a point is significant at `level` (0.95 for
// 95 %): B chi2_nu^-1(level) / nu.
double PointThreshold(const TNoiseLevels& levels, double level);

// The same for a row's time mean: B chi2_nu_eff^-1(level) / nu_eff.
double GlobalThreshold(const TNoiseLevels& levels, double level);
