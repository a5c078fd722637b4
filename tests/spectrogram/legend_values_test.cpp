// The legend's values: where they stand on the colour scale and how they are written.
#include "engine/analysis_kinds.h"
#include "spectrogram/legend_values.h"

#include <gtest/gtest.h>

namespace {

std::vector<QString> Texts(const std::vector<TLegendTick>& ticks)
{
    std::vector<QString> texts;
    for (const TLegendTick& tick : ticks)
        texts.push_back(tick.Text);
    return texts;
}

TEST(LegendTicks, StandAtTheirValuesOnTheScale)
{
    // The normalised outputs keep their three values.
    EXPECT_EQ(Texts(LegendTicks({}, 246)), (std::vector<QString>{"0", "0.5", "1"}));
    // Power: whole powers of two, every other one where a line of text has no room for all.
    const std::vector<TLegendTick> power = LegendTicks({okPower, -3.5, 4.2}, 246);
    EXPECT_EQ(Texts(power), (std::vector<QString>{"2^-3", "2^-2", "2^-1", "1", "2^1", "2^2",
                                                  "2^3", "2^4"}));
    EXPECT_NEAR(power[3].Position, 3.5 / 7.7, 1e-12);
    EXPECT_EQ(Texts(LegendTicks({okPower, -8, 8}, 100)),
              (std::vector<QString>{"2^-8", "2^-4", "1", "2^4", "2^8"}));
    // Amplitude: round values in the data's units.
    const std::vector<TLegendTick> amplitude = LegendTicks({okAmplitude, 0.013, 0.77}, 246);
    EXPECT_EQ(amplitude.front().Text, "0.05");
    EXPECT_EQ(amplitude.back().Text, "0.75");
    for (const TLegendTick& tick : amplitude)
        EXPECT_NEAR(tick.Position, (tick.Text.toDouble() - 0.013) / (0.77 - 0.013), 1e-12);
}

} // namespace
