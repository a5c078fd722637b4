#pragma once
// The power analysis of one series: its wavelet power relative to white noise at every row,
// the AR(1) background it is tested against, the local and global significance levels and the
// global wavelet spectrum (each row's time mean of the power).

#include "engine/analysis_params.h"
#include "engine/transformer1d.h"
#include "inference/noise_levels.h"
#include "inference/power_scaling.h"

#include <cstddef>
#include <limits>
#include <vector>

struct TPowerRequest {
    const std::vector<double>* Scales = nullptr; // one row each, in order
    // The background's lag-1 coefficient; NaN: estimated from the series (EstimateAR1).
    double Alpha = std::numeric_limits<double>::quiet_NaN();
    double Level = 0.95; // of the significance levels
    // What follows the series (its mean removed) in its transform; the transformer is of
    // PaddedLength(series, Padding), and the rows are cut back to the series' samples.
    TPadding Padding = pdNone;
    // Told of finished rows and asked whether to stop; may be null.
    TCommandProgress* Progress = nullptr;
};

struct TSeriesPower {
    double Alpha = 0;    // the background's coefficient, given or estimated
    double Mean = 0;     // of the series, removed before the transform
    double Variance = 0; // of the series about its mean
    std::vector<TNoiseLevels> Levels;      // per row
    std::vector<double> PointThresholds;   // per row: significant above, at the level
    std::vector<double> Global;            // per row: the time mean of the power
    std::vector<double> GlobalThresholds;  // per row: the global spectrum's level
};

// The power of `series` (N values, the transformer of PaddedLength(N, request.Padding))
// relative to white noise, row by row into `power` (Scales x N values), and what it is tested
// against. The noise levels are those of the transform actually made, at the padded length.
// Rows are shared between the cores. Morlet or the Gaussian difference only; at least four
// samples.
TSeriesPower AnalysePower(const T1WaveTransformer& transformer, const TWave1D& wave,
                          const std::vector<double>& series, const TPowerRequest& request,
                          double* power);

// What the power rows of a series are made from: the series centred, what its power is tested
// against (Global left empty) and each row's factor from |W|^2 to the power relative to white
// noise. `alpha` NaN: estimated from the series. At least four samples; the transformer of
// PaddedLength(samples, padding): the noise levels are those of that length, and the factors
// those of rows cut back to the series and scaled as its unpadded transform (PaddingGain).
struct TPowerSetup {
    TCenteredSeries Centred;
    TSeriesPower Summary;
    std::vector<double> PowerFactors;
};
TPowerSetup PreparePower(const T1WaveTransformer& transformer, const TWave1D& wave,
                         const std::vector<double>& series, const std::vector<double>& scales,
                         double alpha, double level, TPadding padding = pdNone);

// What the power is tested against, for a series already centred: the background of `alpha`,
// its levels and thresholds; Global is left empty.
TSeriesPower PowerBackground(const T1WaveTransformer& transformer, const TWave1D& wave,
                             const std::vector<double>& scales, double alpha, double level,
                             std::size_t samples);
