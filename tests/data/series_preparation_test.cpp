// A series as the analyses take it: empty cells read as 0 or interpolated against the labels
// (or the positions), then the mean or the least-squares line taken off.
#include "data/series_preparation.h"

#include "data/data_errors.h"
#include "data/data_loader.h"
#include "tests/data/temp_file.h"

#include <gtest/gtest.h>

namespace {

// The table is returned even if the load leaves it closed, so the test asserts IsOpen.
TDataTable Loaded(const std::string& text)
{
    const TTempFile file(text);
    TDataTable table;
    LoadDataFile(file.Path(), RegionalFormat{}, table); // point decimals, day.month.year
    return table;
}

struct TPreparationCase {
    const char* What;
    const char* Text;
    TGapFill Gaps;
    TDetrend Detrend;
    std::vector<double> Series; // of column 1
};

// Label gap: labels 0, 1, 4 with values 0, ?, 8 fill as 0 + (1/4)·8 = 2. Dates: 2 Jan is 1 of the
// 10 days from 1 to 11 Jan, giving 10 + 10/10 = 11. With ends filled, four equal labels give
// positions: 0, 2, 4, 6.
const TPreparationCase kCases[] = {
    {"empty cells read as 0", "T\tA\n0\t0\n1\t\n4\t8\n", gfZero, dtNone, {0, 0, 8}},
    {"a gap weighted by the labels", "T\tA\n0\t0\n1\tNaN\n4\t8\n", gfInterpolate, dtNone,
     {0, 2, 8}},
    {"ends take the nearest filled value", "T\tA\n1\t\n2\t5\n3\t\n4\t7\n5\t\n6\t\n",
     gfInterpolate, dtNone, {5, 5, 6, 7, 7, 7}},
    {"dates weigh by days", "DATE\tA\n01.01.2000\t10\n02.01.2000\t\n11.01.2000\t20\n",
     gfInterpolate, dtNone, {10, 11, 20}},
    {"an empty label: by position", "T\tA\n\t1\n1\t\n9\t3\n", gfInterpolate, dtNone, {1, 2, 3}},
    {"repeated labels share their gap by position", "T\tA\n1\t0\n1\t\n1\t\n1\t6\n2\t9\n",
     gfInterpolate, dtNone, {0, 2, 4, 6, 9}},
    {"mean taken off", "T\tA\n1\t1\n2\t2\n3\t6\n", gfZero, dtMean, {-2, -1, 3}},
    {"a line against uneven labels taken off", "T\tA\n0\t1\n1\t3\n5\t11\n6\t13\n", gfZero,
     dtLinear, {0, 0, 0, 0}},
    {"a line in days taken off", "DATE\tA\n30.12.1999\t7\n31.12.1999\t9\n09.01.2000\t27\n",
     gfZero, dtLinear, {0, 0, 0}},
    {"a line against positions when a label is empty", "T\tA\n\t1\n5\t2\n6\t3\n", gfZero,
     dtLinear, {0, 0, 0}},
    {"gaps filled before the line is fitted", "T\tA\n0\t1\n1\t\n2\t5\n3\t7\n", gfInterpolate,
     dtLinear, {0, 0, 0, 0}},
    {"empty cells as 0 count in the fit", "T\tA\n0\t0\n1\t\n2\t0\n3\t4\n", gfZero, dtLinear,
     {0.8, -0.4, -1.6, 1.2}},
};

TEST(SeriesPreparation, FillsGapsAndTakesOffTheTrend)
{
    for (const TPreparationCase& c : kCases) {
        SCOPED_TRACE(c.What);
        const TDataTable table = Loaded(c.Text);
        ASSERT_TRUE(table.IsOpen());
        // Series takes a column index counted from 0; column 1 is A.
        const std::vector<double> got = TSeriesPreparation(table, c.Gaps, c.Detrend).Series(1);
        ASSERT_EQ(got.size(), c.Series.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.Series[i], 1e-12) << "row " << i;
    }
}

TEST(SeriesPreparation, LabelsServeAsTheTimeAxisOnlyWhenTheyCan)
{
    // Repeated labels are kept when they span a range. Labels all equal, or one empty ("NA"), fall
    // back to positions 0, 1, 2 and so on.
    EXPECT_EQ(SeriesAbscissa(Loaded("T\tA\n0.5\t1\n2\t1\n2\t1\n")),
              (std::vector<double>{0.5, 2, 2}));
    EXPECT_EQ(SeriesAbscissa(Loaded("T\tA\n3\t1\n3\t1\n")), (std::vector<double>{0, 1}));
    EXPECT_EQ(SeriesAbscissa(Loaded("T\tA\nNA\t1\n3\t1\n4\t1\n")),
              (std::vector<double>{0, 1, 2}));
}

// NaN and an empty cell both count as gaps, so CO2 has no value at all.
TEST(SeriesPreparation, AColumnOfOnlyGapsIsRefusedByNameWhenInterpolated)
{
    const TDataTable table = Loaded("T\tA\tCO2\n1\t1\tNaN\n2\t2\t\n");
    // Reading gaps as 0 needs no value, so only interpolation is refused.
    EXPECT_EQ(TSeriesPreparation(table, gfZero, dtNone).Series(2), (std::vector<double>{0, 0}));
    try {
        TSeriesPreparation(table, gfInterpolate, dtNone).Series(2);
        ADD_FAILURE() << "not refused";
    } catch (const ETableError& refused) {
        EXPECT_STREQ(refused.what(), "Column \"CO2\" holds no value to fill its empty cells from");
    }
}

} // namespace
