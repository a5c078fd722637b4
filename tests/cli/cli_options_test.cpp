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

} // namespace
