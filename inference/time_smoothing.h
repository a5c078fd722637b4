#pragma once
// The smoothing in time of the coherence: a Gaussian of the wavelet's own width at each scale,
// made of repeated extended boxes (running sums, so its cost does not grow with the width):
// each pass is a box of 2 r + 1 samples with weight Alpha on the two samples just beyond it,
// r and Alpha chosen so that the passes together have exactly the Gaussian's variance. Three
// passes (nearly a quadratic spline) are within 7 % of the Gaussian's peak everywhere and,
// unlike a recursive filter, never weigh a sample negatively, so a smoothed coherence cannot
// exceed 1. Each pass counts the samples beyond the ends as zero; a ratio of smoothed
// quantities does not see the weight lost there.

#include "engine/vector_clones.h"

#include <cstddef>

struct TExtendedBox {
    std::size_t Radius = 0;
    double Alpha = 0;  // the weight of the samples at +-(Radius + 1)
    double Scale = 1;  // 1 / (2 Radius + 1 + 2 Alpha)
};

constexpr int kBoxPasses = 3;

// The box whose kBoxPasses passes have variance sigma^2 (in samples; sigma >= 0).
TExtendedBox BoxForGaussian(double sigma);

// The same box for a series of `count` samples: a box wider than the series sums all of it at
// every sample, so its radius is cut to `count`, which sums the same (Scale is kept).
TExtendedBox BoxWithin(const TExtendedBox& box, std::size_t count);

// The samples one pass reads beyond each end of what it writes: Radius + 1.
inline std::size_t BoxReach(const TExtendedBox& box) { return box.Radius + 1; }

// One pass: out[i] for i < count, four quantities a sample (lanes), from in[-BoxReach(box)]
// to in[count - 1 + BoxReach(box)].
void BoxPass(const TDoubleLanes* in, std::size_t count, const TExtendedBox& box,
             TDoubleLanes* out);
