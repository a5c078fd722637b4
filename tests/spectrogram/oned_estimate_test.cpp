/*
 * Checks the 1-D command's estimates against real runs: OneDPictureSize must predict the exact
 * size of the picture DoTulvo1D composes, and OneDRunBytes sizes a run before it starts. A run
 * over MemoryBudget is refused with EOutOfMemory before any progress text, and the power kept for
 * significance is counted as an extra matrix plus a bit mask.
 */
#include "engine/errors.h"
#include "engine/memory_budget.h"
#include "spectrogram/oned_command.h"
#include "spectrogram/oned_estimate.h"
#include "tests/memory_limit.h"
#include "tests/spectrogram/table_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(OneDPictureSize, IsTheSizeOfThePictureTheRunComposes)
{
    // One plain band and a run of three bands with an uneven step count, so the height per band
    // and the width are both tested.
    for (const auto& [samples, series, steps] : {std::tuple{64, 1, 30}, std::tuple{37, 3, 45}}) {
        const TDataTable table = MakeTable(
            "N", ckNumber, Counting(samples),
            std::vector<std::vector<double>>(series, std::vector<double>(samples, 0.5)));
        TAnalysisParams p;
        p.Steps = steps;
        TFixedParameters params(p);
        TRecordingProgress progress;
        const std::optional<QImage> picture = DoTulvo1D(table, params, progress);
        ASSERT_TRUE(picture);
        const TPictureSize predicted = OneDPictureSize(table, steps);
        EXPECT_EQ(predicted.Width, std::size_t(picture->width()));
        EXPECT_EQ(predicted.Height, std::size_t(picture->height()));
    }
}

// A run whose matrices cannot fit is refused before its first step, with both sizes.
TEST(RequireOneDMemory, RefusesARunOverTheBudgetBeforeAnyWork)
{
    const TMemoryLimit limit(64u << 20);
    const int steps = 1000, samples = 10000;
    const TDataTable table = MakeTable("N", ckNumber, Counting(samples),
                                       {std::vector<double>(static_cast<std::size_t>(samples), 1)});
    // One matrix alone is 1000 × 10000 × 8 = 80,000,000 bytes, above the 67,108,864 of 64 MiB;
    // this assert guards the premise of the refusal.
    ASSERT_GT(OneDRunBytes(table, steps, pdNone), MemoryBudget());
    TAnalysisParams p;
    p.Steps = steps;
    TFixedParameters params(p);
    TRecordingProgress progress;
    try {
        DoTulvo1D(table, params, progress);
        ADD_FAILURE() << "the run was not refused";
    } catch (const EOutOfMemory& refused) {
        const std::string message = refused.what();
        // rfind(prefix, 0) == 0 means the message begins with the prefix.
        EXPECT_EQ(message.rfind("Not enough memory for the 1-D run (1 series of " +
                                    std::to_string(samples) + " samples, 1000 scales): ", 0),
                  0u) << message;
        EXPECT_NE(message.find(" needed, "), std::string::npos) << message;
        EXPECT_NE(message.find(" available"), std::string::npos) << message;
    }
    // An empty progress log shows the refusal came before the first series.
    EXPECT_TRUE(progress.Texts.empty());
}

// The significance of another output keeps the power in a second matrix: counted before the
// run, which then is refused where the plain run goes through.
TEST(RequireOneDMemory, CountsThePowerKeptBesideTheOutput)
{
    const int steps = 300, samples = 20000;
    const TDataTable table = MakeTable("N", ckNumber, Counting(samples),
                                       {std::vector<double>(static_cast<std::size_t>(samples), 1)});
    const std::size_t plain = OneDRunBytes(table, steps, pdNone);
    // 300 × 20000 × 8 = 48,000,000 bytes.
    const std::size_t matrix = std::size_t{steps} * samples * sizeof(double);
    // One bit per point, each row rounded up to 64-bit words: 300 × 313 × 8 = 751,200 bytes.
    const std::size_t bits = std::size_t{steps} * ((samples + 63) / 64) * 8;
    EXPECT_EQ(OneDRunBytes(table, steps, pdNone, OneDKeepsOf(okLogRealPart, true, false)),
              plain + matrix + bits);
    EXPECT_EQ(OneDRunBytes(table, steps, pdNone, OneDKeepsOf(okPower, true, true)),
              plain + bits + 2 * matrix); // a single series keeps no 16-bit values
    // Half a matrix of headroom: the plain run fits, while one that also keeps the power needs a
    // whole matrix plus the bits and does not.
    const TMemoryLimit limit(plain + matrix / 2);
    TAnalysisParams p;
    p.Steps = steps;
    TFixedParameters params(p);
    TRecordingProgress progress;
    EXPECT_NO_THROW(OneDAnalysis(table, params, progress));
    EXPECT_THROW(OneDAnalysis(table, params, progress, {true}), EOutOfMemory);
}

} // namespace
