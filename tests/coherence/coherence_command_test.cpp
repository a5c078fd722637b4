// The coherence command over small tables: what it refuses before any work, the picture it
// composes, and the levels a session keeps.
#include "coherence/coherence_command.h"
#include "coherence/coherence_picture.h"
#include "engine/errors.h"
#include "inference/random_series.h"
#include "picture/palette.h"
#include "spectrogram/annotations.h"
#include "tests/spectrogram/table_fixture.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Records status texts and counts the pairs of Monte Carlo work reported.
// WorkDone comes from the threads that make the pairs, at once.
class TCountingProgress : public TRecordingProgress {
public:
    std::atomic<std::int64_t> Done = 0;
    void WorkDone(std::int64_t rows, std::int64_t) override { Done += rows; }
};

TAnalysisParams MorletParams(int steps = 30)
{
    TAnalysisParams p;
    p.WaveletKind = wkMorlet;
    p.Steps = steps;
    p.MaxScale = 40;
    p.MinScale = 2;
    return p;
}

TDataTable NoiseTable(int n, int series)
{
    TNormalSource source(4);
    std::vector<std::vector<double>> columns(static_cast<std::size_t>(series),
                                             std::vector<double>(static_cast<std::size_t>(n)));
    for (auto& column : columns)
        FillAR1(source, 0.5, column.data(), column.size());
    return MakeTable("N", ckNumber, Counting(n), columns);
}

TEST(CoherenceCommand, RefusesWhatHasNoCoherenceBeforeAnyWork)
{
    struct TCase {
        const char* What;
        TDataTable Table;
        TAnalysisParams Params;
        TCoherenceChoice Choice;
        const char* Words;
    };
    TAnalysisParams gaussian = MorletParams();
    gaussian.WaveletKind = wkGaussian;
    TAnalysisParams zeroScale = MorletParams();
    zeroScale.MinScale = 0;
    zeroScale.StepKind = ssLinear;
    TCoherenceChoice third;
    third.Y = 2;
    TCase cases[] = {
        {"one series", NoiseTable(200, 1), MorletParams(), {}, "two series"},
        {"the Gaussian difference", NoiseTable(200, 2), gaussian, {}, "no phase"},
        {"a scale of 0", NoiseTable(200, 2), zeroScale, {}, "positive scales"},
        {"a third series of two", NoiseTable(200, 2), MorletParams(), third, "no series 3"},
        {"three samples", NoiseTable(3, 2), MorletParams(), {}, "four samples"},
    };
    for (TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TFixedParameters params(c.Params);
        TCountingProgress progress;
        try {
            DoCoherence(c.Table, params, c.Choice, progress);
            ADD_FAILURE() << "not refused";
        } catch (const EGeneric& e) {
            EXPECT_NE(std::string(e.what()).find(c.Words), std::string::npos) << e.what();
        }
        EXPECT_TRUE(progress.Texts.empty()) << "no work began";
    }
}

TEST(CoherenceCommand, ASessionMakesTheLevelsOfOneBackgroundOnce)
{
    const TDataTable table = NoiseTable(300, 3);
    TFixedParameters params(MorletParams());
    TCoherenceChoice choice;
    choice.Pairs = 100;
    choice.AlphaX = choice.AlphaY = 0.5; // the same backgrounds for every pair of series
    TCoherenceLevelsCache cache;
    TCountingProgress first, second, other;
    const auto a = DoCoherence(table, params, choice, first, &cache);
    choice.Y = 2;
    const auto b = DoCoherence(table, params, choice, second, &cache);
    choice.Seed = 9;
    const auto c = DoCoherence(table, params, choice, other, &cache);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(first.Done, 100);
    EXPECT_EQ(second.Done, 0) << "the levels were kept";
    EXPECT_EQ(a->Levels, b->Levels);
    EXPECT_EQ(other.Done, 100) << "another seed is another test";
    EXPECT_EQ(first.Texts.back(), "O'k");
    EXPECT_EQ(a->Picture.size(),
              QSize(300 + kFrameWidth, static_cast<int>(CoherencePictureHeight(30)) + kFrameHeight));
}

// The pair is taken as every analysis takes its series: Y is X with a few empty cells. Read
// as 0, each gap is a drop that breaks the pair's common phase at the small scales around it;
// interpolated, the two stay coherent there.
TEST(CoherenceCommand, TakesThePairWithItsGapsFilled)
{
    constexpr int n = 400;
    TNormalSource source(6);
    std::vector<double> x(n);
    for (int j = 0; j < n; ++j)
        x[j] = 10 + std::sin(j * 0.7) + 0.3 * source.Normal();
    std::vector<double> y = x;
    for (int j = 20; j < n; j += 37)
        y[j] = std::numeric_limits<double>::quiet_NaN();
    const TDataTable table = MakeTable("N", ckNumber, Counting(n), {x, y});
    TCoherenceChoice choice;
    choice.Pairs = kLeastPairs;
    double mean[2] = {0, 0};
    for (const TGapFill gaps : {gfZero, gfInterpolate}) {
        TAnalysisParams p = MorletParams();
        p.Gaps = gaps;
        TFixedParameters params(p);
        TCountingProgress progress;
        const auto run = DoCoherence(table, params, choice, progress);
        ASSERT_TRUE(run);
        for (std::size_t i = (run->Scales.size() - 5) * n; i < run->Coherence.size(); ++i)
            mean[gaps] += run->Coherence[i] / (5.0 * n);
    }
    EXPECT_GT(mean[gfInterpolate], 0.9); // 0.96 here
    EXPECT_LT(mean[gfZero], 0.7);        // 0.51 here
}

// The pixels that arrows may set in the coherence band: within reach of a lattice point
// outside the cone, where the coherence is above its level.
TEST(CoherencePicture, ArrowsStandWhereCoherenceIsSignificantOutsideTheCone)
{
    const int steps = 60, samples = 240;
    const std::size_t cells = static_cast<std::size_t>(steps) * samples;
    std::vector<double> cross(cells, 1.0), coherence(cells, 0.2), phase(cells, 0.0);
    // Significant in the right half only; the left half's lattice points must stay bare.
    for (int j = 0; j < steps; ++j)
        for (int c = samples / 2; c < samples; ++c)
            coherence[static_cast<std::size_t>(j) * samples + c] = 0.9;
    const std::vector<double> thresholds(steps, 2.0), levels(steps, 0.5);
    std::vector<std::size_t> reach(steps);
    for (int j = 0; j < steps; ++j)
        reach[static_cast<std::size_t>(j)] = static_cast<std::size_t>(2 * (steps - j));
    TCoherenceBands bands{steps, samples, cross.data(), coherence.data(), phase.data(),
                          &thresholds, &levels, &reach, -1, 1};
    QImage picture = ComposeCoherencePicture(bands, QuantisedPalette(0, 5), "a", "b", {});
    const TIndexedCanvas canvas = SpectrogramCanvas(picture);
    int marked = 0;
    const int belowCaption = 20; // the band's caption sits in its top rows
    for (int y = belowCaption; y < steps; ++y)
        for (int x = 0; x < samples; ++x) {
            const int index = canvas.Row(steps + 1 + y)[x];
            if (index != kBlackIndex && index != kWhiteIndex)
                continue;
            // The contour runs along the edge of the significant half; arrows lie right of it.
            if (x == samples / 2)
                continue;
            ++marked;
            const int lattice = (y / kArrowSpacing) * kArrowSpacing + kArrowSpacing / 2;
            const std::size_t far = reach[static_cast<std::size_t>(std::min(lattice, steps - 1))];
            EXPECT_GT(x, samples / 2) << x << "," << y;
            EXPECT_GE(x + kArrowSpacing / 2, static_cast<int>(far)) << x << "," << y;
            EXPECT_LT(x, samples - static_cast<int>(far) + kArrowSpacing / 2) << x << "," << y;
        }
    EXPECT_GT(marked, 20) << "arrows were drawn";
}

TEST(CoherencePicture, ArrowsPointRightInPhaseAndUpWhenXLeads)
{
    // The marks of one arrow lean towards its head: their mean offset from the lattice point
    // points the arrow's way (rows run downwards).
    const int steps = 48, samples = 48;
    const std::size_t cells = static_cast<std::size_t>(steps) * samples;
    const double pi = std::acos(-1.0);
    for (const double angle : {0.0, pi / 2, pi, -pi / 2, pi / 4}) {
        SCOPED_TRACE("phase " + std::to_string(angle));
        std::vector<double> cross(cells, 1.0), coherence(cells, 0.9), phase(cells, angle);
        const std::vector<double> thresholds(steps, 2.0), levels(steps, 0.5);
        const std::vector<std::size_t> reach(steps, 0);
        TCoherenceBands bands{steps, samples, cross.data(), coherence.data(), phase.data(),
                              &thresholds, &levels, &reach, -1, 1};
        QImage picture = ComposeCoherencePicture(bands, QuantisedPalette(2, 5), "", "", {});
        const TIndexedCanvas canvas = SpectrogramCanvas(picture);
        const int cx = 3 * kArrowSpacing + kArrowSpacing / 2, cy = 2 * kArrowSpacing + kArrowSpacing / 2;
        double sx = 0, sy = 0;
        for (int y = cy - kArrowSpacing / 2; y < cy + kArrowSpacing / 2; ++y)
            for (int x = cx - kArrowSpacing / 2; x < cx + kArrowSpacing / 2; ++x) {
                const int index = canvas.Row(steps + 1 + y)[x];
                if (index == kBlackIndex || index == kWhiteIndex) {
                    sx += x - cx;
                    sy += y - cy;
                }
            }
        EXPECT_GT(sx * std::cos(angle) - sy * std::sin(angle), 0.5) << sx << " " << sy;
    }
}

} // namespace
