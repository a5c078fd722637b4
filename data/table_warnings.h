#pragma once
// What a loaded table holds that its pictures will not show: empty cells, which the
// analyses read as 0 or fill (data/series_preparation.h), labels that are unevenly spaced or
// repeated, which the label axis draws as if they were even, and series whose values span
// less than the normalisations' smallest range (1e-100), which come out without detail.
// Nothing here changes the table.

#include "data/data_table.h"

#include <cstddef>
#include <string>
#include <vector>

struct TEmptyCells {
    std::string Column;
    std::size_t Count = 0;
    bool Labels = false; // the label column's, which no choice fills
};

struct TTableWarnings {
    std::vector<TEmptyCells> EmptyCells; // only columns with empty cells, label column first
    bool UnevenLabels = false;
    double SmallestStep = 0; // between neighbouring distinct labels, when there are any
    double LargestStep = 0;
    std::size_t RepeatedLabels = 0; // rows whose label equals the row's before
    bool DateLabels = false;        // steps are then counted in days
    std::vector<std::string> FlatSeries; // series (column 1 on) spanning less than 1e-100

    bool Any() const
    {
        return !EmptyCells.empty() || UnevenLabels || RepeatedLabels > 0 || !FlatSeries.empty();
    }
};

// The warnings of an open table whose column 0 holds the labels (rows in label order, as a
// loaded text table has them). A closed table has none.
TTableWarnings FindTableWarnings(const TDataTable& table);
