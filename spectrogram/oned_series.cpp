/*
 * Turns one column of the prepared table into the transform's input: its range is kept as the
 * units, then the series is padded, then rescaled by its own samples' extremes.
 */
#include "spectrogram/oned_series.h"

#include "engine/padding.h"
#include "engine/stats.h"

#include <algorithm>

namespace {

// The range NormalizeMinMax divides `values` by.
double RangeOf(const std::vector<double>& values)
{
    if (values.empty())
        return GuardedDivisor(0);
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return GuardedDivisor(*hi - *lo);
}

} // namespace

TOneDInput OneDTransformInput(const TSeriesPreparation& preparation, int column,
                              TPadding padding)
{
    TOneDInput input;
    std::vector<double> series = preparation.Series(column);
    const std::size_t samples = series.size();
    input.Units = RangeOf(series);
    input.Values = PadSeries(std::move(series), padding);
    // Padding comes before the rescaling, which takes only the first `samples` values as its
    // extremes, so the padding goes through the same map as the data.
    NormalizeMinMaxByLeading(ViewOf(input.Values), samples);
    return input;
}
