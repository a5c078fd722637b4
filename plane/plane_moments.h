#pragma once
// Statistics of real planes as the fused passes gather them: count, sums about a shift and
// extremes, row by row, and the clip range they give.
//
// Planes here are real: Rows rows of Cols values, Stride doubles apart (the padded rows of a
// half-spectrum buffer, or Cols for a dense plane).
//
// Precision: the engine's statistics accumulate in extended precision. Here sums are taken
// row by row in double with interleaved partial sums about a shift (the plane's first value),
// the rows' sums added in extended precision. For the planes of a run (some millions of
// values in [0, 1], or a few hundred wide after the logarithm) mean and standard deviation
// agree with the extended ones to about 1e-13 of the plane's range, which moves no colour bin
// edge by anything near 1e-6.

#include "engine/stats.h"

#include <cstddef>

// The view of a real plane.
struct TRealPlane {
    double* Data;
    std::size_t Rows;
    std::size_t Cols;
    std::size_t Stride;

    double* Row(std::size_t r) const { return Data + r * Stride; }
};

// Count, sums about a shift, and the extremes of the values added so far.
class TMoments {
public:
    // Adds n values, one row.
    void AddRow(const double* x, std::size_t n);
    // Adds what a later share of the plane gathered.
    void Add(const TMoments& later);
    // Mean, sample standard deviation (divisor count - 1: a single value gives the invalid
    // operation 0 / 0, as the engine's statistics do), extremes.
    TSeriesStats Stats() const;
    std::size_t Count() const { return Count_; }
    double Min() const { return Min_; }
    double Max() const { return Max_; }

private:
    friend struct TMomentsOfPasses; // AddRow as the passes compile it into their loops

    bool HasShift = false;
    double Shift = 0;
    long double Sum = 0;
    long double SumOfSquares = 0;
    double Min_ = 0;
    double Max_ = 0;
    std::size_t Count_ = 0;
};

// The limits of ClipNormalize(K) for a plane of these statistics: values clipped to [Lo, Hi]
// (never beyond the plane's own extremes) and mapped to (v - Lo) / Range.
struct TClipRange {
    double Lo;
    double Hi;
    double Scale; // 1 / Range, the range guarded against 0 like the engine's

    double Apply(double v) const
    {
        v = v < Hi ? v : Hi;
        v = v > Lo ? v : Lo;
        return (v - Lo) * Scale;
    }
};
TClipRange ClipRangeOf(const TSeriesStats& S, long double K);

struct TExtremes {
    double Lo;
    double Hi;
};
// The extremes of a plane of at least one value.
TExtremes ExtremesOf(const TRealPlane& plane);
// All the statistics of a plane.
TMoments MomentsOf(const TRealPlane& plane);
