// The coherence of two series and its phase on pairs whose answer is known: a series with
// itself, with its negative, and with a delayed copy of itself.
#include "engine/scales.h"
#include "inference/coherence.h"
#include "inference/coherence_levels.h"
#include "inference/random_series.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

struct TPairRun {
    TCoherenceResult Result;
    std::vector<double> Coherence, Phase, CrossPower;
};

TPairRun RunPair(const TMorlet1D& wave, const std::vector<double>& scales,
             const std::vector<double>& x, const std::vector<double>& y)
{
    const T1WaveTransformer transformer(static_cast<int>(x.size()));
    TPairRun run;
    const std::size_t cells = scales.size() * x.size();
    run.Coherence.resize(cells);
    run.Phase.resize(cells);
    run.CrossPower.resize(cells);
    TCoherenceRequest request;
    request.Scales = &scales;
    run.Result = AnalyseCoherence(transformer, wave, x, y, request, run.Coherence.data(),
                                  run.Phase.data(), run.CrossPower.data());
    return run;
}

std::vector<double> RedNoise(std::uint64_t seed, double alpha, std::size_t n)
{
    TNormalSource source(seed);
    std::vector<double> v(n);
    FillAR1(source, alpha, v.data(), n);
    return v;
}

TEST(Coherence, OfASeriesWithItselfIsOneInPhaseAndWithItsNegativeInAntiPhase)
{
    const TMorlet1D wave(6, 1);
    const std::vector<double> scales = LogScales(64, 2, 30);
    const std::vector<double> x = RedNoise(5, 0.6, 600);
    std::vector<double> minus(x.size());
    for (std::size_t j = 0; j < x.size(); ++j)
        minus[j] = -3 * x[j];
    const TPairRun same = RunPair(wave, scales, x, x);
    const TPairRun opposite = RunPair(wave, scales, x, minus);
    const std::size_t n = x.size();
    for (std::size_t k = 0; k < scales.size(); ++k) {
        const std::size_t reach = MorletConeReach(wave, scales[k]);
        for (std::size_t j = reach; j + reach < n; ++j) {
            ASSERT_NEAR(same.Coherence[k * n + j], 1.0, 1e-12) << k << " " << j;
            ASSERT_EQ(same.Phase[k * n + j], 0.0);
            ASSERT_NEAR(opposite.Coherence[k * n + j], 1.0, 1e-12);
            ASSERT_NEAR(std::abs(opposite.Phase[k * n + j]), kPi, 1e-12);
        }
    }
    // The cross power of a series with itself is its power relative to white noise.
    EXPECT_NEAR(same.Result.CrossThresholds[0],
                same.Result.LevelsX[0].Background * 3.999 / 2, 1e-3);
}

TEST(Coherence, PhaseOfADelayedCopyIsTheDelayOverThePeriod)
{
    // y(t) = x(t - L): X leads Y, phase +2 pi L / P at the row of period P, away from the ends.
    struct TCase {
        double Period, Delay, K0;
    };
    const TCase cases[] = {{50, 10, 6}, {50, -5, 6}, {80, 30, 8}, {40, 4, 6}};
    const std::size_t n = 1200;
    for (const TCase& c : cases) {
        SCOPED_TRACE("period " + std::to_string(c.Period) + " delay " + std::to_string(c.Delay));
        const TMorlet1D wave(c.K0, 1);
        const double scale = c.Period * c.K0 / (2 * kPi); // the row whose period is P
        const std::vector<double> scales = {scale * 1.5, scale, scale / 1.5};
        TNormalSource noise(11);
        std::vector<double> x(n), y(n);
        for (std::size_t j = 0; j < n; ++j) {
            const double t = static_cast<double>(j);
            x[j] = std::sin(2 * kPi * t / c.Period) + 0.25 * noise.Normal();
            y[j] = std::sin(2 * kPi * (t - c.Delay) / c.Period) + 0.25 * noise.Normal();
        }
        const TPairRun run = RunPair(wave, scales, x, y);
        const double expected = 2 * kPi * c.Delay / c.Period;
        // Each point within the noise's scatter, their circular mean within a degree or two.
        const std::size_t reach = MorletConeReach(wave, scale);
        double re = 0, im = 0;
        for (std::size_t j = reach; j + reach < n; ++j) {
            const double phase = run.Phase[n + j];
            ASSERT_NEAR(std::remainder(phase - expected, 2 * kPi), 0.0, 10 * kPi / 180) << j;
            ASSERT_GT(run.Coherence[n + j], 0.9) << j;
            re += std::cos(phase);
            im += std::sin(phase);
        }
        EXPECT_NEAR(std::atan2(im, re), expected, 2 * kPi / 180);
    }
}

} // namespace
