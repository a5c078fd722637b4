// The AR(1) background: the generator's fixed algorithm, the spectrum's normalisation and the
// estimator of the coefficient on short generated series.
#include "inference/ar1.h"
#include "inference/random_series.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

TEST(NormalSource, TheSameSeedGivesTheSameValuesOnEveryPlatform)
{
    // xoshiro256** seeded by splitmix64 is integer arithmetic, and 53 of its bits make a
    // uniform value exactly: these are its first draws for seed 42 wherever it runs.
    TNormalSource source(42);
    EXPECT_EQ(source.Uniform(), 0x1.5780b2e0c2ecp-4);
    EXPECT_EQ(source.Uniform(), 0x1.84136619b444ep-2);
    EXPECT_EQ(source.Uniform(), 0x1.5c2ea66473c93p-1);
    // The polar method on them (its log and square root within rounding of the C library).
    TNormalSource normals(42);
    EXPECT_NEAR(normals.Normal(), -0.72621913824478568, 1e-14);
    EXPECT_NEAR(normals.Normal(), -0.21119691823195985, 1e-14);
    TNormalSource other(43);
    EXPECT_NE(other.Uniform(), 0x1.5780b2e0c2ecp-4);
}

TEST(NormalSource, DrawsAreStandardNormal)
{
    TNormalSource source(7);
    const int n = 200000;
    double sum = 0, squares = 0, beyond2 = 0;
    for (int i = 0; i < n; ++i) {
        const double x = source.Normal();
        sum += x;
        squares += x * x;
        beyond2 += std::abs(x) > 1.959964 ? 1 : 0;
    }
    EXPECT_NEAR(sum / n, 0.0, 0.01);
    EXPECT_NEAR(squares / n, 1.0, 0.01);
    EXPECT_NEAR(beyond2 / n, 0.05, 0.002);
}

TEST(AR1, SpectrumIsThatOfUnitVarianceNoise)
{
    for (const double alpha : {0.0, 0.3, 0.9, -0.5}) {
        // The mean over a fine frequency grid is the variance, 1.
        const int bins = 100000;
        double mean = 0;
        for (int k = 0; k < bins; ++k)
            mean += AR1Spectrum(alpha, -kPi + 2 * kPi * (k + 0.5) / bins);
        EXPECT_NEAR(mean / bins, 1.0, 1e-6) << alpha;
    }
    EXPECT_DOUBLE_EQ(AR1Spectrum(0.0, 1.3), 1.0);
    EXPECT_DOUBLE_EQ(AR1Spectrum(0.5, 0.0), 3.0); // (1 + a) / (1 - a)
}

TEST(AR1, EstimateOfShortSeriesIsUnbiased)
{
    // 2000 series of 100 samples each: the mean estimate lies within 0.01 of the truth, where
    // the plain lag-1 autocorrelation falls short by (1 + 4 alpha) / n (0.022 to 0.046).
    TNormalSource source(11);
    const int n = 100, count = 2000;
    std::vector<double> x(n);
    for (const double alpha : {0.3, 0.6, 0.9}) {
        double sum = 0;
        for (int i = 0; i < count; ++i) {
            FillAR1(source, alpha, x.data(), n);
            sum += EstimateAR1(x.data(), n);
        }
        EXPECT_NEAR(sum / count, alpha, 0.01) << alpha;
    }
}

TEST(AR1, EstimateOfAConstantOrNoiselessSeries)
{
    const std::vector<double> constant(10, 3.5);
    EXPECT_EQ(EstimateAR1(constant.data(), constant.size()), 0.0);
    std::vector<double> ramp(50);
    for (int t = 0; t < 50; ++t)
        ramp[t] = t;
    EXPECT_EQ(EstimateAR1(ramp.data(), ramp.size()), 0.99); // kept inside the allowed range
    EXPECT_THROW(EstimateAR1(ramp.data(), 3), std::invalid_argument);
}

} // namespace
