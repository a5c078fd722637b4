#include "plane/plane_passes.h"

#include "engine/vector_clones.h"
#include "plane/moments_row.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kRangeGuard = 1e-100;

double Guarded(double divisor)
{
    return std::fabs(divisor) < kRangeGuard ? kRangeGuard : divisor;
}

enum : int { kLog = 0, kMinMax = 1, kMinMaxToo = 2, kStdDev = 3, kNone = -1 };

// The normalised value of one element: v = Factor * y, then by Kind. Lo and Scale (the
// reciprocal range) are those of v, or of v / Divisor for NormalizeStdDev.
struct TNormalisation {
    double Factor;
    double Divisor;
    double Lo;
    double Scale;
};

// NormalizeLog: rescaled values at most 1e-100 become 0, the others their logarithm. The
// choice is a loop of its own over the rescaled values kept in `u`: GCC leaves a loop scalar
// that both takes the logarithm and chooses.
TULVO_INLINE void LogRow(double* __restrict x, double* __restrict u, std::size_t n,
                         const TNormalisation& m)
{
    for (std::size_t c = 0; c < n; ++c) {
        u[c] = (x[c] * m.Factor - m.Lo) * m.Scale;
        x[c] = LogOfNormal(u[c]);
    }
    for (std::size_t c = 0; c < n; ++c)
        x[c] = u[c] > 1e-100 ? x[c] : 0.0;
}

template <int Kind>
TULVO_INLINE void NormaliseRow(double* x, std::size_t n, const TNormalisation& m)
{
    for (std::size_t c = 0; c < n; ++c) {
        const double v = x[c] * m.Factor;
        if constexpr (Kind == kMinMax) {
            x[c] = (v - m.Lo) * m.Scale;
        } else if constexpr (Kind == kStdDev) {
            x[c] = (v / m.Divisor - m.Lo) * m.Scale;
        } else {
            x[c] = v;
        }
    }
}

template <int Kind>
TULVO_INLINE TMoments NormaliseRows(const TRealPlane& plane, const TNormalisation& m,
                                    bool measure)
{
    TMoments out;
    std::vector<double> rescaled(Kind == kLog ? plane.Cols : 0);
    for (std::size_t r = 0; r < plane.Rows; ++r) {
        double* row = plane.Row(r);
        if constexpr (Kind == kLog)
            LogRow(row, rescaled.data(), plane.Cols, m);
        else
            NormaliseRow<Kind>(row, plane.Cols, m);
        if (measure)
            TMomentsOfPasses::AddRow(out, row, plane.Cols);
    }
    return out;
}

// The extremes of Factor * y from those of y: rounding is monotonic, so the products of the
// extremes are the extremes of the products (swapped for a negative factor).
void ScaledExtremes(TExtremes raw, double factor, double& lo, double& hi)
{
    const double a = raw.Lo * factor, b = raw.Hi * factor;
    lo = std::min(a, b);
    hi = std::max(a, b);
}

} // namespace

TULVO_WIDE_VECTORS TMoments NormalisePlane(const TRealPlane& plane, TExtremes raw,
                                           double RawStdDev, double Factor, int Kind,
                                           bool measure)
{
    TNormalisation m{Factor, 1.0, 0.0, 1.0};
    double lo = 0, hi = 0;
    ScaledExtremes(raw, Factor, lo, hi);
    switch (Kind) {
    case kLog:
    case kMinMax:
    case kMinMaxToo:
        m.Lo = lo;
        m.Scale = 1 / Guarded(hi - lo);
        return Kind == kLog ? NormaliseRows<kLog>(plane, m, measure)
                            : NormaliseRows<kMinMax>(plane, m, measure);
    case kStdDev: {
        // The standard deviation of Factor * y is |Factor| times that of y; a division by
        // a positive number is monotonic too, so the extremes follow.
        m.Divisor = Guarded(std::fabs(Factor) * RawStdDev);
        m.Lo = lo / m.Divisor;
        m.Scale = 1 / Guarded(hi / m.Divisor - m.Lo);
        return NormaliseRows<kStdDev>(plane, m, measure);
    }
    default:
        return NormaliseRows<kNone>(plane, m, measure);
    }
}

TULVO_WIDE_VECTORS void ScalePlane(const TRealPlane& plane, double Factor)
{
    for (std::size_t r = 0; r < plane.Rows; ++r) {
        double* x = plane.Row(r);
        for (std::size_t c = 0; c < plane.Cols; ++c)
            x[c] *= Factor;
    }
}

TULVO_WIDE_VECTORS TMoments ModulusPlane(const TRealPlane& x, const TRealPlane& y, double Factor)
{
    TMoments out;
    for (std::size_t r = 0; r < x.Rows; ++r) {
        double* a = x.Row(r);
        const double* b = y.Row(r);
        for (std::size_t c = 0; c < x.Cols; ++c) {
            const double p = a[c] * Factor, q = b[c] * Factor;
            a[c] = std::sqrt(p * p + q * q);
        }
        TMomentsOfPasses::AddRow(out, a, x.Cols);
    }
    return out;
}

TULVO_WIDE_VECTORS TMoments ClipPlane(const TRealPlane& plane, const TClipRange& clip)
{
    TMoments out;
    for (std::size_t r = 0; r < plane.Rows; ++r) {
        double* x = plane.Row(r);
        for (std::size_t c = 0; c < plane.Cols; ++c)
            x[c] = clip.Apply(x[c]);
        TMomentsOfPasses::AddRow(out, x, plane.Cols);
    }
    return out;
}

TULVO_WIDE_VECTORS void AddClippedRows(double* Sums, std::size_t Cols, const TRealPlane* Planes,
                                       const TClipRange* Clips, int Count, std::size_t RowBegin,
                                       std::size_t RowEnd, TMoments* RowMoments)
{
    for (std::size_t r = RowBegin; r < RowEnd; ++r) {
        double* s = Sums + r * Cols;
        for (int j = 0; j < Count; ++j) {
            const double* w = Planes[j].Row(r);
            const TClipRange clip = Clips[j];
            for (std::size_t c = 0; c < Cols; ++c)
                s[c] += clip.Apply(w[c]);
        }
        if (RowMoments)
            TMomentsOfPasses::AddRow(RowMoments[r], s, Cols);
    }
}
