#pragma once
// The element-wise passes of a 2-D run, fused so that each reads a plane once: a filtered
// plane is scaled, normalised and measured in one pass, and clipped while it is summed.
//
// Precision: the engine's normalisations divide in extended precision. Here the element
// arithmetic is double, in loops the compiler vectorises: a division by a range becomes a
// product with its reciprocal (one more rounding), the logarithm is LogOfNormal, and the
// statistics are those of plane_moments.h.

#include "plane/log_of_normal.h"
#include "plane/plane_moments.h"

#include <cstddef>

// Whether the output quantity of this item index normalises its plane (which leaves no
// imaginary part), and whether its normalisation needs the plane's standard deviation.
inline bool IsNormalisation(int Kind) { return Kind >= 0 && Kind <= 3; }
inline bool NeedsStdDev(int Kind) { return Kind == 3; }

// Every value times Factor.
void ScalePlane(const TRealPlane& plane, double Factor);

// The normalisations of the 2-D command (by the item index of the output quantity: 0
// NormalizeLog, 1 and 2 NormalizeMinMax, 3 NormalizeStdDev, any other none) applied to the
// plane Factor * y, where y is what the plane holds: each value becomes its normalised
// Factor * y. `raw` are the extremes of y and RawStdDev its standard deviation (read only for
// NormalizeStdDev). Returns the statistics of the result when `measure`, else nothing worth
// reading.
TMoments NormalisePlane(const TRealPlane& plane, TExtremes raw, double RawStdDev, double Factor,
                        int Kind, bool measure);

// The gradient magnitude sqrt((Factor x)^2 + (Factor y)^2) of the planes x (replaced by it)
// and y. Returns its statistics.
TMoments ModulusPlane(const TRealPlane& x, const TRealPlane& y, double Factor);

// Every value clipped and rescaled by `clip`; returns the statistics of the result.
TMoments ClipPlane(const TRealPlane& plane, const TClipRange& clip);

// Rows [RowBegin, RowEnd) of Sums (dense rows of Cols values): each plane clipped by its
// clip range added in turn, as ClipNormalize and Accumulate(1.0) after each would add them;
// row r's statistics of the result into RowMoments[r] when it is not null.
void AddClippedRows(double* Sums, std::size_t Cols, const TRealPlane* Planes,
                    const TClipRange* Clips, int Count, std::size_t RowBegin, std::size_t RowEnd,
                    TMoments* RowMoments);
