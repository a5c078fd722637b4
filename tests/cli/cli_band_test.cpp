// The band files of the batch tool: each series' band in the data's units, periods in the
// period ruler's units, and bands the grid cannot give refused before the work.
#include "tests/cli/cli_run.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kSamples = 1024;

class CliBand : public CliRun {
protected:
    // Labels stepping by 0.5; "wave": 3 sin over 64 samples (32 label units) plus sin over 8
    // samples, with a mean of 10; "flat": a constant.
    std::string WriteWaves() const
    {
        std::ofstream out(Path("waves.txt"));
        out.precision(17);
        out << "T\twave\tflat\n";
        for (int j = 0; j < kSamples; ++j)
            out << 0.5 * j << '\t' << Long(j) + std::sin(kTwoPi * j / 8) + 10 << "\t5\n";
        return Path("waves.txt");
    }
    static double Long(int j) { return 3 * std::sin(kTwoPi * j / 64); }
};

TEST_F(CliBand, FilesHoldEachSeriesBandInTheDataUnits)
{
    const std::string common = "1d '" + WriteWaves() + "' -o '" + Path("p.png") +
                               "' --locale en_US --wavelet morlet --steps 80 --min-scale 2";
    const TOutcome run = Run(common + " --band 16:64 --band-power '" + Path("bp.csv") +
                             "' --reconstruct '" + Path("r.csv") + "' --ridge '" +
                             Path("rg.csv") + "'");
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    EXPECT_NE(run.Stderr.find("tulvo1d-cli: reconstruction level "), std::string::npos)
        << run.Stderr;
    const auto power = ReadCsv(Path("bp.csv"));
    const auto rec = ReadCsv(Path("r.csv"));
    const auto ridge = ReadCsv(Path("rg.csv"));
    EXPECT_EQ(power[0], (std::vector<std::string>{"series", "sample", "label", "band_variance",
                                                  "band_threshold"}));
    EXPECT_EQ(rec[0], (std::vector<std::string>{"series", "sample", "label", "value"}));
    EXPECT_EQ(ridge[0], (std::vector<std::string>{"series", "sample", "label", "row", "period",
                                                  "amplitude", "phase", "power", "in_cone"}));
    for (const auto* csv : {&power, &rec, &ridge})
        ASSERT_EQ(csv->size(), 1u + 2 * kSamples);
    EXPECT_EQ(rec[1 + 7][2], "3.5"); // series 0, sample 7
    EXPECT_EQ(rec[1 + kSamples + 7][0], "1");
    // Away from the ends: the long sine comes back, its variance 4.5 is in the band, the
    // ridge reads its period (32 label units) within a grid step, its amplitude and the cone.
    double error = 0;
    for (int j = 200; j < kSamples - 200; ++j) {
        error = std::max(error, std::fabs(Parsed(rec[1 + j][3]) - Long(j)));
        EXPECT_NEAR(Parsed(power[1 + j][3]), 4.5, 0.45) << j;
        EXPECT_NEAR(Parsed(ridge[1 + j][4]), 32, 32 * 0.04) << j;
        EXPECT_NEAR(Parsed(ridge[1 + j][5]), 3, 0.15) << j;
        EXPECT_EQ(ridge[1 + j][8], "0") << j;
        EXPECT_EQ(power[1 + j][4], power[1][4]);
    }
    EXPECT_LT(error, 0.1);
    EXPECT_EQ(ridge[1][8], "1");
    // The constant series has no variance and no ridge, not even at a least power of 0.
    EXPECT_EQ(Parsed(power[1 + kSamples + 500][3]), 0.0);
    EXPECT_EQ(ridge[1 + kSamples + 500][3], "");
    // The level and the background are the power analysis' options.
    ASSERT_EQ(Run(common + " --band 16:64 --level 99 --band-power '" + Path("99.csv") + "'").Status,
              0);
    EXPECT_GT(Parsed(ReadCsv(Path("99.csv"))[1][4]), 1.2 * Parsed(power[1][4]));
    ASSERT_EQ(Run(common + " --band 16:64 --ar1 0 --band-power '" + Path("white.csv") + "'").Status,
              0);
    EXPECT_NE(ReadCsv(Path("white.csv"))[1][4], power[1][4]);

    // The whole grid; a least ridge power no point reaches leaves the ridge fields empty.
    const TOutcome all = Run(common + " --band all --reconstruct '" + Path("all.csv") +
                             "' --ridge '" + Path("weak.csv") + "' --ridge-min 1e300");
    ASSERT_EQ(all.Status, 0) << all.Stderr;
    const auto whole = ReadCsv(Path("all.csv"));
    for (int j = 200; j < kSamples - 200; ++j)
        EXPECT_NEAR(Parsed(whole[1 + j][3]), Long(j) + std::sin(kTwoPi * j / 8), 0.05) << j;
    EXPECT_EQ(ReadCsv(Path("weak.csv"))[300],
              (std::vector<std::string>{"0", "299", "149.5", "", "", "", "", "", ""}));
}

TEST_F(CliBand, BandTheGridCannotGiveIsRefusedBeforeTheWork)
{
    const TOutcome run = Run("1d '" + WriteWaves() + "' -o '" + Path("p.png") +
                             "' --locale en_US --wavelet morlet --band 500:900 --ridge '" +
                             Path("rg.csv") + "'");
    EXPECT_EQ(run.Status, 1);
    // The periods of the default grid, 100 to 1, in label units (half a sample each).
    EXPECT_NE(run.Stderr.find("500:900 lies outside the grid; the grid's periods run from "
                              "0.5236 to 52.36"),
              std::string::npos)
        << run.Stderr;
    EXPECT_FALSE(fs::exists(Path("p.png")));
    EXPECT_FALSE(fs::exists(Path("rg.csv")));
}

} // namespace
