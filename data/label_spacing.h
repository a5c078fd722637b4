#pragma once
// How the labels of a table's first column are spaced: evenly in their own units (label
// units for numbers; days, months or years for dates), or not evenly at all. Periods are then
// given in those units, or in samples.

#include <climits>
#include <vector>

enum class TLabelUnit { Uneven, Label, Days, Months, Years };

struct TLabelSpacing {
    TLabelUnit Unit = TLabelUnit::Uneven;
    double Step = 0; // in Unit, when even

    bool Even() const { return Unit != TLabelUnit::Uneven; }
};

// The finest written digit of a column's numbers is not known (a table not read from text).
inline constexpr int kUnknownDigit = INT_MIN;

// Numbers (ascending) are evenly spaced when each lies within half a unit of its last written
// digit of one even sequence: `finestDigit` is the power of ten of the finest digit written in
// the column (-4 for 1958.0833), so decimal years written to 4 places step evenly although
// their steps read 0.0833 or 0.0834; a missing sample still shows (the rounding allowed stays
// below a quarter step). Dates (day counts, ascending) step evenly in days when every step has
// the same number of days; in months when all lie on the same day of their month (or each on
// its month's last day) the same number of months apart; in years when they also share their
// month and lie the same number of years apart. Fewer than two labels are uneven.
TLabelSpacing LabelSpacingOf(const std::vector<double>& labels, bool dates, int finestDigit);
