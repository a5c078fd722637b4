// The power analysis' files of the batch tool: the power, the transform in the data's units
// and the per-row spectra, as a script reads them back.
#include "engine/scales.h"
#include "tests/cli/cli_run.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kSamples = 256, kSteps = 30;

class CliPower : public CliRun {
protected:
    // Two series far from [0, 1], so that the data's units show: a sine of 25 over 32 samples
    // on 40, and a faster one of 2 on -7 with a slow drift.
    std::string WriteSeries()
    {
        std::ofstream out(Path("series.txt"));
        out.precision(17);
        out << "N\tbig\tsmall\n";
        for (int j = 0; j < kSamples; ++j) {
            const double big = 40 + 25 * std::sin(kTwoPi * j / 32) + 3 * std::cos(j * 1.3);
            const double small = -7 + 2 * std::cos(kTwoPi * j / 9) + 0.01 * j;
            out << j << '\t' << big << '\t' << small << '\n';
            Values[0].push_back(big);
            Values[1].push_back(small);
        }
        return Path("series.txt");
    }
    double Variance(int k) const
    {
        double mean = 0, variance = 0;
        for (const double v : Values[k])
            mean += v / kSamples;
        for (const double v : Values[k])
            variance += (v - mean) * (v - mean) / (kSamples - 1);
        return variance;
    }
    std::vector<double> Values[2];
};

// |W|^2 of the complex file is the power times the variance of the series as read, point by
// point, for both wavelets; each file has its dtype, shape and scale vector.
TEST_F(CliPower, ComplexCoefsAgreeWithThePowerInTheDataUnits)
{
    const std::string input = WriteSeries();
    const std::vector<double> grid = ScaleGrid(ssLogarithmic, 100, 1, kSteps);
    for (const char* wavelet : {"morlet", "gauss"}) {
        SCOPED_TRACE(wavelet);
        const TOutcome run = Run("1d '" + input + "' -o '" + Path("p.png") + "' --steps 30" +
                                 " --wavelet " + wavelet + " --power '" + Path("p.npy") +
                                 "' --complex-coefs '" + Path("w.npy") + "'");
        ASSERT_EQ(run.Status, 0) << run.Stderr;
        std::string header;
        const std::vector<double> power = ReadNpy(Path("p.npy"), header);
        EXPECT_NE(header.find("'descr': '<f8'"), std::string::npos) << header;
        EXPECT_NE(header.find("'shape': (2, 30, 256)"), std::string::npos) << header;
        const std::vector<double> pairs = ReadNpy(Path("w.npy"), header);
        EXPECT_NE(header.find("'descr': '<c16'"), std::string::npos) << header;
        EXPECT_NE(header.find("'shape': (2, 30, 256)"), std::string::npos) << header;
        ASSERT_EQ(power.size(), 2u * kSteps * kSamples);
        ASSERT_EQ(pairs.size(), 2 * power.size());
        for (std::size_t i = 0; i < power.size(); ++i) {
            const double wanted = power[i] * Variance(static_cast<int>(i / (kSteps * kSamples)));
            const double re = pairs[2 * i], im = pairs[2 * i + 1];
            ASSERT_NEAR(re * re + im * im, wanted, 1e-9 * (1 + wanted)) << "point " << i;
        }
        for (const char* name : {"p.scales.npy", "w.scales.npy"})
            EXPECT_EQ(ReadNpy(Path(name), header), grid) << name;
    }
}

// One line per series and row under the exact header; the numbers read back as written: the
// scales are the grid's, the global spectrum is the time mean of the power file's rows, and
// the point's threshold is the background times Morlet's chi2_2 quantile over 2, -ln(1 - L).
TEST_F(CliPower, SpectraListEverySeriesAndRow)
{
    const std::string input = WriteSeries();
    const TOutcome run = Run("1d '" + input + "' -o '" + Path("p.png") + "' --steps 30" +
                             " --wavelet morlet --ar1 0.4 --level 99 --power '" + Path("p.npy") +
                             "' --spectra '" + Path("s.csv") + "'");
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    const auto csv = ReadCsv(Path("s.csv"));
    ASSERT_EQ(csv.size(), 1u + 2 * kSteps);
    EXPECT_EQ(csv[0], (std::vector<std::string>{
                          "series", "row", "scale", "period_samples", "period_label", "ar1",
                          "background", "threshold", "global_power", "global_threshold",
                          "global_dof"}));
    std::string header;
    const std::vector<double> power = ReadNpy(Path("p.npy"), header);
    const std::vector<double> grid = ScaleGrid(ssLogarithmic, 100, 1, kSteps);
    for (int k = 0; k < 2; ++k)
        for (int row = 0; row < kSteps; ++row) {
            const auto& f = csv[1 + k * kSteps + row];
            ASSERT_EQ(f.size(), 11u);
            EXPECT_EQ(f[0], std::to_string(k));
            EXPECT_EQ(f[1], std::to_string(row));
            EXPECT_EQ(Parsed(f[2]), grid[row]);
            EXPECT_EQ(Parsed(f[3]), Parsed(f[4])); // labels step by 1
            EXPECT_EQ(Parsed(f[5]), 0.4);
            const double background = Parsed(f[6]);
            EXPECT_GT(background, 0.0);
            EXPECT_NEAR(Parsed(f[7]) / background, std::log(100.0), 1e-9);
            double mean = 0;
            for (int j = 0; j < kSamples; ++j)
                mean += power[(k * kSteps + row) * kSamples + j] / kSamples;
            EXPECT_NEAR(Parsed(f[8]), mean, 1e-12 * (1 + mean)) << k << ", " << row;
            // A time mean has more degrees of freedom than a point, so a lower level.
            EXPECT_GT(Parsed(f[9]), background);
            EXPECT_LT(Parsed(f[9]), Parsed(f[7]));
            EXPECT_GE(Parsed(f[10]), 2.0);
        }
}

} // namespace
