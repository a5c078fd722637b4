// The batch tool's command line, parsed as the tool parses it.
#include "cli/cli_options.h"

#include <gtest/gtest.h>

namespace {

TCliOptions Parsed(const std::vector<std::string>& args)
{
    return ParseCommandLine(args);
}

// --scale-weight multiplies each row by its scale (the window's «Масштаб.норм» cleared); --l2,
// its earlier and misleading name, stays accepted so that scripts keep working.
TEST(CliOptions, ScaleWeightAndItsEarlierName)
{
    const std::vector<std::string> oneD{"1d", "in.txt", "-o", "out.png"};
    EXPECT_TRUE(Parsed(oneD).Params.L1Norm);
    for (const char* option : {"--scale-weight", "--l2"}) {
        std::vector<std::string> args = oneD;
        args.push_back(option);
        EXPECT_FALSE(Parsed(args).Params.L1Norm) << option;
        // Like every 1d-only option, neither is a 2d option.
        EXPECT_THROW(Parsed({"2d", "in.txt", option}), EUsage) << option;
    }
    const std::string usage = UsageText();
    EXPECT_NE(usage.find("  --scale-weight "), std::string::npos) << usage;
    EXPECT_EQ(usage.find("L2"), std::string::npos) << "nothing calls it a normalisation";
}

TEST(CliOptions, BandOptions)
{
    const std::vector<std::string> oneD{"1d", "in.txt", "-o", "out.png"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = oneD;
        args.insert(args.end(), more.begin(), more.end());
        return Parsed(args);
    };
    const TCliOptions band = with({"--band", "2:8", "--ridge", "r.csv", "--ridge-min", "3.5"});
    ASSERT_TRUE(band.Band.has_value());
    EXPECT_EQ(band.Band->Low, 2.0);
    EXPECT_EQ(band.Band->High, 8.0);
    EXPECT_FALSE(band.Band->WholeGrid);
    EXPECT_EQ(band.RidgeMinPower, 3.5);
    EXPECT_TRUE(with({"--band", "all", "--reconstruct", "r.csv"}).Band->WholeGrid);
    // --axes draws the band's strips, so it uses a band without files, of any input.
    EXPECT_TRUE(with({"--band", "2:8", "--axes"}).Band.has_value());
    EXPECT_TRUE(Parsed({"1d", "a.txt", "b.txt", "--out-dir", "d", "--band", "2:8", "--axes"})
                    .Band.has_value());
    // Refused before any file is read: bounds that are no band, files without a band, a band
    // nothing uses, a least power without a ridge, band files of many inputs.
    const std::vector<std::vector<std::string>> refused = {
        {"--band", "8:2", "--ridge", "r.csv"},    {"--band", "8:8", "--ridge", "r.csv"},
        {"--band", "0:8", "--ridge", "r.csv"},    {"--band", "2-8", "--ridge", "r.csv"},
        {"--band", "2:x", "--ridge", "r.csv"},    {"--band-power", "b.csv"},
        {"--band", "2:8"},                        {"--band", "2:8", "--ridge-min", "1"},
        {"--band", "2:8", "--ridge", "r.csv", "--ridge-min", "-1"},
    };
    for (const auto& args : refused)
        EXPECT_THROW(with(args), EUsage) << args[0] << " " << args[1];
    EXPECT_THROW(Parsed({"1d", "a.txt", "b.txt", "--out-dir", "d", "--band", "2:8", "--ridge",
                         "r.csv"}),
                 EUsage);
    EXPECT_THROW(Parsed({"2d", "in.txt", "--band", "2:8"}), EUsage);
}

} // namespace
