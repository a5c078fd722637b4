/*
 * A column store whose columns each hold values with matching empty flags. Columns are defined
 * first, each under a case-folded name that must be unique. Open then allows rows to be appended,
 * and Close resets everything. Sorting permutes every column the same way and keeps appendedAt_, a
 * map from append order to current row, so RowInAppendOrder can still find a row after reordering.
 */
#include "data/data_table.h"

#include "data/data_errors.h"
#include "engine/memory_budget.h"
#include "data/name_case.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <stdexcept>

namespace {

[[noreturn]] void ThrowFieldNotFound(const std::string& name)
{
    throw ETableError("Field '" + name + "' not found");
}

std::string StripBlanks(const std::string& name)
{
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // Only spaces are stripped; a name made only of spaces becomes empty.
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// Applies the row order `order` (new position -> old position) to one column's storage.
template <typename T>
void Permute(std::vector<T>& items, const std::vector<std::uint32_t>& order, std::vector<T>& scratch)
{
    // Scratch is swapped in, so the same buffer is reused for the next column of that element
    // type.
    scratch.resize(items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        scratch[i] = items[order[i]];
    items.swap(scratch);
}

} // namespace

void TDataTable::AddColumn(const std::string& name, TColumnKind kind)
{
    if (open_)
        throw std::logic_error("columns are defined before the table opens");
    if (name.empty())
        throw ETableError("Field name missing");
    // The value stored is the index the new column is about to receive. A name that folds to an
    // existing key is refused before anything is pushed.
    const auto [where, added] = positionByFoldedName_.emplace(FoldCase(name), ColumnCount());
    if (!added)
        throw ETableError("A component named " + name + " already exists");
    columns_.push_back({name, kind, {}, {}});
}

void TDataTable::Open() { open_ = true; }

// Assigning a default table drops the columns, rows, names, the open flag and the append map at
// once.
void TDataTable::Close() { *this = TDataTable(); }

void TDataTable::ReserveRows(std::size_t rows)
{
    // Rows are addressed by int, so the total is capped at INT_MAX. The memory request covers only
    // the added rows across all columns.
    const std::size_t total = CheckedAdd(rowCount_, rows, "the table");
    if (total > static_cast<std::size_t>(INT_MAX))
        throw ETableError("The table cannot hold more than 2147483647 rows");
    RequireMemory(CheckedMul(rows, CheckedMul(columns_.size(), kTableCellBytes, "the table"),
                             "the table"),
                  "the table");
    for (TColumn& column : columns_) {
        column.Values.reserve(total);
        column.Empty.reserve(total);
    }
}

void TDataTable::AppendRow(std::span<const double> values, std::span<const std::uint8_t> isEmpty)
{
    if (!open_ || values.size() != columns_.size() || isEmpty.size() != columns_.size())
        throw std::logic_error("a row holds one cell per column of an open table");
    if (rowCount_ == static_cast<std::size_t>(INT_MAX))
        throw ETableError("The table cannot hold more than 2147483647 rows");
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        // An empty cell stores 0.0 with its flag set, so readers must consult Empty.
        columns_[c].Values.push_back(isEmpty[c] ? 0.0 : values[c]);
        columns_[c].Empty.push_back(isEmpty[c] ? 1 : 0);
    }
    // An empty appendedAt_ means rows have never been reordered; once a sort has filled it, each
    // new row records its own position.
    if (!appendedAt_.empty())
        appendedAt_.push_back(static_cast<std::uint32_t>(rowCount_));
    ++rowCount_;
}

int TDataTable::KeyColumn(const std::string& keyName) const
{
    // A key name lists fields separated by ';' and loses surrounding blanks when looked up,
    // so such a name can never find its own column.
    const std::string stripped = StripBlanks(keyName);
    // A name with ';' or with surrounding spaces is refused, and the error reports the stripped
    // name.
    if (keyName.find(';') != std::string::npos || stripped != keyName)
        ThrowFieldNotFound(stripped);
    const int column = FindColumn(keyName);
    if (column < 0)
        ThrowFieldNotFound(keyName);
    return column;
}

void TDataTable::SortAscending(const std::string& keyName)
{
    const TColumn& key = columns_[KeyColumn(keyName)];
    // Empty keys come first, because a flag of 1 beats 0; the rest go in ascending order of value.
    // Two empty keys compare equal.
    const auto before = [&key](std::uint32_t a, std::uint32_t b) {
        if (key.Empty[a] != key.Empty[b])
            return key.Empty[a] > key.Empty[b];
        return !key.Empty[a] && key.Values[a] < key.Values[b];
    };
    // A sorted table returns here, before any memory is requested or allocated.
    bool sorted = true;
    for (std::size_t i = 1; i < rowCount_ && sorted; ++i)
        sorted = !before(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i - 1));
    if (sorted)
        return;

    RequireMemory(CheckedMul(rowCount_, 3 * sizeof(std::uint32_t) + kTableCellBytes, "sorting"),
                  "sorting the table");
    std::vector<std::uint32_t> order(rowCount_);
    std::iota(order.begin(), order.end(), 0u);
    // A stable sort keeps rows with equal keys in their current order.
    std::stable_sort(order.begin(), order.end(), before);
    std::vector<double> valueScratch;
    std::vector<std::uint8_t> emptyScratch;
    for (TColumn& column : columns_) {
        Permute(column.Values, order, valueScratch);
        Permute(column.Empty, order, emptyScratch);
    }
    // Inverts order. For example, keys appended as 3, 1, 2 give order [1, 2, 0] and movedTo [2, 0,
    // 1], so the first row appended is now the third.
    std::vector<std::uint32_t> movedTo(rowCount_); // old position -> new position
    for (std::size_t i = 0; i < rowCount_; ++i)
        movedTo[order[i]] = static_cast<std::uint32_t>(i);
    // On the first sort the inverse becomes the map itself; later sorts compose with it.
    if (appendedAt_.empty())
        appendedAt_ = std::move(movedTo);
    else
        for (std::uint32_t& at : appendedAt_)
            at = movedTo[at];
}

// Both row numbers are 1-based. In the example above, appended row 1 reads appendedAt_[0] = 2 and
// returns 3.
int TDataTable::RowInAppendOrder(int appended) const
{
    CellIndex(appended, 0); // throws outside the table
    return appendedAt_.empty() ? appended
                               : static_cast<int>(appendedAt_[static_cast<std::size_t>(appended - 1)]) + 1;
}

const std::string& TDataTable::ColumnName(int column) const { return columns_.at(column).Name; }

TColumnKind TDataTable::ColumnKind(int column) const { return columns_.at(column).Kind; }

// Rows are 1-based outside and 0-based inside. The column is checked too, although the index does
// not depend on it.
std::size_t TDataTable::CellIndex(int row, int column) const
{
    if (row < 1 || static_cast<std::size_t>(row) > rowCount_ || column < 0 ||
        column >= ColumnCount())
        throw std::out_of_range("cell outside the table");
    return static_cast<std::size_t>(row - 1);
}

double TDataTable::CellAsNumber(int row, int column) const
{
    const std::size_t index = CellIndex(row, column);
    return columns_[column].Values[index];
}

bool TDataTable::CellIsEmpty(int row, int column) const
{
    const std::size_t index = CellIndex(row, column);
    return columns_[column].Empty[index] != 0;
}

int TDataTable::FindColumn(const std::string& name) const
{
    const auto found = positionByFoldedName_.find(FoldCase(name));
    return found == positionByFoldedName_.end() ? -1 : found->second;
}

std::vector<double> TDataTable::ReadColumn(const std::string& name) const
{
    const int column = FindColumn(name);
    if (column < 0)
        ThrowFieldNotFound(name);
    // Returns a copy of the values, with empty cells as 0.0.
    return columns_[column].Values;
}
