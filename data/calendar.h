#pragma once
// The calendar of the table's dates, which are stored as day counts since 30 December 1899
// (the proleptic Gregorian calendar, whole days).

struct TCalendarDate {
    int Year;
    int Month; // 1..12
    int Day;   // 1..31
};

// The calendar date of a day count since 30 December 1899.
TCalendarDate DateOfDayCount(long long dayCount);

// How many days the month has in that year.
int DaysInMonth(int year, int month);

// Months since year 0: consecutive months differ by 1 across years.
inline long long MonthIndex(const TCalendarDate& date)
{
    return static_cast<long long>(date.Year) * 12 + (date.Month - 1);
}
