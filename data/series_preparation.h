#pragma once
// A series of the table as every analysis takes it: the column's values with its empty cells
// read as 0 or filled by linear interpolation, then with its mean or least-squares line taken
// off. Interpolation and the line run against the label values when they can serve as a time
// axis (numbers or dates, every label filled, ascending, not all equal), else against the
// sample positions 0, 1, 2, ...

#include "data/data_table.h"
#include "engine/analysis_kinds.h"

#include <vector>

class TSeriesPreparation {
public:
    // Holds on to `table`, which must outlive it and stay unchanged.
    TSeriesPreparation(const TDataTable& table, TGapFill gaps, TDetrend detrend);

    // The values of column `column` (a series, 1 to ColumnCount - 1), one per row in row
    // order. Interpolation fills each empty cell between its nearest filled neighbours,
    // weighted by their labels; cells before the first or after the last filled one take
    // that one's value. Throws ETableError naming the column when it is to be interpolated
    // and holds no value at all.
    std::vector<double> Series(int column) const;

    // Where the rows lie in time: the labels, or the positions (see above).
    const std::vector<double>& Abscissa() const { return Abscissa_; }

private:
    const TDataTable& Table;
    TGapFill Gaps;
    TDetrend Detrend;
    std::vector<double> Abscissa_; // made only when the gaps or the trend need it
};

// The rows' time axis of `table`: its labels (column 0) when every one is filled and they
// ascend to a larger last one, else the positions 0 .. RowCount - 1.
std::vector<double> SeriesAbscissa(const TDataTable& table);
