/*
 * Fills a data table from one input, either as an image or, failing that, as a text table. For
 * text, the layout is detected, header columns are defined, the table is opened, rows are read and
 * the table is sorted by its first column. LoadDataFile reads the file once and hands it to
 * LoadData.
 */
#include "data/data_loader.h"

#include "data/layout_detection.h"
#include "engine/memory_budget.h"

#include <new>

namespace {

TTextLayout LoadTextTable(std::string_view text, const TReadingChoice& choice,
                          TDataTable& table, const TLoadProgress& progress)
{
    const TTextLayout layout = FindTextLayout(text, choice);
    const TTextHeader header = ReadTextHeader(text, layout);
    for (const TColumnDefinition& column : header.Columns)
        table.AddColumn(column.Name, column.Kind);
    // The table opens only after every column is defined, because AddColumn refuses an open table.
    table.Open();
    ReadTextRows(text, header.HeaderLines, layout, table, progress);
    table.SortAscending(table.ColumnName(0));
    return layout;
}

} // namespace

TLoaded LoadData(const TInput& input, const TReadingChoice& choice, TDataTable& table,
                 const TLoadProgress& progress, const TInputCheck& check)
{
    // The table is closed before anything else, so a failure at any later step leaves it closed
    // and empty.
    table.Close();
    try {
        if (check)
            check(input);
        TLoaded loaded;
        loaded.Picture = ReadImageTable(input, table);
        if (!loaded.Picture)
            loaded.Layout = LoadTextTable(input.Bytes, choice, table, progress);
        return loaded;
    } catch (const std::bad_alloc&) {
        table.Close();
        throw EOutOfMemory("Not enough memory to load \"" + input.Name + "\"");
    } catch (...) {
        table.Close();
        throw;
    }
}

TLoaded LoadDataFile(const std::string& path, const TReadingChoice& choice, TDataTable& table,
                     const TLoadProgress& progress, const TInputCheck& check)
{
    table.Close();
    try {
        // Reports progress 0 while the file is read, which gives a progress callback a chance to
        // cancel before any line is parsed.
        const auto checkpoint = [&progress] {
            if (progress)
                progress(0); // no line read yet
        };
        return LoadData(ReadInputFile(path, checkpoint), choice, table, progress, check);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory("Not enough memory to load \"" + path + "\"");
    }
}
