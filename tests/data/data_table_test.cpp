/*
 * Tests the data table through its lifecycle: columns are added while it is closed, Open makes it
 * take rows, and Close drops the columns again. Cells are addressed by a row counted from 1 and a
 * column counted from 0. Names are matched case-insensitively wherever a column is looked up. A
 * sort reorders rows stably while RowInAppendOrder still finds each row by when it was appended.
 * ReserveRows refuses a size it cannot afford before it allocates anything.
 */
#include "data/data_table.h"

#include "data/data_errors.h"

#include <gtest/gtest.h>

#include <functional>

#include <vector>

namespace {

// A mask byte of 0 marks a filled cell.
constexpr std::uint8_t E = 1; // an empty cell in the masks below

// A table of a label column and one series, opened with the given rows.
TDataTable LabelledTable(const std::vector<double>& labels, const std::vector<std::uint8_t>& empty)
{
    // The Series cell of each row holds its index i, so after a sort it tells where that row
    // started.
    TDataTable table;
    table.AddColumn("Label", ckNumber);
    table.AddColumn("Series", ckNumber);
    // Every test adds its columns first, opens the table, and only then appends rows.
    table.Open();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const double row[] = {labels[i], static_cast<double>(i)};
        // Only the label may be empty; the Series cell is always filled.
        const std::uint8_t rowEmpty[] = {empty[i], 0};
        table.AppendRow(row, rowEmpty);
    }
    return table;
}

// Only ETableError is caught, so any other exception escapes and fails the test. A call that
// returns normally is reported as a failure, and both the message and kind() must match.
void ExpectError(const std::function<void()>& action, const std::string& message)
{
    try {
        action();
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const ETableError& error) {
        EXPECT_EQ(error.what(), message);
        EXPECT_EQ(error.kind(), "ETableError");
    }
}

// IsEmpty is false while the table is closed and true once it is open with no rows. Close also
// drops the columns: ColumnCount falls back to 0.
TEST(DataTable, StartsClosedAndOffersNoRows)
{
    TDataTable table;
    EXPECT_FALSE(table.IsOpen());
    EXPECT_FALSE(table.IsEmpty());
    EXPECT_EQ(table.RowCount(), 0);
    table.AddColumn("A", ckDate);
    table.Open();
    EXPECT_TRUE(table.IsOpen());
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.ColumnKind(0), ckDate);
    table.Close();
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(table.ColumnCount(), 0);
}

// The Cyrillic pair shows that case folding goes beyond ASCII, and the error repeats the name as
// it was given. FindColumn returns a column index counted from 0.
TEST(DataTable, NamesAreNonEmptyAndUniqueWhateverTheirCase)
{
    TDataTable table;
    table.AddColumn("Дата", ckDate);
    table.AddColumn("a", ckNumber);
    ExpectError([&] { table.AddColumn("A", ckNumber); }, "A component named A already exists");
    ExpectError([&] { table.AddColumn("ДАТА", ckNumber); },
                "A component named ДАТА already exists");
    ExpectError([&] { table.AddColumn("", ckNumber); }, "Field name missing");
    table.AddColumn("a ", ckNumber); // blanks are part of a name
    EXPECT_EQ(table.ColumnCount(), 3);
    EXPECT_EQ(table.FindColumn("дАТа"), 0);
    EXPECT_EQ(table.FindColumn("A"), 1);
}

// Row 0 and row 3 of a two-row table are both out of range, because rows are counted from 1.
TEST(DataTable, CellsAndColumnsReadEmptyAsZero)
{
    TDataTable table = LabelledTable({5, 7}, {0, E});
    EXPECT_EQ(table.CellAsNumber(1, 0), 5);
    EXPECT_EQ(table.CellAsNumber(2, 0), 0);
    EXPECT_TRUE(table.CellIsEmpty(2, 0));
    EXPECT_FALSE(table.CellIsEmpty(1, 0));
    EXPECT_EQ(table.ReadColumn("label"), (std::vector<double>{5, 0}));
    EXPECT_EQ(table.ReadColumn("SERIES"), (std::vector<double>{0, 1}));
    ExpectError([&] { table.ReadColumn("Nothing"); }, "Field 'Nothing' not found");
    EXPECT_THROW(table.CellAsNumber(0, 0), std::out_of_range);
    EXPECT_THROW(table.CellAsNumber(3, 0), std::out_of_range);
    EXPECT_THROW(table.CellIsEmpty(1, 2), std::out_of_range);
}

TEST(DataTable, SortsStablyWithEmptyLabelsFirst)
{
    // Row 4 has an empty label. The sort puts it first, then -2 (row 2), then 0 and -0.0 (rows 6
    // and 7), which compare equal and so keep their order. After those come 1 (rows 1 then 3), 2
    // (row 5) and 3 (row 0).
    TDataTable table = LabelledTable({3, 1, -2, 1, 0, 2, 0, -0.0}, {0, 0, 0, 0, E, 0, 0, 0});
    table.SortAscending("LABEL");
    // Series values are the original row numbers: they show where each row went.
    EXPECT_EQ(table.ReadColumn("Series"), (std::vector<double>{4, 2, 6, 7, 1, 3, 5, 0}));
    EXPECT_EQ(table.ReadColumn("Label"), (std::vector<double>{0, -2, 0, 0, 1, 1, 2, 3}));
    // The empty row reads 0 like the filled 0 in row 3, but only row 1 is marked empty.
    EXPECT_TRUE(table.CellIsEmpty(1, 0));
    EXPECT_FALSE(table.CellIsEmpty(3, 0));
    // Each row can still be found in the order it was appended, also after a second sort
    // and an appended row.
    const auto appendOrder = [&table] {
        std::vector<double> series;
        for (int appended = 1; appended <= table.RowCount(); ++appended)
            series.push_back(table.CellAsNumber(table.RowInAppendOrder(appended), 1));
        return series;
    };
    EXPECT_EQ(appendOrder(), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
    table.SortAscending("Series");
    // The new row (label 9, Series 8) comes ninth in append order, even after it is sorted to the
    // end.
    table.AppendRow(std::vector<double>{9, 8}, std::vector<std::uint8_t>{0, 0});
    table.SortAscending("LABEL");
    EXPECT_EQ(appendOrder(), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// Such names can be added as columns, yet SortAscending does not find them. The message shows
// blanks trimmed from the name, while "a;b" is reported whole.
TEST(DataTable, SortKeyNamesWithSemicolonsOrOuterBlanksAreNotFound)
{
    const struct {
        const char* Name;
        const char* Message;
    } cases[] = {
        {" Label", "Field 'Label' not found"},
        {"Label ", "Field 'Label' not found"},
        {"a;b", "Field 'a;b' not found"},
    };
    for (const auto& c : cases) {
        TDataTable table;
        table.AddColumn(c.Name, ckNumber);
        table.Open();
        ExpectError([&] { table.SortAscending(c.Name); }, c.Message);
    }
    TDataTable table = LabelledTable({1}, {0});
    ExpectError([&] { table.SortAscending("Other"); }, "Field 'Other' not found");
}

// 1000 number columns make each row wide, so 2^30 rows exceed the memory budget.
TEST(DataTable, RefusesRowsBeyondTheMemoryBudgetBeforeAllocating)
{
    TDataTable table;
    for (int c = 0; c < 1000; ++c)
        table.AddColumn("C" + std::to_string(c), ckNumber);
    table.Open();
    EXPECT_THROW(table.ReserveRows(std::size_t(1) << 30), EOutOfMemory); // 9 TiB
    // 2^31 is one more than the largest int, so this size is refused as a table error and not by
    // the budget.
    EXPECT_THROW(table.ReserveRows(std::size_t(1) << 31), ETableError);  // more rows than int
    // Both refusals leave the table open with no rows.
    EXPECT_TRUE(table.IsEmpty());
}

} // namespace
