// Files written under another convention than the user's regional one: decimal points or
// commas, three date forms, CSV with commas or semicolons, as spreadsheets, pandas and R
// write them. The regional format comes first; an ambiguous file follows it.
#include "data/data_loader.h"
#include "data/layout_detection.h"
#include "tests/data/table_dump.h"
#include "tests/data/temp_file.h"

#include "engine/errors.h"

#include <gtest/gtest.h>

namespace {

const RegionalFormat kRussian{',', doDayMonthYear, '.'};
const RegionalFormat kEnglish{'.', doMonthDayYear, '/'};

struct TLayoutCase {
    const char* What;
    std::string_view Bytes;
    const RegionalFormat* Regional;
    const char* Note; // what the status bar says of the layout
    const char* Names;
    const char* Rows;
};

const TLayoutCase kLayoutCases[] = {
    {"regional commas", "A\tB\n1\t1,5\n", &kRussian, "", "A|B", "1 1.5"},
    {"points under Russian settings", "A\tB\n1\t1.5\n2\t2.5\n", &kRussian,
     "read with the decimal separator '.'", "A|B", "1 1.5|2 2.5"},
    {"commas under English settings", "A\tB\n1\t1,5\n", &kEnglish,
     "read with the decimal separator ','", "A|B", "1 1.5"},
    {"headerless points under Russian settings", "1.5\t2\n2.5\t3\n", &kRussian,
     "read with the decimal separator '.'", "V0000|V0001", "1.5 2|2.5 3"},
    {"day.month.year under English settings", "DATE\tV\n31.01.2022\t1\n01.02.2022\t2\n",
     &kEnglish, "read with dates as dd.mm.yyyy", "DATE|V", "44592 1|44593 2"},
    {"month/day/year under Russian settings", "DATE\tV\n1/31/2022\t1\n", &kRussian,
     "read with dates as mm/dd/yyyy", "DATE|V", "44592 1"},
    {"year-month-day under Russian settings", "DATE\tV\n2022-01-31\t1,5\n", &kRussian,
     "read with dates as yyyy-mm-dd", "DATE|V", "44592 1.5"},
    {"year-month-day under English settings", "DATE\tV\n2022-01-31\t1.5\n", &kEnglish,
     "read with dates as yyyy-mm-dd", "DATE|V", "44592 1.5"},
    {"Russian dates with decimal points (CO2)", "DATE\tCO2\n15.03.1958\t315.71\n", &kEnglish,
     "read with dates as dd.mm.yyyy", "DATE|CO2", "21259 315.70999999999998"},
    {"the same under Russian settings", "DATE\tCO2\n15.03.1958\t315.71\n", &kRussian,
     "read with the decimal separator '.'", "DATE|CO2", "21259 315.70999999999998"},
    {"CSV with commas", "time,x\n0.5,1.25\n1.0,2\n", &kRussian,
     "read with the decimal separator '.', fields separated by ','", "time|x",
     "0.5 1.25|1 2"},
    {"CSV with semicolons and decimal commas", "A;B\n1;2,5\n", &kEnglish,
     "read with the decimal separator ',', fields separated by ';'", "A|B", "1 2.5"},
    {"pandas: the index without a name, a gap", ",x\n0,0.5\n1,\n2,NaN\n", &kRussian,
     "read with the decimal separator '.', fields separated by ','", "V0000|x",
     "0 0.5|1 _|2 _"},
    {"R: quoted names and row names", "\"\",\"x\"\n\"1\",0.5\n\"2\",0.25\n", &kEnglish,
     "read with fields separated by ','", "V0000|x", "1 0.5|2 0.25"},
    {"a quoted separator and quote", "\"T\";\"a;\"\"b\"\"\"\n1;2\n", &kEnglish,
     "read with fields separated by ';'", "T|a;\"b\"", "1 2"},
    {"what reads regionally stays regional", "A,B\tC\n1\t2\n", &kEnglish, "", "A,B|C", "1 2"},
};

TEST(LayoutDetection, ReadsFilesOfTheCommonLayoutsUnderEitherSettings)
{
    for (const TLayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.What);
        const TTempFile file(c.Bytes);
        TDataTable table;
        const TLoaded loaded = LoadDataFile(file.Path(), *c.Regional, table);
        EXPECT_EQ(LayoutNote(loaded.Layout, *c.Regional), c.Note);
        EXPECT_EQ(DumpNames(table), c.Names);
        EXPECT_EQ(DumpRows(table), c.Rows);
    }
}

// "1,5" is one number with decimal commas and two with comma-separated fields: the user's
// settings decide, and under English ones the file does not read.
TEST(LayoutDetection, AnAmbiguousFileFollowsTheRegionalFormat)
{
    const std::string_view ambiguous = "1,5\n2,5\n";
    EXPECT_EQ(FindTextLayout(ambiguous, kEnglish), (TTextLayout{'\t', kEnglish}));
    EXPECT_EQ(FindTextLayout(ambiguous, kRussian), (TTextLayout{'\t', kRussian}));
    const TTempFile file(ambiguous);
    TDataTable table;
    EXPECT_THROW(LoadDataFile(file.Path(), kEnglish, table), TulvoError);
}

TEST(LayoutDetection, ANamedFormatIsNotSecondGuessed)
{
    TReadingChoice points(kEnglish);
    points.FindDecimalSeparator = false;
    const std::string_view commas = "A\tB\n1\t1,5\n";
    EXPECT_EQ(FindTextLayout(commas, points), (TTextLayout{'\t', kEnglish}));
    TReadingChoice noDates(kEnglish);
    noDates.FindDateForm = false;
    EXPECT_EQ(FindTextLayout("DATE\tV\n31.01.2022\t1\n", noDates), (TTextLayout{'\t', kEnglish}));
    // The separator of a CSV file is found all the same.
    EXPECT_EQ(FindTextLayout("A;B\n1;2\n", points).FieldSeparator, ';');
}

// Only the first lines decide; a later line that does not read under the layout found stops
// the load there, with the layout's words.
TEST(LayoutDetection, LaterLinesAreReadUnderTheLayoutOfTheFirst)
{
    std::string text = "A\tB\n";
    for (int i = 1; i <= 150; ++i)
        text += std::to_string(i) + "\t" + std::to_string(i) + ".5\n";
    text += "151\t1,5\n";
    const TTempFile file(text);
    TDataTable table;
    try {
        LoadDataFile(file.Path(), kRussian, table);
        ADD_FAILURE() << "the load succeeded";
    } catch (const TulvoError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Ошибка в строке :152 (column \"B\": \"1,5\" is not a number with the decimal "
                  "separator '.' (it is one with ','))");
    }
}

} // namespace
