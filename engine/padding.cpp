/*
 * Sizes and fills the padded input of a transform: PaddedLength chooses the length, PadSeries
 * extends a series to it with zeros or a reversed copy, and PaddingGain rescales results computed
 * at that length.
 */
#include "engine/padding.h"

#include "engine/errors.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// The smallest number >= target of the form 2^a 3^b 5^c 7^d.
std::uint64_t SmallestSmoothAtLeast(std::uint64_t target)
{
    std::uint64_t best = UINT64_MAX;
    // The power of two at or above the target lies below twice the target, so no candidate
    // starting at twice the target can win, and that bounds all three loops. Each product of 3s,
    // 5s and 7s is doubled until it reaches the target; a target of 202 gives 210 = 2·3·5·7.
    for (std::uint64_t p7 = 1; p7 < 2 * target; p7 *= 7)
        for (std::uint64_t p5 = p7; p5 < 2 * target; p5 *= 5)
            for (std::uint64_t p3 = p5; p3 < 2 * target; p3 *= 3) {
                std::uint64_t m = p3;
                while (m < target)
                    m *= 2;
                best = std::min(best, m);
            }
    return best;
}

} // namespace

int PaddedLength(int samples, TPadding padding)
{
    // An empty or non-positive length is returned unchanged under any padding.
    if (padding == pdNone || samples <= 0)
        return samples;
    // Computed in 64 bits so that doubling the sample count cannot overflow before the INT_MAX
    // check.
    const std::uint64_t twice = 2 * static_cast<std::uint64_t>(samples);
    const std::uint64_t length = padding == pdMirror ? twice : SmallestSmoothAtLeast(twice);
    if (length > INT_MAX)
        throw EOutOfMemory("The padded series is too long: " + std::to_string(length) +
                           " samples");
    return static_cast<int>(length);
}

std::vector<double> PadSeries(std::vector<double> series, TPadding padding)
{
    const std::size_t samples = series.size();
    // resize appends zeros, which already is zero padding. Mirror padding then overwrites the
    // zeros with the series reversed, so [1, 2, 3] becomes [1, 2, 3, 3, 2, 1].
    series.resize(static_cast<std::size_t>(PaddedLength(static_cast<int>(samples), padding)));
    if (padding == pdMirror)
        std::reverse_copy(series.begin(), series.begin() + static_cast<std::ptrdiff_t>(samples),
                          series.begin() + static_cast<std::ptrdiff_t>(samples));
    return series;
}

double PaddingGain(std::size_t samples, std::size_t length)
{
    // For example, 100 samples in a transform of length 210 give about 0.476.
    return static_cast<double>(samples) / static_cast<double>(length);
}
