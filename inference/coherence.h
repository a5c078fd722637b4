#pragma once
// Two series at once: their cross-wavelet power and wavelet coherence with its phase, for the
// Morlet wavelet.
//   cross power  |W_X conj(W_Y)| / (sigma_X sigma_Y E(s)): relative to the two white-noise
//     levels (the geometric mean of the two powers of series_power.h), tested against
//     sqrt(B_X B_Y) Z / 2, Z the level's quantile of |z1 z2| (cross_significance.h);
//   coherence  R^2 = |S(W_XY / s)|^2 / (S(|W_X|^2 / s) S(|W_Y|^2 / s)) in [0, 1], W of the
//     unit-energy transform, S the smoothing in time (time_smoothing.h) and then in scale
//     (scale_smoothing.h); its phase the argument of S(W_XY / s): 0 in phase, +-pi in
//     anti-phase, +pi / 2 when X leads Y by a quarter period (Y delayed by L samples against
//     X has phase 2 pi L / period).

#include "engine/analysis_kinds.h"
#include "engine/analysis_params.h"
#include "engine/transformer1d.h"
#include "inference/noise_levels.h"

#include <cstddef>
#include <limits>
#include <vector>

struct TCoherenceRequest {
    const std::vector<double>* Scales = nullptr; // one row each, in order; positive
    // The backgrounds' lag-1 coefficients; NaN: estimated from the series (EstimateAR1).
    double AlphaX = std::numeric_limits<double>::quiet_NaN();
    double AlphaY = std::numeric_limits<double>::quiet_NaN();
    double Level = 0.95; // of the cross power's threshold
    // How the series are padded (engine/padding.h); the transformer's length must be
    // PaddedLength of theirs.
    TPadding Padding = pdNone;
    // Asked whether to stop before every row; may be null.
    TCommandProgress* Progress = nullptr;
};

struct TCoherenceResult {
    double AlphaX = 0, AlphaY = 0;       // given or estimated
    double VarianceX = 0, VarianceY = 0; // about each series' mean
    std::vector<TNoiseLevels> LevelsX, LevelsY; // per row, against each background
    std::vector<double> CrossThresholds;        // per row: the cross power's level
};

// The analysis of x and y (the same length N, at least 4, the transformer's length that of the
// request's padding) into the rows x samples matrices `coherence`, `phase` (radians) and
// `crossPower`; any of them may be null. Where a row holds no power (a constant series, a
// scale the wavelet gives nothing at) the coherence and the phase are 0.
TCoherenceResult AnalyseCoherence(const T1WaveTransformer& transformer, const TMorlet1D& wave,
                                  const std::vector<double>& x, const std::vector<double>& y,
                                  const TCoherenceRequest& request, double* coherence,
                                  double* phase, double* crossPower);
