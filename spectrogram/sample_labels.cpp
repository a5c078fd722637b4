#include "spectrogram/sample_labels.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The described axis wrote a month mark on every first of a month of daily data; such marks
// lie at least 28 samples apart, and so must the marks of every other calendar step.
constexpr int kLeastMarkGap = 28;
// Months between marks, from one month to a thousand years.
constexpr int kMarkSteps[] = {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200, 2400, 6000, 12000};

std::string DateMark(const TCalendarDate& d, int stepMonths)
{
    char text[16];
    if (stepMonths < 12)
        std::snprintf(text, sizeof text, "%02d-%02d", ((d.Year % 100) + 100) % 100, d.Month);
    else
        std::snprintf(text, sizeof text, "%d", d.Year);
    return text;
}

// The samples that open a period of `stepMonths` (the first sample in it, and sample 0 only
// when it is the period's first day).
std::vector<int> PeriodOpenings(const std::vector<TCalendarDate>& dates, int stepMonths)
{
    std::vector<int> columns;
    long long previous = 0;
    for (std::size_t c = 0; c < dates.size(); ++c) {
        const long long month = MonthIndex(dates[c]);
        const long long period = month / stepMonths;
        const bool opens = c == 0 ? dates[c].Day == 1 && month % stepMonths == 0
                                  : period != previous;
        if (opens)
            columns.push_back(static_cast<int>(c));
        previous = period;
    }
    return columns;
}

int LeastGap(const std::vector<int>& columns)
{
    int least = std::numeric_limits<int>::max();
    for (std::size_t i = 1; i < columns.size(); ++i)
        least = std::min(least, columns[i] - columns[i - 1]);
    return least;
}

TSampleMarks DateMarks(const TDataTable& table, int width)
{
    std::vector<TCalendarDate> dates;
    for (int c = 0; c < width; ++c) {
        const double day = std::floor(table.CellAsNumber(c + 1, 0));
        dates.push_back(DateOfDayCount(static_cast<long long>(day)));
    }
    TSampleMarks marks;
    for (const int step : kMarkSteps) {
        marks.Columns = PeriodOpenings(dates, step);
        if (LeastGap(marks.Columns) < kLeastMarkGap)
            continue;
        for (const int c : marks.Columns)
            marks.Texts.push_back(DateMark(dates[static_cast<std::size_t>(c)], step));
        return marks;
    }
    return {};
}

TSampleMarks NumberMarks(const TDataTable& table, int width)
{
    TSampleMarks marks;
    for (int c = 0; c < width; c += 30) {
        try {
            marks.Texts.push_back(NumericLabel(table.CellAsNumber(c + 1, 0)));
            marks.Columns.push_back(c);
        } catch (const std::exception&) {
            // A label that cannot be read gets no mark; the picture goes on.
        }
    }
    return marks;
}

} // namespace

std::string NumericLabel(double value)
{
    char text[32];
    if (std::fabs(std::trunc(value)) >= 100000.0)
        std::snprintf(text, sizeof text, "%.4E", value);
    else
        std::snprintf(text, sizeof text, "%.0f", std::round(value) + 0.0); // no "-0"
    return text;
}

TSampleMarks SampleMarks(const TDataTable& table, int width)
{
    width = std::min(width, table.RowCount());
    return table.ColumnKind(0) == ckDate ? DateMarks(table, width) : NumberMarks(table, width);
}
