// The power's logarithms taken piece by piece: every value seen once before its logarithm,
// each row's statistics those of its finite logarithms, a zero power left out, and the
// power's own mean as the global spectrum takes it.
#include "spectrogram/common_scale.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

TEST(PowerToLog2, PiecesSeeThePowerAndRowsKeepTheirFiniteStatistics)
{
    const std::size_t rows = 3, cols = 4500;
    std::mt19937_64 random(4);
    std::uniform_real_distribution<double> power(0.01, 40);
    std::vector<double> values(rows * cols);
    for (double& x : values)
        x = power(random);
    for (std::size_t j : {0, 63, 2048, 4499})
        values[cols + j] = 0; // row 1: points without power
    const std::vector<double> before = values;
    std::vector<TBlockStats> stats(rows);
    std::vector<int> seen(values.size(), 0);
    PowerToLog2({values.data(), rows, cols, &stats},
                [&](std::size_t k, std::size_t begin, const double* p, std::size_t count) {
                    EXPECT_EQ(begin % 64, 0u);
                    for (std::size_t j = 0; j < count; ++j) {
                        EXPECT_EQ(p[j], before[k * cols + begin + j]);
                        ++seen[k * cols + begin + j];
                    }
                });
    for (int n : seen)
        ASSERT_EQ(n, 1);
    for (std::size_t k = 0; k < rows; ++k) {
        SCOPED_TRACE(k);
        std::vector<double> finite;
        for (std::size_t j = 0; j < cols; ++j) {
            const double p = before[k * cols + j], got = values[k * cols + j];
            if (p == 0) {
                EXPECT_EQ(got, -std::numeric_limits<double>::infinity());
                continue;
            }
            EXPECT_NEAR(got, std::log2(p), 1e-14 * std::fabs(std::log2(p)) + 1e-15);
            finite.push_back(got);
        }
        const TBlockStats expected = BlockStatsOf(finite.data(), finite.size(), true);
        EXPECT_EQ(stats[k].Count, finite.size());
        EXPECT_EQ(stats[k].Min, expected.Min);
        EXPECT_EQ(stats[k].Max, expected.Max);
        EXPECT_NEAR(stats[k].Mean, expected.Mean, 1e-12 * std::fabs(expected.Mean));
        EXPECT_NEAR(stats[k].M2, expected.M2, 1e-10 * expected.M2);
        // A finite row's figures are the vector statistics' own bits.
        if (k != 1) {
            EXPECT_EQ(stats[k].Mean, expected.Mean);
        }
    }
}

// A row logged where it is made hands back the power's own figures too: the global spectrum's
// mean has BlockStatsOf's bits.
TEST(PowerToLog2, RowHandsBackThePowersExtremesAndMean)
{
    for (std::size_t cols : {5, 2048, 4163}) {
        std::mt19937_64 random(cols);
        std::exponential_distribution<double> power(0.5);
        std::vector<double> row(cols);
        for (double& x : row)
            x = power(random);
        const TBlockStats expected = BlockStatsOf(row.data(), cols, true);
        TBlockStats got;
        PowerRowToLog2(0, row.data(), cols, {}, &got);
        EXPECT_EQ(got.Count, cols);
        EXPECT_EQ(got.Min, expected.Min);
        EXPECT_EQ(got.Max, expected.Max);
        EXPECT_EQ(got.Mean, expected.Mean) << cols;
    }
}

} // namespace
