#include "data/table_warnings.h"

#include <algorithm>
#include <cmath>

namespace {

std::size_t EmptyCount(const TDataTable& table, int column)
{
    std::size_t count = 0;
    for (int row = 1; row <= table.RowCount(); ++row)
        count += table.CellIsEmpty(row, column);
    return count;
}

// The distinct labels step evenly by the rule the rulers use (data/label_spacing.h): in
// their written precision, and for dates in days, months or years.
void FindLabelSpacing(const TDataTable& table, TTableWarnings& warnings)
{
    std::vector<double> distinct;
    for (int row = 1; row <= table.RowCount(); ++row) {
        if (table.CellIsEmpty(row, 0))
            continue;
        const double label = table.CellAsNumber(row, 0);
        if (!distinct.empty()) {
            const double step = label - distinct.back();
            if (step == 0) {
                ++warnings.RepeatedLabels;
                continue;
            }
            const bool first = distinct.size() == 1;
            warnings.SmallestStep = first ? step : std::min(warnings.SmallestStep, step);
            warnings.LargestStep = first ? step : std::max(warnings.LargestStep, step);
        }
        distinct.push_back(label);
    }
    warnings.UnevenLabels =
        distinct.size() > 1 &&
        !LabelSpacingOf(distinct, table.ColumnKind(0) == ckDate, table.FinestDigit(0)).Even();
}

// The normalisations replace a smaller range by this one, so such a series' picture is a
// wash of one colour and its curve a flat line.
constexpr double kSmallestRange = 1e-100;

bool SpansLessThanTheSmallestRange(const TDataTable& table, int column)
{
    double lowest = 0, highest = 0;
    for (int row = 1; row <= table.RowCount(); ++row) {
        const double value = table.CellAsNumber(row, column);
        lowest = row == 1 ? value : std::min(lowest, value);
        highest = row == 1 ? value : std::max(highest, value);
    }
    return highest - lowest < kSmallestRange;
}

} // namespace

TTableWarnings FindTableWarnings(const TDataTable& table)
{
    TTableWarnings warnings;
    if (!table.IsOpen())
        return warnings;
    for (int column = 0; column < table.ColumnCount(); ++column) {
        const std::size_t empty = EmptyCount(table, column);
        if (empty > 0)
            warnings.EmptyCells.push_back({table.ColumnName(column), empty, column == 0});
    }
    if (table.ColumnCount() > 0) {
        warnings.DateLabels = table.ColumnKind(0) == ckDate;
        FindLabelSpacing(table, warnings);
    }
    for (int column = 1; column < table.ColumnCount() && table.RowCount() > 1; ++column)
        if (SpansLessThanTheSmallestRange(table, column))
            warnings.FlatSeries.push_back(table.ColumnName(column));
    return warnings;
}
