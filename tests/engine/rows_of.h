#pragma once
// The rows of a series through TransformRows, for the tests of the transform and its users.

#include "engine/transform_rows.h"

#include <vector>

// The matrix of `series` (its padding included) at `scales`, as `options` asks (its L1Norm,
// Phase, Weights and Samples; the rest is filled in here): Samples (or all) values a row.
inline std::vector<double> RowsOf(const T1WaveTransformer& transformer, const TWave1D& wave,
                                  const std::vector<double>& series,
                                  const std::vector<double>& scales, TRowsRequest options = {})
{
    const std::size_t samples = options.Samples ? options.Samples : series.size();
    std::vector<double> coefs(scales.size() * samples);
    options.Series = series.data();
    options.Scales = &scales;
    options.Coefs = coefs.data();
    TransformRows(transformer, wave, options);
    return coefs;
}
