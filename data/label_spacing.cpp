#include "data/label_spacing.h"

#include "data/calendar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

TLabelSpacing NumberSpacing(const std::vector<double>& labels, int finestDigit)
{
    const double front = labels.front(), back = labels.back();
    const double last = static_cast<double>(labels.size() - 1);
    const double step = (back - front) / last;
    if (!(step > 0) || !std::isfinite(step))
        return {};
    const double largest = std::max(std::fabs(front), std::fabs(back));
    // Labels whose neighbouring doubles lie further apart than the step (integers past 2^53)
    // cannot show that step.
    if (std::nextafter(largest, std::numeric_limits<double>::infinity()) - largest > step)
        return {};
    // Deviations from the line through the first and the last label: the arithmetic's
    // rounding, and up to half a written unit at each end and at the label itself.
    double tolerance = 1e-6 * step + 1e-12 * largest;
    if (finestDigit != kUnknownDigit)
        tolerance = std::max(tolerance, std::min(std::pow(10.0, finestDigit), step / 4));
    for (std::size_t i = 1; i < labels.size(); ++i)
        if (std::fabs(labels[i] - (front + (back - front) * (static_cast<double>(i) / last))) >
            tolerance)
            return {};
    return {TLabelUnit::Label, step};
}

// The same difference between every two neighbours, or nothing.
template <typename Of>
bool ConstantStep(std::size_t count, Of of, long long& step)
{
    step = of(1) - of(0);
    for (std::size_t i = 2; i < count; ++i)
        if (of(i) - of(i - 1) != step)
            return false;
    return step > 0;
}

// Monthly or yearly dates share their day of the month, or all fall on a month's last day.
bool SameDayOfMonth(const std::vector<TCalendarDate>& dates)
{
    const auto lastDay = [](const TCalendarDate& d) {
        return d.Day == DaysInMonth(d.Year, d.Month);
    };
    const bool sameDay = std::all_of(dates.begin(), dates.end(), [&](const TCalendarDate& d) {
        return d.Day == dates.front().Day;
    });
    return sameDay || std::all_of(dates.begin(), dates.end(), lastDay);
}

TLabelSpacing DateSpacing(const std::vector<double>& days)
{
    std::vector<TCalendarDate> dates;
    dates.reserve(days.size());
    for (const double day : days)
        dates.push_back(DateOfDayCount(static_cast<long long>(std::floor(day))));
    const auto year = [&](std::size_t i) { return static_cast<long long>(dates[i].Year); };
    const auto month = [&](std::size_t i) { return MonthIndex(dates[i]); };
    const auto day = [&](std::size_t i) { return static_cast<long long>(std::floor(days[i])); };
    long long step = 0;
    if (SameDayOfMonth(dates)) {
        const bool sameMonth = std::all_of(dates.begin(), dates.end(), [&](const TCalendarDate& d) {
            return d.Month == dates.front().Month;
        });
        if (sameMonth && ConstantStep(dates.size(), year, step))
            return {TLabelUnit::Years, static_cast<double>(step)};
        if (ConstantStep(dates.size(), month, step))
            return {TLabelUnit::Months, static_cast<double>(step)};
    }
    if (ConstantStep(days.size(), day, step))
        return {TLabelUnit::Days, static_cast<double>(step)};
    return {};
}

} // namespace

TLabelSpacing LabelSpacingOf(const std::vector<double>& labels, bool dates, int finestDigit)
{
    if (labels.size() < 2)
        return {};
    return dates ? DateSpacing(labels) : NumberSpacing(labels, finestDigit);
}
