#pragma once
// The marks under the sample columns of a 1-D picture: every thirtieth label for numbered
// data, month or year marks for dated data, with a grid line through the bands at each.

#include "data/calendar.h"
#include "data/data_table.h"

#include <string>
#include <vector>

// The marked columns of a picture, with their texts, in column order.
struct TSampleMarks {
    std::vector<int> Columns;
    std::vector<std::string> Texts;
};

// The label of a numeric sample: the value rounded to a whole number, halves away from zero;
// values whose integer part has more than five digits in exponent notation.
std::string NumericLabel(double value);

// The marks of the first `width` samples of `table`. Numbers: the label of every thirtieth
// sample (0, 30, 60, ...). Dates, always the dates stored for the samples: "yy-mm" on the
// first sample of each month (of a daily series, each first of a month, sample 0 only when it
// is one); where that puts marks closer than 28 samples (monthly, weekly, yearly data), the
// first sample of every 2, 3 or 6 months, or "yyyy" on that of every 1, 2, 5, 10, ... years:
// the finest that keeps its marks 28 samples apart.
TSampleMarks SampleMarks(const TDataTable& table, int width);
