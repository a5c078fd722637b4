/*
 * Gathers the count, the sums about a shift and the extremes of plane values, merges such
 * gatherings, and turns them into a mean, a standard deviation and a clip range. Every row passes
 * through the inline routine of moments_row.h, so TMoments::AddRow and the plane scans gather
 * alike.
 */
#include "plane/plane_moments.h"

#include "plane/moments_row.h"

#include <algorithm>
#include <cmath>

void TMoments::AddRow(const double* x, std::size_t n) { TMomentsOfPasses::AddRow(*this, x, n); }

void TMoments::Add(const TMoments& later)
{
    if (later.Count_ == 0)
        return;
    if (Count_ == 0) {
        *this = later;
        return;
    }
    // The later sums moved to this shift: sum (x - a) = sum (x - b) + n (b - a), and the
    // squares likewise.
    const long double delta = static_cast<long double>(later.Shift) - Shift;
    const long double n = static_cast<long double>(later.Count_);
    Sum += later.Sum + n * delta;
    SumOfSquares += later.SumOfSquares + 2 * delta * later.Sum + n * delta * delta;
    Min_ = std::min(Min_, later.Min_);
    Max_ = std::max(Max_, later.Max_);
    Count_ += later.Count_;
}

TSeriesStats TMoments::Stats() const
{
    const long double m = static_cast<long double>(Count_);
    const long double mean = Shift + Sum / m;
    // Rounding may leave the spread of equal values a hair below 0.
    const long double q = std::fmax(SumOfSquares - Sum * Sum / m, 0.0L);
    return {mean, std::sqrt(q / (m - 1)), Max_, Min_};
}

TClipRange ClipRangeOf(const TSeriesStats& S, long double K)
{
    // With mean 0.5, standard deviation 0.1, K 3.5 and extremes 0 and 1, this gives hi 0.85, lo
    // 0.15 and Scale 1 / 0.7. A range smaller than 1e-100 in magnitude gives Scale 1e100.
    const long double hi = std::fmin(S.Mean + K * S.StdDev, S.MaxValue);
    const long double lo = std::fmax(S.Mean - K * S.StdDev, S.MinValue);
    const long double r = hi - lo;
    return {static_cast<double>(lo), static_cast<double>(hi),
            static_cast<double>(1 / (std::fabs(r) < 1e-100L ? 1e-100L : r))};
}

TULVO_WIDE_VECTORS TExtremes ExtremesOf(const TRealPlane& plane)
{
    double lo = plane.Data[0], hi = plane.Data[0];
    for (std::size_t r = 0; r < plane.Rows; ++r) {
        const TRowExtremes e = RowExtremes(plane.Row(r), plane.Cols, lo, hi);
        lo = e.Lo;
        hi = e.Hi;
    }
    return {lo, hi};
}

TULVO_WIDE_VECTORS TMoments MomentsOf(const TRealPlane& plane)
{
    TMoments out;
    for (std::size_t r = 0; r < plane.Rows; ++r)
        TMomentsOfPasses::AddRow(out, plane.Row(r), plane.Cols);
    return out;
}
