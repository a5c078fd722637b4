#pragma once
// The statistics of one row, inline, so that the passes compile them into their own loops
// (and into each of their vector versions).

#include "engine/vector_clones.h"
#include "plane/plane_moments.h"

#include <algorithm>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct TRowExtremes {
    double Lo, Hi;
};

// The extremes of a row, starting from lo and hi. The compiler vectorises no reduction by
// comparison without -ffinite-math-only, so on x86-64 it is written with SSE2, whose min and
// max are exactly the comparisons below (a < b ? a : b).
TULVO_INLINE TRowExtremes RowExtremes(const double* x, std::size_t n, double lo, double hi)
{
#if defined(__SSE2__)
    __m128d vlo = _mm_set1_pd(lo), vhi = _mm_set1_pd(hi);
    std::size_t c = 0;
    for (; c + 2 <= n; c += 2) {
        const __m128d v = _mm_loadu_pd(x + c);
        vlo = _mm_min_pd(v, vlo);
        vhi = _mm_max_pd(v, vhi);
    }
    double l[2], h[2];
    _mm_storeu_pd(l, vlo);
    _mm_storeu_pd(h, vhi);
    double lo0 = l[0], lo1 = l[1], hi0 = h[0], hi1 = h[1];
#else
    double lo0 = lo, lo1 = lo, hi0 = hi, hi1 = hi;
    std::size_t c = 0;
    for (; c + 2 <= n; c += 2) {
        lo0 = x[c] < lo0 ? x[c] : lo0;
        lo1 = x[c + 1] < lo1 ? x[c + 1] : lo1;
        hi0 = x[c] > hi0 ? x[c] : hi0;
        hi1 = x[c + 1] > hi1 ? x[c + 1] : hi1;
    }
#endif
    if (c < n) {
        lo0 = x[c] < lo0 ? x[c] : lo0;
        hi0 = x[c] > hi0 ? x[c] : hi0;
    }
    return {std::min(lo0, lo1), std::max(hi0, hi1)};
}

// The statistics of a row, as the passes compile them into their loops.
struct TMomentsOfPasses {
    TULVO_INLINE static void AddRow(TMoments& m, const double* x, std::size_t n);
};

TULVO_INLINE void TMomentsOfPasses::AddRow(TMoments& m, const double* x, std::size_t n)
{
    if (n == 0)
        return;
    if (!m.HasShift) {
        m.HasShift = true;
        m.Shift = x[0];
        m.Min_ = m.Max_ = x[0];
    }
    const double shift = m.Shift;
    double s0 = 0, s1 = 0, q0 = 0, q1 = 0;
    std::size_t c = 0;
    for (; c + 2 <= n; c += 2) {
        const double d0 = x[c] - shift, d1 = x[c + 1] - shift;
        s0 += d0;
        s1 += d1;
        q0 += d0 * d0;
        q1 += d1 * d1;
    }
    if (c < n) {
        const double d = x[c] - shift;
        s0 += d;
        q0 += d * d;
    }
    const TRowExtremes e = RowExtremes(x, n, m.Min_, m.Max_);
    m.Sum += static_cast<long double>(s0 + s1);
    m.SumOfSquares += static_cast<long double>(q0 + q1);
    m.Min_ = e.Lo;
    m.Max_ = e.Hi;
    m.Count_ += n;
}
