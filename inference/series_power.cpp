/*
 * Builds the power analysis of one series in three layers: PowerBackground turns an AR(1)
 * coefficient into per-row noise levels and thresholds, PreparePower centres the series, estimates
 * the coefficient when it is NaN and derives each row's power factor, and AnalysePower pads the
 * centred series and transforms every row with those factors. PreparePower has to run before the
 * transform, because its factors scale the rows as they are written.
 */
#include "inference/series_power.h"

#include "engine/padding.h"
#include "engine/transform_rows.h"
#include "inference/ar1.h"
#include "inference/significance.h"

#include <cmath>
#include <stdexcept>

TSeriesPower PowerBackground(const T1WaveTransformer& transformer, const TWave1D& wave,
                             const std::vector<double>& scales, double alpha, double level,
                             std::size_t samples)
{
    TSeriesPower result;
    result.Alpha = alpha;
    result.Levels = NoiseLevels(transformer, wave, scales, alpha, samples);
    // One entry per row in the order of `scales`, so Levels, PointThresholds and GlobalThresholds
    // share their indices.
    for (const TNoiseLevels& levels : result.Levels) {
        result.PointThresholds.push_back(PointThreshold(levels, level));
        result.GlobalThresholds.push_back(GlobalThreshold(levels, level));
    }
    return result;
}

TPowerSetup PreparePower(const T1WaveTransformer& transformer, const TWave1D& wave,
                         const std::vector<double>& series, const std::vector<double>& scales,
                         double alpha, double level, TPadding padding)
{
    const std::size_t n = series.size();
    const std::size_t length = static_cast<std::size_t>(transformer.Len());
    // Fewer than four samples, or a transformer not of the padded length of n, is rejected before
    // any work.
    if (n < 4 || static_cast<int>(length) != PaddedLength(static_cast<int>(n), padding))
        throw std::invalid_argument("PreparePower: the transform is not of the padded length");
    TPowerSetup setup;
    setup.Centred = Centered(series);
    // NaN marks an unknown coefficient; it is estimated from the centred values over the n
    // samples.
    if (std::isnan(alpha))
        alpha = EstimateAR1(setup.Centred.Values.data(), n);
    setup.Summary = PowerBackground(transformer, wave, scales, alpha, level, n);
    // PowerBackground leaves Mean and Variance at zero; they come from the centring.
    setup.Summary.Mean = setup.Centred.Mean;
    setup.Summary.Variance = setup.Centred.Variance;
    // Rows of a padded series keep the scale of the unpadded transform, PaddingGain g: white
    // noise puts g^2 E(s) into them.
    const double gain = PaddingGain(n, length);
    setup.PowerFactors =
        PowerFactors(setup.Summary.Levels, setup.Centred.Variance * gain * gain, length);
    return setup;
}

TSeriesPower AnalysePower(const T1WaveTransformer& transformer, const TWave1D& wave,
                          const std::vector<double>& series, const TPowerRequest& request,
                          double* power)
{
    const std::vector<double>& scales = *request.Scales;
    TPowerSetup setup = PreparePower(transformer, wave, series, scales, request.Alpha,
                                     request.Level, request.Padding);
    const std::vector<double> padded = PadSeries(setup.Centred.Values, request.Padding);
    // One entry per scale; with Moments set, TransformRows fills each row's mean, which becomes
    // that row's global spectrum value.
    std::vector<TBlockStats> rowStats(scales.size());
    TRowsRequest rows;
    rows.Series = padded.data();
    rows.Samples = series.size();
    rows.Scales = &scales;
    rows.Modulus = TRowModulus::Squared;
    rows.RowFactors = &setup.PowerFactors;
    rows.Coefs = power;
    rows.RowStats = &rowStats;
    rows.Moments = true;
    rows.Progress = request.Progress;
    rows.ProgressTotal = static_cast<std::int64_t>(scales.size());
    TransformRows(transformer, wave, rows);
    for (const TBlockStats& stats : rowStats)
        setup.Summary.Global.push_back(stats.Mean);
    // The summary is moved out of the local setup; PowerFactors and Centred are dropped.
    return std::move(setup.Summary);
}
