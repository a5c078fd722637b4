/*
 * Turns a table column into a series for analysis. SeriesAbscissa builds the rows' time axis once
 * per preparation. Series reads a column, fills its empty cells through Interpolate against that
 * axis when asked, then RemoveTrend takes off the mean or the fitted line. The axis is built only
 * when interpolation or a linear trend is chosen, and those are the only steps that read it.
 */
#include "data/series_preparation.h"

#include "data/data_errors.h"

#include <cstddef>
#include <cstdint>

namespace {

// Fills the empty cells of `values` (where `empty` is 1) from their filled neighbours;
// false when no cell is filled.
bool Interpolate(std::vector<double>& values, const std::vector<std::uint8_t>& empty,
                 const std::vector<double>& x)
{
    const std::size_t n = values.size();
    // previous == n means no filled cell has been seen yet; leading empty cells then copy the
    // first filled value.
    std::size_t previous = n; // the last filled cell so far; n: none yet
    for (std::size_t next = 0; next < n; ++next) {
        if (empty[next])
            continue;
        const std::size_t first = previous == n ? 0 : previous + 1;
        for (std::size_t i = first; i < next; ++i) {
            if (previous == n) {
                values[i] = values[next];
                continue;
            }
            // Labels never descend here, so span is never negative. With labels 10 and 14 around
            // values 2 and 6, a cell at label 11 gets t = 0.25 and the value 3.
            const double span = x[next] - x[previous];
            // Neighbours with one label (repeated labels) share the gap by position.
            const double t = span > 0 ? (x[i] - x[previous]) / span
                                      : static_cast<double>(i - previous) /
                                            static_cast<double>(next - previous);
            values[i] = values[previous] + t * (values[next] - values[previous]);
        }
        previous = next;
    }
    if (previous == n)
        return false;
    // Cells after the last filled one copy its value.
    for (std::size_t i = previous + 1; i < n; ++i)
        values[i] = values[previous];
    return true;
}

// Takes off the mean, or the least-squares line against `x`. Sums in extended precision,
// about the means, so that day counts of dates (tens of thousands) cost no digits.
void RemoveTrend(std::vector<double>& values, const std::vector<double>& x, TDetrend detrend)
{
    const std::size_t n = values.size();
    if (detrend == dtNone || n == 0)
        return;
    long double sumV = 0;
    for (const double v : values)
        sumV += v;
    const long double meanV = sumV / n;
    if (detrend == dtMean) {
        for (double& v : values)
            v = static_cast<double>(v - meanV);
        return;
    }
    long double sumX = 0;
    for (const double t : x)
        sumX += t;
    const long double meanX = sumX / n;
    long double sxx = 0, sxv = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const long double dx = x[i] - meanX;
        sxx += dx * dx;
        sxv += dx * (values[i] - meanV);
    }
    // sxx is 0 only when every x is equal, as with a single row; then only the mean comes off.
    const long double slope = sxx > 0 ? sxv / sxx : 0;
    for (std::size_t i = 0; i < n; ++i)
        values[i] = static_cast<double>(values[i] - meanV - slope * (x[i] - meanX));
}

} // namespace

std::vector<double> SeriesAbscissa(const TDataTable& table)
{
    const int rows = table.RowCount();
    std::vector<double> x(static_cast<std::size_t>(rows));
    bool labels = table.ColumnCount() > 0 && rows > 0;
    for (int row = 1; labels && row <= rows; ++row) {
        x[row - 1] = table.CellAsNumber(row, 0);
        // The walk stops at the first empty label, or at a label smaller than the one before it;
        // the positions are used then.
        labels = !table.CellIsEmpty(row, 0) && (row == 1 || x[row - 1] >= x[row - 2]);
    }
    // Equal first and last labels, as when all labels are equal, give no time span, so the
    // positions serve here too. x.back() is reached only when rows > 0.
    if (!labels || x.back() <= x.front())
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = static_cast<double>(i);
    return x;
}

TSeriesPreparation::TSeriesPreparation(const TDataTable& table, TGapFill gaps, TDetrend detrend)
    : Table(table), Gaps(gaps), Detrend(detrend)
{
    if (gaps == gfInterpolate || detrend == dtLinear)
        Abscissa_ = SeriesAbscissa(table);
}

std::vector<double> TSeriesPreparation::Series(int column) const
{
    const std::string& name = Table.ColumnName(column);
    std::vector<double> values = Table.ReadColumn(name);
    if (Gaps == gfInterpolate && !values.empty()) {
        std::vector<std::uint8_t> empty(values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            empty[i] = Table.CellIsEmpty(static_cast<int>(i) + 1, column);
        if (!Interpolate(values, empty, Abscissa_))
            throw ETableError("Column \"" + name +
                              "\" holds no value to fill its empty cells from");
    }
    // The trend comes off after filling, so interpolated cells count in the mean and in the line.
    RemoveTrend(values, Abscissa_, Detrend);
    return values;
}
