/*
 * Tests how LoadDataFile turns tab-separated bytes into a TDataTable: when the first line is a
 * header, how headerless columns are named, sorting by the first column, empty cells, line ends,
 * trimming, Ctrl-Z, the byte-order mark, dates and words for missing values. It also tests the
 * progress callback's line counters and cancellation. Each case writes its bytes to a TTempFile,
 * loads them under a RegionalFormat and compares the DumpNames and DumpRows strings. A thrown
 * ECancelled must leave the table closed.
 */
#include "data/data_loader.h"
#include "tests/data/table_dump.h"
#include "tests/data/temp_file.h"

#include "engine/errors.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Going by the cases below, the fields are the decimal mark, the order of day and month, and the
// date separator.
const RegionalFormat kRussian{',', doDayMonthYear, '.'};
const RegionalFormat kEnglish{'.', doMonthDayYear, '/'};

// Every text load must report no Picture; the English format is the default.
TDataTable LoadText(std::string_view bytes, const RegionalFormat& format = kEnglish)
{
    const TTempFile file(bytes);
    TDataTable table;
    EXPECT_FALSE(LoadDataFile(file.Path(), format, table).Picture);
    return table;
}

struct TReadCase {
    const char* What;
    std::string_view Bytes;
    const RegionalFormat* Format;
    const char* Names;
    const char* Rows;
};

// Names are joined by '|'; rows are joined by '|', their cells by spaces, with '_' for an empty
// cell. In "no header", "12" reads as a number, so the first line is data and the columns become
// V0000 and V0001; sorting by the first column then gives "4 5|12 3". In the date cases, 1 Jan
// 1900 reads as 2 and 2 Jan as 3.
const TReadCase kReadCases[] = {
    {"header", "A\tB\n1\t2\n", &kEnglish, "A|B", "1 2"},
    {"no header", "12\t3\n4\t5\n", &kEnglish, "V0000|V0001", "4 5|12 3"},
    {"comma number starts data", "1,5\t2\n", &kRussian, "V0000|V0001", "1.5 2"},
    {"point number is a header under commas", "1.5\t2\n", &kRussian, "1.5|2", ""},
    {"first field trimmed for the test", " 12 \t3\n", &kEnglish, "V0000|V0001", "12 3"},
    {"names untrimmed", "A\t B \n", &kEnglish, "A| B ", ""},
    {"sorted by the first column", "L\tS\n3\t30\n1\t10\n2\t20\n", &kEnglish, "L|S",
     "1 10|2 20|3 30"},
    {"equal labels keep file order", "L\tS\n2\t1\n1\t2\n2\t3\n1\t4\n", &kEnglish, "L|S",
     "1 2|1 4|2 1|2 3"},
    {"fewer fields leave empty cells", "A\tB\tC\n1\n2\t5\n", &kEnglish, "A|B|C", "1 _ _|2 5 _"},
    {"two tabs give an empty cell", "A\tB\tC\n1\t\t3\n", &kEnglish, "A|B|C", "1 _ 3"},
    {"blank line is an empty row, sorted first", "A\tB\n-5\t1\n\n7\t2\n", &kEnglish, "A|B",
     "_ _|-5 1|7 2"},
    {"blank-only line is an empty row", "A\tB\n3\t1\n \t \n", &kEnglish, "A|B", "_ _|3 1"},
    {"two line ends at the end add an empty row", "A\n1\n\n", &kEnglish, "A", "_|1"},
    {"one line end at the end adds nothing", "A\n1\n", &kEnglish, "A", "1"},
    {"no line end at the end", "A\n1", &kEnglish, "A", "1"},
    {"header only", "A\tB", &kEnglish, "A|B", ""},
    {"CR LF line ends", "A\tB\r\n1\t2\r\n", &kEnglish, "A|B", "1 2"},
    {"CRs at a line end", "A\tB\r\r\n1\t2\r\r\n", &kEnglish, "A|B", "1 2"},
    {"CR at a field edge is trimmed", "A\tB\n1\r\t2\n", &kEnglish, "A|B", "1 2"},
    {"fields trimmed of codes up to 32", "A\tB\n \x01" "1\x1f\t\v2 \n", &kEnglish, "A|B", "1 2"},
    {"Ctrl-Z ends the file", "A\n2\n1\x1A", &kEnglish, "A", "1|2"},
    {"Ctrl-Z mid-line ends the last line", "A\tB\n1\t2\x1A\r\n", &kEnglish, "A|B", "1 2"},
    {"padding after Ctrl-Z", std::string_view("A\n1\n\x1A\x1A\0\n  ", 10), &kEnglish, "A", "1"},
    {"UTF-8 byte-order mark skipped", "\xEF\xBB\xBF" "7\t8\n", &kEnglish, "V0000|V0001", "7 8"},
    {"minus zero", "A\n-0\n", &kEnglish, "A", "-0"},
    {"headerless matrix sorted too", "5\t1\n2\t2\n9\t3\n", &kEnglish, "V0000|V0001",
     "2 2|5 1|9 3"},
    {"dates under Russian settings", "MYDATE\tV\n02.01.1900\t1,5\n01.01.1900\t2\n", &kRussian,
     "MYDATE|V", "2 2|3 1.5"},
    {"dates under English settings", "DATE\tV\n1/2/1900\t1.5\n", &kEnglish, "DATE|V", "3 1.5"},
    {"words for a missing value are empty cells",
     "A\tB\tC\tD\n1\tNaN\tNA\tN/A\n2\tnull\t#N/A\tNone\n3\t nan \tNULL\t-1.#IND\n", &kEnglish,
     "A|B|C|D", "1 _ _ _|2 _ _ _|3 _ _ _"},
    {"a missing date is an empty cell", "DATE\tV\nNaN\t1\n1/2/1900\tNA\n", &kEnglish, "DATE|V",
     "_ 1|3 _"},
};

TEST(TextReader, ReadsTheCasesOfTheFormat)
{
    for (const TReadCase& c : kReadCases) {
        // Names the failing case in the message, since every case runs inside one test.
        SCOPED_TRACE(c.What);
        const TDataTable table = LoadText(c.Bytes, *c.Format);
        EXPECT_TRUE(table.IsOpen());
        EXPECT_EQ(DumpNames(table), c.Names);
        EXPECT_EQ(DumpRows(table), c.Rows);
    }
}

TEST(TextReader, MakesDateColumnsOnlyForUpperCaseDateInTheName)
{
    // Only the upper-case letters DATE anywhere in a name give a date column, so UPDATES counts
    // but "dates" and "Dat" do not. A headerless column is always a number.
    const TDataTable table = LoadText("DATE\tMYDATE\tUPDATES\tdates\tDat\n");
    const TColumnKind expected[] = {ckDate, ckDate, ckDate, ckNumber, ckNumber};
    for (int c = 0; c < table.ColumnCount(); ++c)
        EXPECT_EQ(table.ColumnKind(c), expected[c]) << table.ColumnName(c);
    EXPECT_EQ(LoadText("12\t3\n").ColumnKind(0), ckNumber);
}

TEST(TextReader, ReadsARussianSpreadsheetExport)
{
    TDataTable table;
    std::vector<long long> counters;
    // The callback receives line counts; a file this short reports only once, at the end.
    LoadDataFile(TULVO_FIXTURES "/data/dated_series_ru.txt", kRussian, table,
                 [&](long long line) { counters.push_back(line); });
    EXPECT_EQ(DumpNames(table), "DATE|River|Rain");
    EXPECT_EQ(table.ColumnKind(0), ckDate);
    // Values are dumped at full precision, so 0.7 shows as its nearest double.
    EXPECT_EQ(DumpRows(table), "_ _ _|38353 0.25 _|38354 _ 0.69999999999999996|38355 1.5 -2");
    EXPECT_EQ(counters, (std::vector<long long>{5})); // the header counts
}

TEST(TextReader, ReportsTheLineCounterEvery100LinesAndAtTheEnd)
{
    std::string text = "A\tB\n";
    for (int i = 0; i < 250; ++i)
        text += std::to_string(i) + "\t1\n";
    const TTempFile file(text);
    TDataTable table;
    std::vector<long long> counters;
    LoadDataFile(file.Path(), kEnglish, table, [&](long long line) { counters.push_back(line); });
    // The 251 lines are the header and 250 rows: the counter is reported every 100 lines and once
    // more with the total.
    EXPECT_EQ(counters, (std::vector<long long>{100, 200, 251}));
    EXPECT_EQ(table.RowCount(), 250);
}

// With no header all 1000 lines are data. The callback throws on its first report of 300.
TEST(TextReader, StopsWhenTheProgressCallbackCancels)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += std::to_string(i) + "\n";
    const TTempFile file(text);
    TDataTable table;
    std::vector<long long> counters;
    const auto cancelAt300 = [&](long long line) {
        counters.push_back(line);
        if (line == 300)
            throw ECancelled();
    };
    EXPECT_THROW(LoadDataFile(file.Path(), kEnglish, table, cancelAt300), ECancelled);
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(counters, (std::vector<long long>{100, 200, 300, 300}));
}

// Reading a large file and counting its lines come before the first row: a stop is heard
// there too, between the MiB, with 0 lines read (a file under a MiB reports as before).
TEST(TextReader, StopsWhileTheFileIsReadAndItsLinesCounted)
{
    std::string text;
    // Builds at least 5 MiB, so both reading and counting make one call per MiB before any row is
    // read.
    for (int i = 0; text.size() < (std::size_t(5) << 20); ++i)
        text += std::to_string(i) + "\t1\n";
    const TTempFile file(text);
    for (const int stopAt : {1, 8}) { // while reading, then counting (5 MiB each)
        TDataTable table;
        std::vector<long long> counters;
        const auto stop = [&](long long line) {
            counters.push_back(line);
            if (static_cast<int>(counters.size()) == stopAt)
                throw ECancelled();
        };
        EXPECT_THROW(LoadDataFile(file.Path(), kEnglish, table, stop), ECancelled);
        EXPECT_FALSE(table.IsOpen());
        // No row was read: every call came before the first (the count's stop is also
        // reported once more at the end of the rows).
        EXPECT_GE(counters.size(), static_cast<std::size_t>(stopAt));
        // Every reported count is 0, because the stop comes before the first row.
        EXPECT_EQ(std::count(counters.begin(), counters.end(), 0), std::ssize(counters));
    }
}

TEST(TextReader, NamesColumnsWithoutAHeaderByFourDigitsAtLeast)
{
    // The number is zero-padded to four digits and grows past them, as 10000 shows.
    EXPECT_EQ(NumberedColumnName(0), "V0000");
    EXPECT_EQ(NumberedColumnName(42), "V0042");
    EXPECT_EQ(NumberedColumnName(9999), "V9999");
    EXPECT_EQ(NumberedColumnName(10000), "V10000");
}

TEST(TextReader, ReadsTheMatrixFixtureSortedByItsFirstColumn)
{
    TDataTable table;
    // Rows are sorted by the first column, as in a file with a header.
    LoadDataFile(TULVO_FIXTURES "/data/matrix_en.txt", kEnglish, table);
    EXPECT_EQ(DumpRows(table), "2 -100 2|5 0.5 1|9 3 3");
}

} // namespace
