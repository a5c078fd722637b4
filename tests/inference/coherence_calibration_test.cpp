// Coherence's levels judged by calibration: on pairs of independent AR(1) series of known
// coefficients, the share of samples outside the cone above the 95 % Monte Carlo level of
// coherence is 5 %, and that above the cross power's threshold too; the Monte Carlo levels are
// those of their seed, and other seeds differ only by their sampling error.
#include "engine/padding.h"
#include "engine/scales.h"
#include "inference/coherence.h"
#include "inference/coherence_levels.h"
#include "inference/random_series.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr std::size_t kSamples = 512;
constexpr double kAlphaX = 0.3, kAlphaY = 0.75;

const std::vector<double>& Scales()
{
    static const std::vector<double> scales = LogScales(60, 2, 24);
    return scales;
}

std::vector<double> Levels(const T1WaveTransformer& transformer, const TMorlet1D& wave,
                           std::uint64_t seed, std::size_t pairs, bool decimate = true,
                           TPadding padding = pdNone)
{
    TMonteCarloRequest request;
    request.Padding = padding;
    request.AlphaX = kAlphaX;
    request.AlphaY = kAlphaY;
    request.Pairs = pairs;
    request.Seed = seed;
    request.Decimate = decimate;
    return CoherenceLevels(transformer, wave, Scales(), kSamples, request);
}

TEST(CoherenceCalibration, FivePercentOfNoisePairsLieAboveTheLevels)
{
    struct TCase {
        double K0, Sigma;
        TPadding Padding;
    };
    for (const TCase& c : {TCase{6, 1, pdNone}, TCase{8, 1.3, pdNone}, TCase{6, 1, pdZero}}) {
        const auto [k0, sigma, padding] = c;
        SCOPED_TRACE("K0 " + std::to_string(k0) + " Sigma " + std::to_string(sigma) +
                     " padding " + std::to_string(padding));
        const T1WaveTransformer transformer(PaddedLength(kSamples, padding));
        const TMorlet1D wave(k0, sigma);
        const std::vector<double> levels = Levels(transformer, wave, 1, 400, true, padding);
        const std::size_t rows = Scales().size();
        TNormalSource source(99);
        std::vector<double> x(kSamples), y(kSamples), coherence(rows * kSamples),
            cross(rows * kSamples);
        double points = 0, aboveLevel = 0, aboveThreshold = 0;
        for (int pair = 0; pair < 200; ++pair) {
            FillAR1(source, kAlphaX, x.data(), kSamples);
            FillAR1(source, kAlphaY, y.data(), kSamples);
            TCoherenceRequest request;
            request.Scales = &Scales();
            request.AlphaX = kAlphaX;
            request.AlphaY = kAlphaY;
            request.Padding = padding;
            const TCoherenceResult r = AnalyseCoherence(transformer, wave, x, y, request,
                                                        coherence.data(), nullptr, cross.data());
            for (std::size_t k = 0; k < rows; ++k) {
                // The cross power's variance is that of the series as they came out, while
                // the threshold assumes unit-variance noise: compare in the noise's units.
                const double units = std::sqrt(r.VarianceX * r.VarianceY);
                const std::size_t reach = MorletConeReach(wave, Scales()[k]);
                for (std::size_t j = reach; j + reach < kSamples; ++j) {
                    points += 1;
                    aboveLevel += coherence[k * kSamples + j] > levels[k];
                    aboveThreshold += cross[k * kSamples + j] * units > r.CrossThresholds[k];
                }
            }
        }
        EXPECT_NEAR(aboveLevel / points, 0.05, 0.015);
        EXPECT_NEAR(aboveThreshold / points, 0.05, 0.01);
    }
}

TEST(CoherenceCalibration, LevelsFollowTheirSeed)
{
    const T1WaveTransformer transformer(kSamples);
    const TMorlet1D wave(6, 1);
    const std::size_t pairs = 150;
    EXPECT_EQ(Levels(transformer, wave, 7, pairs), Levels(transformer, wave, 7, pairs));
    // The spread of the levels over several seeds is their Monte Carlo error; two seeds'
    // levels differ by a few of it, never by more, and not by nothing. The same pairs made
    // at every sample, the large scales too, differ from them by less.
    std::vector<std::vector<double>> runs;
    for (std::uint64_t seed = 10; seed < 16; ++seed)
        runs.push_back(Levels(transformer, wave, seed, pairs));
    const std::vector<double> everySample = Levels(transformer, wave, 10, pairs, false);
    const std::size_t rows = Scales().size();
    bool anyDifference = false;
    for (std::size_t k = 0; k < rows; ++k) {
        double mean = 0, squares = 0;
        for (const auto& run : runs)
            mean += run[k] / static_cast<double>(runs.size());
        for (const auto& run : runs)
            squares += (run[k] - mean) * (run[k] - mean);
        const double spread = std::sqrt(squares / static_cast<double>(runs.size() - 1));
        SCOPED_TRACE("scale " + std::to_string(Scales()[k]));
        EXPECT_LT(spread, 0.03);
        EXPECT_LT(std::abs(runs[0][k] - runs[1][k]), 5 * spread);
        EXPECT_LT(std::abs(runs[0][k] - everySample[k]), 2 * spread);
        anyDifference = anyDifference || runs[0][k] != runs[1][k];
    }
    EXPECT_TRUE(anyDifference);
}

} // namespace
