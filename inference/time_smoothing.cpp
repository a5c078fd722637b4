#include "inference/time_smoothing.h"

#include <algorithm>
#include <cmath>

TExtendedBox BoxForGaussian(double sigma)
{
    // A box of 2 r + 1 samples has variance r (r + 1) / 3; the two samples beyond it, of
    // weight Alpha, make up the rest of what one pass needs (Gwosdek et al. 2011).
    const double v = sigma * sigma / kBoxPasses;
    TExtendedBox box;
    const double r = std::floor((std::sqrt(12 * v + 1) - 1) / 2);
    box.Radius = static_cast<std::size_t>(std::max(0.0, r));
    const double rr = static_cast<double>(box.Radius);
    box.Alpha = (2 * rr + 1) * (3 * v - rr * (rr + 1)) / (6 * ((rr + 1) * (rr + 1) - v));
    box.Alpha = std::clamp(box.Alpha, 0.0, 1.0);
    box.Scale = 1 / (2 * rr + 1 + 2 * box.Alpha);
    return box;
}

TExtendedBox BoxWithin(const TExtendedBox& box, std::size_t count)
{
    TExtendedBox within = box;
    within.Radius = std::min(box.Radius, count);
    return within;
}

TULVO_WIDE_VECTORS void BoxPass(const TDoubleLanes* in, std::size_t count,
                                const TExtendedBox& box, TDoubleLanes* out)
{
    const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(box.Radius);
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(count);
    const double alpha = box.Alpha, scale = box.Scale;
    TDoubleLanes sum = {0, 0, 0, 0};
    for (std::ptrdiff_t j = -r; j <= r; ++j)
        sum += in[j];
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const TDoubleLanes outside = in[i - r - 1] + in[i + r + 1];
        out[i] = (sum + alpha * outside) * scale;
        sum += in[i + r + 1] - in[i - r];
    }
}
