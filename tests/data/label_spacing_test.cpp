// When labels step evenly, and in which unit: numbers in the precision they were written
// with, dates by the calendar. Label columns are read from text, as a user's file gives them.
#include "data/data_loader.h"
#include "data/label_spacing.h"
#include "data/table_warnings.h"
#include "tests/data/temp_file.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

// Day.month.year with '.', matching the date labels written in the cases below.
const RegionalFormat kPoints{'.', doDayMonthYear, '.'};

// Dates selects the DATE header so that the loader reads the labels as dates. Step is only checked
// when the spacing comes out even.
struct TSpacingCase {
    const char* What;
    std::string Labels; // one per line
    bool Dates;
    TLabelUnit Unit;
    double Step;
};

// Every line, the last included, ends in a newline, which the splitting loop in the test needs.
std::string Lines(int count, const std::function<std::string(int)>& line)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line(i) + "\n";
    return text;
}

std::string Formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The cases are built once, on the first call.
const std::vector<TSpacingCase>& Cases()
{
    static const std::vector<TSpacingCase> kCases = {
        {"decimal years to 4 places (steps 0.0833 and 0.0834)",
         Lines(120, [](int i) { return Formatted("%.4f", 1958 + i / 12.0); }), false,
         TLabelUnit::Label, 1 / 12.0},
        {"decimal years to 2 places",
         Lines(36, [](int i) { return Formatted("%.2f", 1990 + i / 12.0); }), false,
         TLabelUnit::Label, 1 / 12.0},
        {"decimal years with a missing month",
         Lines(40, [](int i) { return Formatted("%.4f", 1958 + (i < 20 ? i : i + 1) / 12.0); }),
         false, TLabelUnit::Uneven, 0},
        {"whole numbers", Lines(50, [](int i) { return std::to_string(3 * i + 7); }), false,
         TLabelUnit::Label, 3},
        {"whole numbers with a gap",
         Lines(200, [](int i) { return std::to_string(i < 100 ? i : i + 1); }), false,
         TLabelUnit::Uneven, 0},
        {"exponents", "1e3\n1.5e3\n2e3\n2.5e3\n", false, TLabelUnit::Label, 500},
        {"daily", Lines(31, [](int i) { return Formatted("%02.0f.01.2020", i + 1.0); }), true,
         TLabelUnit::Days, 1},
        {"weekly", "01.01.2020\n08.01.2020\n15.01.2020\n22.01.2020\n", true, TLabelUnit::Days, 7},
        {"monthly (28 to 31 days)",
         Lines(30,
               [](int i) {
                   // Months are written unpadded, e.g. "15.1.1958".
                   return "15." + std::to_string(i % 12 + 1) + "." + std::to_string(1958 + i / 12);
               }),
         true, TLabelUnit::Months, 1},
        {"monthly at the months' ends", "31.01.2021\n28.02.2021\n31.03.2021\n30.04.2021\n", true,
         TLabelUnit::Months, 1},
        {"quarterly", "01.01.2021\n01.04.2021\n01.07.2021\n01.10.2021\n01.01.2022\n", true,
         TLabelUnit::Months, 3},
        {"yearly (365 and 366 days)", "01.07.1999\n01.07.2000\n01.07.2001\n01.07.2002\n", true,
         TLabelUnit::Years, 1},
        {"a month missing", "15.01.2021\n15.02.2021\n15.04.2021\n15.05.2021\n", true,
         TLabelUnit::Uneven, 0},
        {"days of no rule", "01.01.2021\n02.01.2021\n05.01.2021\n", true, TLabelUnit::Uneven, 0},
    };
    return kCases;
}

TEST(LabelSpacing, OfLabelColumnsAsWritten)
{
    for (const TSpacingCase& c : Cases()) {
        SCOPED_TRACE(c.What);
        std::string text = c.Dates ? "DATE\tX\n" : "N\tX\n";
        // Labels are split at each '\n'; any text after the last newline would be dropped.
        for (std::size_t at = 0, end; (end = c.Labels.find('\n', at)) != std::string::npos;
             at = end + 1)
            text += c.Labels.substr(at, end - at) + "\t1\n";
        const TTempFile file(text);
        TDataTable table;
        LoadDataFile(file.Path(), kPoints, table);
        std::vector<double> labels;
        for (int row = 1; row <= table.RowCount(); ++row)
            labels.push_back(table.CellAsNumber(row, 0));
        // The spacing is judged from the label values, the date flag and the finest written digit.
        const TLabelSpacing spacing = LabelSpacingOf(labels, c.Dates, table.FinestDigit(0));
        EXPECT_EQ(spacing.Unit, c.Unit);
        if (spacing.Even()) {
            // The first and last labels are rounded too: within a unit over the span.
            EXPECT_NEAR(spacing.Step, c.Step, 5e-3 * c.Step);
        }
        // The table's warning follows the same rule.
        EXPECT_EQ(FindTableWarnings(table).UnevenLabels, !spacing.Even());
    }
}

// The finest digit is the power of ten of the last written digit. 1958.0833 gives -4, 12 gives 0,
// and 1.5e3 = 1500 gives 2. 3.25E-2 = 0.0325 gives -4, and a column of empty labels gives
// kUnknownDigit.
TEST(LabelSpacing, TheReaderNotesTheFinestDigitOfTheLabels)
{
    const struct {
        const char* Labels;
        int Digit;
    } cases[] = {{"1958.0833\n1958.5\n", -4},
                 {"12\n13\n", 0},
                 {"1.5e3\n2e3\n", 2},
                 {"2e-3\n3.25E-2\n", -4},
                 {"\n\n", kUnknownDigit}};
    for (const auto& c : cases) {
        const TTempFile file(std::string("N\tX\n") + c.Labels);
        TDataTable table;
        LoadDataFile(file.Path(), kPoints, table);
        EXPECT_EQ(table.FinestDigit(0), c.Digit) << c.Labels;
    }
}

} // namespace
