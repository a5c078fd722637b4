#include "spectrogram/legend_values.h"

#include "engine/analysis_kinds.h"
#include "spectrogram/ruler_ticks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinTickGap = 14; // pixels: a line of text

// Ticks at the multiples of `step` within the scale, each written by `text`.
template <typename Text>
std::vector<TLegendTick> MultiplesOf(const TColourScale& scale, double step, const Text& text)
{
    std::vector<TLegendTick> ticks;
    const double range = scale.Hi - scale.Lo;
    for (double k = std::ceil(scale.Lo / step); k * step <= scale.Hi; ++k)
        ticks.push_back({range > 0 ? (k * step - scale.Lo) / range : 0.5, text(k * step)});
    return ticks;
}

} // namespace

QString PowerOfTwoText(int exponent)
{
    return exponent == 0 ? QStringLiteral("1") : QStringLiteral("2^%1").arg(exponent);
}

std::vector<TLegendTick> LegendTicks(const TColourScale& scale, double legendPixels)
{
    if (scale.Empty())
        return {{0.0, QStringLiteral("0")}, {0.5, QStringLiteral("0.5")}, {1.0, QStringLiteral("1")}};
    const double range = std::max(scale.Hi - scale.Lo, 0.0);
    const double rough = range * kMinTickGap / std::max(legendPixels, kMinTickGap);
    if (scale.OutputKind == okPower) {
        // Whole powers of two, every first, second, fourth, ... as they have room.
        const double step = std::exp2(std::ceil(std::log2(std::max(rough, 1.0))));
        std::vector<TLegendTick> ticks = MultiplesOf(scale, step, [](double exponent) {
            return PowerOfTwoText(static_cast<int>(exponent));
        });
        if (ticks.empty()) // a scale within one power of two: its ends
            return {{0.0, QStringLiteral("2^%1").arg(scale.Lo, 0, 'g', 3)},
                    {1.0, QStringLiteral("2^%1").arg(scale.Hi, 0, 'g', 3)}};
        return ticks;
    }
    if (!(range > 0))
        return {{0.5, QString::number(scale.Lo, 'g', 4)}};
    const double step = NiceStep(rough);
    const int decimals = DecimalsFor(step);
    return MultiplesOf(scale, step,
                       [decimals](double value) { return QString::number(value, 'f', decimals); });
}
