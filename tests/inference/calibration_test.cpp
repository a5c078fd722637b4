// Significance judged by calibration: on AR(1) noise of known coefficient, with the background
// estimated from each series as a user's run does, the share of points outside the cone above
// the 95 % level is 5 %, the global spectrum lies above its level in about 5 % of the rows, and
// the variance of the global spectrum is what its degrees of freedom say.
#include "tests/inference/noise_runs.h"

#include "engine/padding.h"
#include "engine/scales.h"
#include "inference/random_series.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kEstimated = std::numeric_limits<double>::quiet_NaN();

struct TCalibrationCase {
    TWaveletShape Shape;
    double Alpha;
};

const TCalibrationCase kCases[] = {
    {{wkMorlet, 0, 6, 1}, 0.7},
    {{wkMorlet, 0, 3, 1.5}, 0.3},
    {{wkGaussian, 1.25, 0, 0}, 0.7},
    {{wkGaussian, 3, 0, 0}, 0.3},
};

TEST(Calibration, PointsAboveTheLevelAreFivePercentOfNoise)
{
    const int n = 1024, series = 150;
    const T1WaveTransformer transformer(n);
    const std::vector<double> scales = LogScales(64, 2, 24);
    for (const TCalibrationCase& c : kCases) {
        SCOPED_TRACE(Name(c.Shape) + " alpha " + std::to_string(c.Alpha));
        const auto wave = MakeWave(c.Shape);
        const std::vector<int> reach = ConeReach(c.Shape, scales);
        TNormalSource source(17);
        double above = 0, points = 0, globalAbove = 0, rows = 0;
        for (int i = 0; i < series; ++i) {
            const TNoiseRun run = RunOnNoise(transformer, *wave, scales, source, c.Alpha,
                                             kEstimated);
            const TSeriesPower& r = run.Result;
            for (std::size_t k = 0; k < scales.size(); ++k) {
                for (int j = reach[k]; j < n - reach[k]; ++j) {
                    points += 1;
                    above += run.Power[k * n + j] > r.PointThresholds[k] ? 1 : 0;
                }
                rows += 1;
                globalAbove += r.Global[k] > r.GlobalThresholds[k] ? 1 : 0;
            }
        }
        EXPECT_NEAR(above / points, 0.05, 0.008);
        EXPECT_GT(globalAbove / rows, 0.02);
        EXPECT_LT(globalAbove / rows, 0.08);
    }
}

// Padded, the transform is longer than the series, and its noise levels are those of the
// transform made: outside the cone the share of noise above the 95 % level is still 5 %.
TEST(Calibration, PaddedSeriesKeepTheirLevelsOutsideTheCone)
{
    const int n = 1000, series = 100;
    const std::vector<double> scales = LogScales(64, 2, 24);
    for (const TPadding padding : {pdZero, pdMirror}) {
        const T1WaveTransformer transformer(PaddedLength(n, padding));
        for (const TCalibrationCase& c : kCases) {
            SCOPED_TRACE(Name(c.Shape) + " alpha " + std::to_string(c.Alpha) + " padding " +
                         std::to_string(padding));
            const auto wave = MakeWave(c.Shape);
            const std::vector<int> reach = ConeReach(c.Shape, scales);
            TNormalSource source(23);
            double above = 0, points = 0;
            for (int i = 0; i < series; ++i) {
                const TNoiseRun run = RunOnNoise(transformer, *wave, scales, source, c.Alpha,
                                                 kEstimated, padding, n);
                for (std::size_t k = 0; k < scales.size(); ++k)
                    for (int j = reach[k]; j < n - reach[k]; ++j) {
                        points += 1;
                        above += run.Power[k * n + j] > run.Result.PointThresholds[k] ? 1 : 0;
                    }
            }
            EXPECT_NEAR(above / points, 0.05, 0.008);
        }
    }
}

TEST(Calibration, GlobalSpectrumVariesAsItsDegreesOfFreedomSay)
{
    // Over many series of known background, var(G) / mean(G)^2 = 2 / nu_eff at each row. G is
    // taken relative to the noise's own variance (1), not the variance each series happens
    // to have, which would add its own scatter.
    const int n = 1024, series = 400;
    const T1WaveTransformer transformer(n);
    const std::vector<double> scales = {2, 6, 20, 60};
    for (const TCalibrationCase& c : kCases) {
        SCOPED_TRACE(Name(c.Shape) + " alpha " + std::to_string(c.Alpha));
        const auto wave = MakeWave(c.Shape);
        TNormalSource source(23);
        std::vector<double> sum(scales.size()), squares(scales.size());
        std::vector<TNoiseLevels> levels;
        for (int i = 0; i < series; ++i) {
            const TNoiseRun run = RunOnNoise(transformer, *wave, scales, source, c.Alpha,
                                             c.Alpha);
            levels = run.Result.Levels;
            for (std::size_t k = 0; k < scales.size(); ++k) {
                const double global = run.Result.Global[k] * run.Result.Variance;
                sum[k] += global;
                squares[k] += global * global;
            }
        }
        for (std::size_t k = 0; k < scales.size(); ++k) {
            const double mean = sum[k] / series;
            const double variance = squares[k] / series - mean * mean;
            const double measured = variance / (mean * mean);
            const double predicted = 2 / levels[k].GlobalDof;
            // The relative sampling error of a variance from 400 values is about 7 %, more
            // for the skewed chi2 of few degrees of freedom.
            EXPECT_NEAR(measured / predicted, 1.0, 0.2) << "scale " << scales[k];
            EXPECT_NEAR(mean / levels[k].Background, 1.0, 0.1) << "scale " << scales[k];
        }
    }
}

} // namespace
