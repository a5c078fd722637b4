// The ridge of a band: its period follows a chirp, its amplitude reads a sine's amplitude and
// its phase advances by a full turn per period, for both wavelets.
#include "tests/inference/band_runs.h"
#include "tests/inference/noise_runs.h"

#include "engine/scales.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kTwoPi = 6.283185307179586;

const TWaveletShape kShapes[] = {{wkMorlet, 0, 6, 1}, {wkGaussian, 1.25, 0, 0}};

TBandWanted RidgeOnly(double minPower = 0)
{
    TBandWanted ask;
    ask.Ridge = true;
    ask.RidgeMinPower = minPower;
    return ask;
}

TEST(Ridge, PeriodFollowsAChirpWithinOneGridStep)
{
    // Period from 10 to 40 samples, growing by the same factor every sample.
    const int n = 4096;
    const double first = 10, last = 40, growth = std::log(last / first);
    std::vector<double> chirp(n);
    const auto period = [&](double t) { return first * std::exp(growth * t / n); };
    for (int j = 0; j < n; ++j)
        chirp[j] = std::sin(kTwoPi * n / (first * growth) * (1 - std::exp(-growth * j / n)));
    for (const TWaveletShape& shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        const double unit = FourierPeriod(shape, 1);
        const TBandSetup setup(shape, LogScales(150, 1, 100), n);
        const double step = std::log(setup.Scales[0] / setup.Scales[1]);
        const TBandResult band = setup.Run(setup.Band(5, 80), chirp, RidgeOnly());
        const int margin = static_cast<int>(ConeOfInfluence(shape, 80 / unit));
        double worst = 0;
        for (int j = margin; j < n - margin; ++j) {
            const TRidgePoint& point = band.Ridge[j];
            ASSERT_GE(point.Row, 0);
            const double found = FourierPeriod(shape, setup.Scales[point.Row]);
            worst = std::max(worst, std::fabs(std::log(found / period(j))));
        }
        EXPECT_LE(worst, step);
    }
}

TEST(Ridge, AmplitudeStepsWithTheSineAndWeakPointsCanBeLeftOut)
{
    // Amplitude 1 in the first half, 3 in the second; away from the ends and the step the
    // ridge reads each within 10 %. A least power between the halves' leaves the first out.
    const int n = 4096;
    const double sinePeriod = 30;
    std::vector<double> x = Sine(n, sinePeriod, 1, 0.2);
    for (int j = n / 2; j < n; ++j)
        x[j] *= 3;
    for (const TWaveletShape& shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        const double unit = FourierPeriod(shape, 1);
        const TBandSetup setup(shape, LogScales(100, 1, 100), n);
        const std::vector<std::size_t> rows = setup.Band(10, 90);
        const TBandResult band = setup.Run(rows, x, RidgeOnly());
        const int margin = 3 * static_cast<int>(ConeOfInfluence(shape, 90 / unit));
        const auto inner = [&](int j) {
            return j >= margin && j < n - margin && std::abs(j - n / 2) >= margin;
        };
        for (int j = 0; j < n; ++j) {
            if (inner(j)) {
                EXPECT_NEAR(band.Ridge[j].Amplitude, j < n / 2 ? 1 : 3, j < n / 2 ? 0.1 : 0.3)
                    << "sample " << j;
            }
        }
        const double between =
            std::sqrt(band.Ridge[margin].Power * band.Ridge[n - margin].Power);
        const TBandResult strong = setup.Run(rows, x, RidgeOnly(between));
        for (int j = 0; j < n; ++j) {
            if (inner(j)) {
                EXPECT_EQ(strong.Ridge[j].Row >= 0, j >= n / 2) << "sample " << j;
            }
        }
    }
}

TEST(Ridge, PhaseAdvancesByAFullTurnPerPeriod)
{
    const int n = 2048;
    const double sinePeriod = 23.7;
    const std::vector<double> x = Sine(n, sinePeriod, 2, 1.0);
    for (const TWaveletShape& shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        const double unit = FourierPeriod(shape, 1);
        const TBandSetup setup(shape, LogScales(100, 1, 100), n);
        const TBandResult band = setup.Run(setup.Band(8, 70), x, RidgeOnly());
        const int margin = static_cast<int>(ConeOfInfluence(shape, 70 / unit));
        for (int j = margin; j + 1 < n - margin; ++j) {
            // The advance over one sample, unwrapped: a turn per period is 2 pi / period.
            double advance = band.Ridge[j + 1].Phase - band.Ridge[j].Phase;
            advance -= kTwoPi * std::nearbyint(advance / kTwoPi);
            EXPECT_NEAR(advance * sinePeriod / kTwoPi, 1, 0.01) << "sample " << j;
        }
    }
}

} // namespace
