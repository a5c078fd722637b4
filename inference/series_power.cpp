#include "inference/series_power.h"

#include "engine/transform_rows.h"
#include "inference/ar1.h"
#include "inference/power_scaling.h"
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
    for (const TNoiseLevels& levels : result.Levels) {
        result.PointThresholds.push_back(PointThreshold(levels, level));
        result.GlobalThresholds.push_back(GlobalThreshold(levels, level));
    }
    return result;
}

TSeriesPower AnalysePower(const T1WaveTransformer& transformer, const TWave1D& wave,
                          const std::vector<double>& series, const TPowerRequest& request,
                          double* power)
{
    const std::size_t n = static_cast<std::size_t>(transformer.Len());
    if (series.size() != n || n < 4)
        throw std::invalid_argument("AnalysePower: the series must be the transform's length");
    const TCenteredSeries centred = Centered(series);
    const double alpha = std::isnan(request.Alpha)
                             ? EstimateAR1(centred.Values.data(), n)
                             : request.Alpha;
    const std::vector<double>& scales = *request.Scales;
    TSeriesPower result = PowerBackground(transformer, wave, scales, alpha, request.Level, n);
    result.Mean = centred.Mean;
    result.Variance = centred.Variance;
    const std::vector<double> factors = PowerFactors(result.Levels, centred.Variance, n);
    std::vector<TBlockStats> rowStats(scales.size());
    TRowsRequest rows;
    rows.Series = centred.Values.data();
    rows.Scales = &scales;
    rows.Modulus = TRowModulus::Squared;
    rows.RowFactors = &factors;
    rows.Coefs = power;
    rows.RowStats = &rowStats;
    rows.Moments = true;
    rows.Progress = request.Progress;
    rows.ProgressTotal = static_cast<std::int64_t>(scales.size());
    TransformRows(transformer, wave, rows);
    for (const TBlockStats& stats : rowStats)
        result.Global.push_back(stats.Mean);
    return result;
}
