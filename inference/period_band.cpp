/*
 * Picks the rows of a scale grid that a band of periods covers, or every row of positive scale for
 * the whole grid, and builds refusal messages that quote the grid's period range. Rows of
 * non-positive scale or non-finite period take no part anywhere, so the range in a message and the
 * rows a band selects are drawn from the same rows. ChosenRows dispatches between the two choices.
 */
#include "inference/period_band.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Four significant digits keep messages short: 0.123456 prints as 0.1235, 1.05 as 1.05.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

bool Usable(double scale, double period) { return scale > 0 && std::isfinite(period); }

} // namespace

std::string GridPeriodRange(const std::vector<double>& scales,
                            const std::vector<double>& periods)
{
    double shortest = std::numeric_limits<double>::infinity(), longest = 0;
    for (std::size_t k = 0; k < scales.size(); ++k)
        if (Usable(scales[k], periods[k])) {
            shortest = std::min(shortest, periods[k]);
            longest = std::max(longest, periods[k]);
        }
    // longest keeps its starting 0 when no usable row has a positive period, and the range then
    // reads "none".
    if (!(longest > 0))
        return "none";
    return Number(shortest) + " to " + Number(longest);
}

std::vector<std::size_t> BandRows(const std::vector<double>& scales,
                                  const std::vector<double>& periods, double low, double high)
{
    const std::string band = "The band " + Number(low) + ":" + Number(high);
    const std::string grid = "the grid's periods run from " + GridPeriodRange(scales, periods);
    // Written as a negated test so that NaN bounds, the default of TBandChoice, are refused here
    // too.
    if (!(low < high))
        throw EBandRefused(band + " does not run from a shorter to a longer period; " + grid);
    std::vector<std::size_t> rows;
    double shortest = std::numeric_limits<double>::infinity(), longest = 0;
    for (std::size_t k = 0; k < scales.size(); ++k) {
        if (!Usable(scales[k], periods[k]))
            continue;
        shortest = std::min(shortest, periods[k]);
        longest = std::max(longest, periods[k]);
        // Both bounds are inclusive, so a row whose period equals low or high belongs to the band.
        if (periods[k] >= low && periods[k] <= high)
            rows.push_back(k);
    }
    // With periods 2, 4 and 8, a band 5:7 passes this test, because it overlaps 2 to 8, and is
    // refused below for holding no row. With no usable row, shortest stays infinite and every band
    // is refused here as outside the grid.
    if (!(high >= shortest && low <= longest))
        throw EBandRefused(band + " lies outside the grid; " + grid);
    if (rows.size() < 2)
        throw EBandRefused(band + " holds " + (rows.empty() ? "no row" : "one row") +
                           " of the grid, two at least are needed; " + grid);
    return rows;
}

std::vector<std::size_t> WholeGridRows(const std::vector<double>& scales)
{
    std::vector<std::size_t> rows;
    for (std::size_t k = 0; k < scales.size(); ++k)
        if (scales[k] > 0)
            rows.push_back(k);
    if (rows.size() < 2)
        throw EBandRefused("The grid holds fewer than two rows of positive scale");
    return rows;
}

std::vector<std::size_t> ChosenRows(const std::vector<double>& scales,
                                    const std::vector<double>& periods,
                                    const TBandChoice& choice)
{
    return choice.WholeGrid ? WholeGridRows(scales)
                            : BandRows(scales, periods, choice.Low, choice.High);
}
