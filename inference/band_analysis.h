#pragma once
// A band of periods over time, for one series: its band-pass reconstruction, its
// scale-averaged variance with the level of significance, and its ridge.
//
//   reconstruction  sum_s d_s Re W_s / (M L_H): the series as the band's rows hold it, in
//                   the data's units (the series' mean lies in no band and is not added);
//   variance        sum_s d_s |W_s|^2 / (M^2 L_Q): the variance of the series in the band
//                   at each sample, in the data's units squared, whose time mean is the
//                   variance of the band-passed series (the guide's Eq. 24 made exact);
//   ridge           at each sample the band's row of largest amplitude (of the analytic
//                   form: the envelope for the Gaussian difference), so that a sine's ridge
//                   lies at its own period; comparing the power relative to white noise
//                   instead would favour larger scales, whose white-noise power is smaller.
// Rows, weights d_s and levels L_H, L_Q come from inference/period_band.h and band_level.h.

#include "engine/analysis_params.h"
#include "engine/transformer1d.h"
#include "inference/band_level.h"
#include "inference/band_noise.h"

#include <cstddef>
#include <limits>
#include <vector>

struct TBandRequest {
    const std::vector<double>* Scales = nullptr;     // the grid
    const std::vector<std::size_t>* Rows = nullptr;  // the band's rows, in grid order
    const std::vector<double>* Weights = nullptr;    // per grid row, LogSpacingWeights
    TBandLevels Levels;                              // MeasureBandLevels of the whole grid
    bool Reconstruction = false;
    bool Variance = false;
    bool Ridge = false;
    // The background's lag-1 coefficient; NaN: estimated from the series (EstimateAR1).
    double Alpha = std::numeric_limits<double>::quiet_NaN();
    double Level = 0.95; // of the variance's significance
    // The least power relative to white noise a ridge point has; weaker samples have none.
    double RidgeMinPower = 0;
    // What follows the series (its mean removed) in its transform; the transformer is of
    // PaddedLength(series, Padding), and the results keep the series' own samples.
    TPadding Padding = pdNone;
    // Told of finished rows and asked whether to stop; may be null.
    TCommandProgress* Progress = nullptr;
};

struct TRidgePoint {
    int Row = -1;         // the grid row; -1: no point at this sample
    double Amplitude = 0; // a sine of amplitude A reads A (inference/power_scaling.h)
    double Phase = 0;     // of the analytic form, in (-pi, pi]
    // Relative to white noise; for the Gaussian difference from its envelope, whose mean
    // power is that of its real W.
    double Power = 0;
};

struct TBandResult {
    double Alpha = 0;    // the background's coefficient, given or estimated
    double Mean = 0;     // of the series, removed before the transform
    double Variance = 0; // of the series about its mean
    std::vector<double> Reconstruction; // one value per sample, when asked for
    std::vector<double> BandVariance;   // one value per sample, when asked for
    TBandNoise Noise;                   // when the variance was asked for
    double BandThreshold = 0;           // its significance level, in the data's units squared
    std::vector<TRidgePoint> Ridge;     // one point per sample, when asked for
};

// The band of `series` (at least four samples; the transformer of PaddedLength(series,
// request.Padding); Morlet or the Gaussian difference). Rows are shared between the cores.
TBandResult AnalyseBand(const T1WaveTransformer& transformer, const TWave1D& wave,
                        const std::vector<double>& series, const TBandRequest& request);

// What a band analysis is to give.
struct TBandWanted {
    bool Reconstruction = false;
    bool Variance = false;
    bool Ridge = false;
    double RidgeMinPower = 0; // the least power relative to white noise of a ridge point
};

// The bands of a grid, with what all their series share: the grid's weights and levels, made
// once. Keeps references to the transformer and the wavelet, which must outlive it.
class TBandAnalysis {
public:
    // `transformer` of the padded length of the series the bands will be of.
    TBandAnalysis(const T1WaveTransformer& transformer, const TWave1D& wave,
                  std::vector<double> scales, TPadding padding = pdNone);

    // The band `rows` of one series against the AR(1) background of `alpha` (NaN:
    // estimated), significant at `level`; `progress` may be null.
    TBandResult Analyse(const std::vector<std::size_t>& rows, const std::vector<double>& series,
                        const TBandWanted& wanted, double alpha, double level,
                        TCommandProgress* progress) const;

    const std::vector<double>& Scales() const { return Scales_; }
    const TBandLevels& Levels() const { return Levels_; }

private:
    const T1WaveTransformer& Transformer;
    const TWave1D& Wave;
    const TPadding Padding;
    const std::vector<double> Scales_;
    const std::vector<double> Weights;
    const TBandLevels Levels_;
};
