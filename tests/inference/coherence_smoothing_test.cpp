// The pieces of coherence's smoothing and of the cross power's level: the time boxes against
// the Gaussian they stand for, the scale width against the rows' own correlation, the boxcar's
// windows, and the quantile of |z1 z2| against a simulation.
#include "engine/scales.h"
#include "engine/transformer1d.h"
#include "inference/cross_significance.h"
#include "inference/random_series.h"
#include "inference/scale_smoothing.h"
#include "inference/time_smoothing.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The response of the three passes to a unit impulse at the middle of a zero series.
std::vector<double> ImpulseResponse(const TExtendedBox& box, std::size_t n)
{
    const std::size_t margin = BoxReach(box);
    TLaneVector a(n + 2 * margin, TDoubleLanes{0, 0, 0, 0}), b = a;
    a[margin + n / 2] = TDoubleLanes{1, 1, 1, 1};
    TDoubleLanes* from = a.data() + margin;
    TDoubleLanes* to = b.data() + margin;
    for (int pass = 0; pass < kBoxPasses; ++pass) {
        BoxPass(from, n, box, to);
        std::swap(from, to);
    }
    std::vector<double> response(n);
    for (std::size_t j = 0; j < n; ++j)
        response[j] = from[j][0];
    return response;
}

TEST(CoherenceSmoothing, TimeBoxesHaveTheGaussiansVarianceAndShape)
{
    for (const double sigma : {0.5, 1.0, 2.7, 10.0, 33.3}) {
        SCOPED_TRACE("sigma " + std::to_string(sigma));
        const std::size_t n = 2 * static_cast<std::size_t>(12 * sigma) + 41;
        const std::vector<double> w = ImpulseResponse(BoxForGaussian(sigma), n);
        double sum = 0, variance = 0, peak = 0, worst = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const double t = static_cast<double>(j) - static_cast<double>(n / 2);
            ASSERT_GE(w[j], -1e-15); // no negative weight, only the running sums' rounding
            sum += w[j];
            variance += w[j] * t * t;
            peak = std::max(peak, w[j]);
        }
        EXPECT_NEAR(sum, 1.0, 1e-12);
        EXPECT_NEAR(variance, sigma * sigma, 1e-9 * sigma * sigma);
        for (std::size_t j = 0; j < n && sigma >= 2; ++j) {
            const double t = static_cast<double>(j) - static_cast<double>(n / 2);
            const double gauss = std::exp(-t * t / (2 * sigma * sigma)) /
                                 (sigma * std::sqrt(2 * std::acos(-1.0)));
            worst = std::max(worst, std::abs(w[j] - gauss));
        }
        EXPECT_LT(worst, 0.07 * peak);
    }
}

// int rho(u)^2 du from the correlation of rows on an FFT grid: rho between the rows of scales
// s and s 2^u is sum_k Psi(s w_k) Psi(s 2^u w_k) over the norms of the two rows.
double WidthOnTheGrid(double k0, double sigma)
{
    const int m = 4096;
    const T1WaveTransformer transformer(m);
    const TMorlet1D wave(k0, sigma);
    const double s = 30, du = 1.0 / 32;
    std::vector<double> a(m), b(m);
    wave.RealSpectra(transformer.Omega().data(), m, s, a.data());
    double width = 0;
    for (double u = -6; u <= 6; u += du) {
        wave.RealSpectra(transformer.Omega().data(), m, s * std::exp2(u), b.data());
        double ab = 0, aa = 0, bb = 0;
        for (int k = 0; k < m; ++k) {
            ab += a[k] * b[k];
            aa += a[k] * a[k];
            bb += b[k] * b[k];
        }
        width += ab * ab / (aa * bb) * du;
    }
    return width;
}

TEST(CoherenceSmoothing, ScaleWidthIsTheEquivalentWidthOfTheRowsCorrelation)
{
    EXPECT_NEAR(ScaleDecorrelationWidth(6, 1), 0.6, 0.01);
    for (const auto& [k0, sigma] : {std::pair{6.0, 1.0}, {3.0, 1.5}, {10.0, 1.0}, {4.0, 0.7}}) {
        SCOPED_TRACE("K0 " + std::to_string(k0) + " Sigma " + std::to_string(sigma));
        EXPECT_NEAR(ScaleDecorrelationWidth(k0, sigma), WidthOnTheGrid(k0, sigma), 0.005);
    }
}

TEST(CoherenceSmoothing, ScaleBoxCoversTheWidthAroundEachRow)
{
    // Log2 steps of 0.1, width 0.6: rows k - 3 .. k + 3, the two ends half in.
    std::vector<double> scales;
    for (int i = 40; i >= 0; --i)
        scales.push_back(std::exp2(0.1 * i)); // descending, as the grids run
    const TScaleBox box = MakeScaleBox(scales, 0.6);
    EXPECT_EQ(box.Order.front(), 40u);
    EXPECT_EQ(box.Order.back(), 0u);
    const TScaleBox::TWindow& middle = box.Windows[20];
    EXPECT_EQ(middle.First, 17u);
    EXPECT_EQ(middle.Last, 23u);
    EXPECT_NEAR(middle.FirstWeight, 0.05, 1e-12);
    EXPECT_NEAR(middle.LastWeight, 0.05, 1e-12);
    EXPECT_NEAR(box.Cell[20], 0.1, 1e-12);
    // At the grid's end the window is cut: the smallest scale reaches 3 rows up only.
    EXPECT_EQ(box.Windows[0].First, 0u);
    EXPECT_EQ(box.Windows[0].Last, 3u);
    EXPECT_GE(box.Span, 7u);
    // Rows of one scale each stand alone; scales must be positive.
    const TScaleBox flat = MakeScaleBox({5, 5, 5}, 0.6);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(flat.Windows[k].First, k);
        EXPECT_EQ(flat.Windows[k].Last, k);
    }
    EXPECT_THROW(MakeScaleBox({4, 0, 2}, 0.6), std::invalid_argument);
}

TEST(CrossSignificance, QuantileOfTheModulusProductMatchesItsDistribution)
{
    EXPECT_NEAR(CrossModulusQuantile(0.95), 3.999, 5e-4);
    EXPECT_NEAR(CrossPowerThreshold(2, 8, 0.95), 4 * 3.999 / 2, 2e-3);
    // Simulated |z1 z2|: the share below each quantile is its probability.
    TNormalSource source(3);
    const int draws = 200000;
    std::vector<double> products(draws);
    for (double& p : products) {
        const double a = std::hypot(source.Normal(), source.Normal());
        p = a * std::hypot(source.Normal(), source.Normal());
    }
    for (const double level : {0.5, 0.9, 0.99}) {
        const double q = CrossModulusQuantile(level);
        const double below =
            static_cast<double>(std::count_if(products.begin(), products.end(),
                                              [q](double p) { return p <= q; })) / draws;
        EXPECT_NEAR(below, level, 4 * std::sqrt(level * (1 - level) / draws)) << level;
    }
    EXPECT_THROW(CrossModulusQuantile(1.0), std::invalid_argument);
}

} // namespace
