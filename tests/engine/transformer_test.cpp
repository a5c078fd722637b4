/*
 * Compares the FFT-based one-dimensional wavelet transform with a direct evaluation from the test
 * oracle, and checks known properties of its rows. WaveletTransform1D fills coefs with one row of
 * n values per scale, with row k starting at k * n. Its scales come from the first and last scale,
 * the step count and the spacing, as LinearScales and QuadraticScales reproduce here. The cases
 * cover the L1 and L2 weightings, the phase form, shared versus row-by-row work, scale zero and
 * negative scales, constant and single-sample series, and where a sine peaks.
 */
#include "tests/engine/dft_oracle.h"
#include "engine/scales.h"
#include "engine/transform_rows.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Uniform values in [0, 1) from a fixed seed, so each run sees the same series.
std::vector<double> RandomSeries(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    std::vector<double> v(static_cast<std::size_t>(n));
    for (double& x : v)
        x = dist(gen);
    return v;
}

double WrappedDifference(double a, double b)
{
    // fmod keeps the sign of a - b and leaves a value in (-2 pi, 2 pi), which the two tests below
    // fold into [-pi, pi]. Example: 3.1 and -3.1 differ by 6.2, which becomes 6.2 - 2 pi = -0.083.
    double d = std::fmod(a - b, 2 * kPi);
    if (d > kPi)
        d -= 2 * kPi;
    if (d < -kPi)
        d += 2 * kPi;
    return d;
}

struct WaveletChoice {
    const char* name;
    // Held by shared_ptr so one array can hold both wavelet types through their common base.
    std::shared_ptr<TWave1D> wave;
};

// Every length, both wavelets, every output form: the FFT path must agree with the direct
// evaluation. This catches bin order, sign, conjugation and scale-weighting faults.
TEST(WaveletTransform1D, AgreesWithDirectEvaluation)
{
    const WaveletChoice wavelets[] = {{"morlet", std::make_shared<TMorlet1D>(6, 1)},
                                      {"dog", std::make_shared<TSDog1D>(1.25)}};
    const int steps = 4;
    for (int n : {1, 2, 7, 8, 30}) {
        const std::vector<double> series = RandomSeries(n, 17u + n);
        const T1WaveTransformer transformer(n);
        for (const WaveletChoice& w : wavelets)
            for (int form = 0; form < 3; ++form) {
                const bool phase = form == 2;
                const bool l1 = form == 0;
                std::vector<double> coefs;
                WaveletTransform1D(transformer, steps, *w.wave, 8, 1, series, l1, ssLinear,
                                   phase, coefs);
                ASSERT_EQ(coefs.size(), static_cast<std::size_t>(steps * n));
                // The same grid the transform uses for 8 down to 1 in four steps, so row k can be
                // checked against the oracle at grid[k].
                const std::vector<double> grid = LinearScales(8, 1, steps);
                for (int k = 0; k < steps; ++k) {
                    const auto ref = OracleFilter(series, *w.wave, grid[k]);
                    for (int j = 0; j < n; ++j) {
                        const double got = coefs[k * n + j];
                        const double re = static_cast<double>(ref[j].re);
                        const double im = static_cast<double>(ref[j].im);
                        const double magnitude = std::hypot(re, im);
                        if (phase && PhaseIsFlat(*w.wave)) {
                            // A real transform has no phase: flat, not the noise's angle.
                            EXPECT_EQ(got, 0.0) << w.name << " n=" << n;
                        } else if (phase) {
                            // The threshold grows with n, as the rounding noise of an n-point sum
                            // does.
                            if (magnitude < 1e-6 * n)
                                continue; // the phase of rounding noise means nothing
                            EXPECT_NEAR(WrappedDifference(got, std::atan2(im, re)), 0, 1e-9)
                                << w.name << " n=" << n << " row " << k << " sample " << j;
                        } else {
                            // The L1 form expects the oracle's real part as it is; the L2 form
                            // expects it multiplied by the row's scale.
                            const double want = l1 ? re : re * grid[k];
                            // The tolerance is relative for values above 1 and an absolute 1e-9
                            // below that.
                            EXPECT_NEAR(got, want, 1e-9 * std::fmax(1.0, std::fabs(want)))
                                << w.name << " form " << form << " n=" << n << " row " << k
                                << " sample " << j;
                        }
                    }
                }
            }
    }
}

// Rows are shared between threads and start from one forward transform of the series: the
// matrix must still be, bit for bit, what a row-by-row transform gives.
TEST(WaveletTransform1D, SharedWorkGivesTheRowByRowResult)
{
    const int n = 1000, steps = 37;
    const std::vector<double> series = RandomSeries(n, 11);
    const T1WaveTransformer transformer(n);
    const TSDog1D wave(1.25);
    std::vector<double> coefs;
    // L2 weighting over 37 quadratically spaced scales from 300 down to 2.
    WaveletTransform1D(transformer, steps, wave, 300, 2, series, false, ssQuadratic, false,
                       coefs);
    const std::vector<double> grid = QuadraticScales(300, 2, steps);
    // One buffer is reused for every row, while each TransformRow call starts again from the
    // series.
    ComplexBuffer buf = transformer.NewBuffer();
    std::vector<double> row(n);
    for (int k = 0; k < steps; ++k) {
        TransformRow(transformer, wave, series.data(), n, grid[k], false, false, buf.get(),
                     row.data());
        for (int j = 0; j < n; ++j)
            ASSERT_EQ(coefs[k * n + j], row[j]) << "row " << k << " sample " << j;
    }
}

TEST(WaveletTransform1D, RowZeroIsTheLargestScale)
{
    const int n = 16;
    const T1WaveTransformer transformer(n);
    const TMorlet1D wave(6, 1);
    const std::vector<double> series = RandomSeries(n, 3);
    std::vector<double> coefs;
    // A logarithmic grid of 100 scales from 100 down to 1.
    WaveletTransform1D(transformer, 100, wave, 100, 1, series, false, ssLogarithmic, false,
                       coefs);
    std::vector<double> first, last;
    // Two-step linear grids from a scale to itself give rows at exactly 100 and exactly 1, to
    // compare with the two ends of the log grid.
    WaveletTransform1D(transformer, 2, wave, 100, 100, series, false, ssLinear, false, first);
    WaveletTransform1D(transformer, 2, wave, 1, 1, series, false, ssLinear, false, last);
    for (int j = 0; j < n; ++j) {
        EXPECT_DOUBLE_EQ(coefs[j], first[j]);
        // The last log scale may miss 1 by rounding, so only a near match is required.
        EXPECT_NEAR(coefs[99 * n + j], last[j], 1e-12);
    }
}

TEST(WaveletTransform1D, ScaleZeroAndNegativeScales)
{
    const int n = 9;
    const std::vector<double> series = RandomSeries(n, 5);
    const T1WaveTransformer transformer(n);
    const TSDog1D dog(1.25);
    const TMorlet1D morlet(6, 1);
    std::vector<double> rows, positive;
    // Linear grid 0, -1, -2.
    WaveletTransform1D(transformer, 3, dog, 0, -2, series, true, ssLinear, false, rows);
    // Both rows are at scale 1 and serve as the reference for scale -1.
    WaveletTransform1D(transformer, 2, dog, 1, 1, series, true, ssLinear, false, positive);
    for (int j = 0; j < n; ++j) {
        EXPECT_NEAR(rows[j], 0, 1e-15) << "dog at scale 0";
        EXPECT_NEAR(rows[n + j], positive[j], 1e-12) << "dog is even in the scale";
    }
    // With L2 weighting, the row at scale -1 is the L1 row at scale 1 multiplied by -1.
    WaveletTransform1D(transformer, 3, dog, 0, -2, series, false, ssLinear, false, rows);
    for (int j = 0; j < n; ++j)
        EXPECT_NEAR(rows[n + j], -positive[j], 1e-12) << "L2 weighting flips the sign";

    WaveletTransform1D(transformer, 3, morlet, 0, -2, series, true, ssLinear, false, rows);
    for (int j = 0; j < n; ++j)
        EXPECT_NEAR(rows[j], series[j] * n * std::exp(-18.0), 1e-18) << "morlet at scale 0";
    WaveletTransform1D(transformer, 3, morlet, 0, -2, series, false, ssLinear, false, rows);
    // As the L2 form is the L1 row times the scale, scale 0 must give exactly zero.
    for (int j = 0; j < n; ++j)
        EXPECT_EQ(rows[j], 0.0) << "L2 at scale 0";
}

TEST(WaveletTransform1D, ConstantSeriesVanishesUnderTheDifferenceOfGaussians)
{
    // A constant has only a zero-frequency component, which the test expects the difference of
    // Gaussians to cancel at each of the 30 scales.
    const std::vector<double> series(64, 0.75);
    const T1WaveTransformer transformer(64);
    std::vector<double> coefs;
    WaveletTransform1D(transformer, 30, TSDog1D(1.25), 100, 1, series, true, ssLogarithmic,
                       false, coefs);
    for (double c : coefs)
        EXPECT_NEAR(c, 0, 1e-12);
}

TEST(WaveletTransform1D, SingleSampleRowsAreTheValueTimesTheSpectrumAtZero)
{
    const T1WaveTransformer transformer(1);
    std::vector<double> coefs;
    // With one sample, every row must be 0.5 * exp(-18), whatever its scale.
    WaveletTransform1D(transformer, 30, TMorlet1D(6, 1), 100, 1, {0.5}, true, ssLogarithmic,
                       false, coefs);
    for (double c : coefs)
        EXPECT_DOUBLE_EQ(c, 0.5 * std::exp(-18.0));
}

// A sine of period P has its energy at the scale where the Morlet peak K0 / s meets the
// sine's angular frequency 2 pi / P.
TEST(WaveletTransform1D, SineEnergyPeaksAtTheMatchingScale)
{
    const int n = 1024;
    const int steps = 60;
    const TMorlet1D wave(6, 1);
    const T1WaveTransformer transformer(n);
    for (double period : {10.0, 20.0, 45.0}) {
        std::vector<double> series(n);
        for (int j = 0; j < n; ++j)
            series[j] = std::sin(2 * kPi * j / period);
        std::vector<double> coefs;
        WaveletTransform1D(transformer, steps, wave, 60, 1, series, true, ssLinear, false,
                           coefs);
        // The grid holds 60 scales between 60 and 1. For period 10 the expected scale is 6 * 10 /
        // (2 pi) = 9.55, and the row whose scale lies nearest to it must carry the most energy.
        const std::vector<double> grid = LinearScales(60, 1, steps);
        int best = 0;
        double bestEnergy = -1;
        for (int k = 0; k < steps; ++k) {
            double energy = 0;
            for (int j = 0; j < n; ++j)
                energy += coefs[k * n + j] * coefs[k * n + j];
            // The strict comparison keeps the first row of a tie.
            if (energy > bestEnergy) {
                bestEnergy = energy;
                best = k;
            }
        }
        // The scale at which 6 / s equals 2 pi / P, with 6 being the Morlet's first argument.
        const double expected = 6 * period / (2 * kPi);
        int nearest = 0;
        for (int k = 0; k < steps; ++k)
            if (std::fabs(grid[k] - expected) < std::fabs(grid[nearest] - expected))
                nearest = k;
        EXPECT_EQ(best, nearest) << "period " << period << ": peak at scale " << grid[best]
                                 << ", expected near " << expected;
    }
}

} // namespace
