/*
 * Reads a text table held in memory. ReadHeaderLine decides from the first line whether it names
 * the columns or already holds data. ReadTextRows then fills an open table with the remaining
 * lines, skipping HeaderLines lines. AppendRows counts the lines first so the rows are reserved
 * once, then parses each line by the column kinds through TRowParser and appends it. The line
 * counter drives both the progress reports and the error messages, and it counts header lines too,
 * so an error names the line's number in the file.
 */
#include "data/text_reader.h"

#include "data/data_errors.h"
#include "data/field_splitter.h"
#include "data/line_source.h"
#include "data/number_reader.h"
#include "data/row_parser.h"
#include "data/utf8.h"

#include <algorithm>
#include <cstdio>

namespace {

// Rows between progress calls while parsing; each call is also a point where the callback can
// throw to stop the load.
constexpr long long kProgressEvery = 100;

// Control characters (NUL, a CR inside the line, ...) make a name that no grid or message can
// show; such a header is taken for a damaged or binary file.
bool HoldsControlCharacter(std::string_view name)
{
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// Swallows whatever the callback throws, a cancellation included, so that the rethrow in
// ReadTextRows carries the load's own error.
void ReportQuietly(const TLoadProgress& progress, long long lineCounter) noexcept
{
    try {
        if (progress)
            progress(lineCounter);
    } catch (...) {
        // The load is failing already; its own error is the one to report.
    }
}

[[noreturn]] void ThrowFieldFault(long long line, const TRowParser& parser,
                                  const TDataTable& table, const TTextLayout& layout)
{
    const TFieldFault& fault = parser.Fault();
    const std::size_t columns = static_cast<std::size_t>(table.ColumnCount());
    // A field beyond the last column has an index of at least the column count, so the index is
    // clamped to the last column to name one in the message.
    const std::string& name =
        table.ColumnName(static_cast<int>(std::min(fault.Field, columns - 1)));
    ThrowLineError(line, FieldFaultText(fault, name, columns, layout));
}

// The rows after the header, counted first, so the table is sized once and exactly within
// the memory budget.
void AppendRows(std::string_view text, int headerLines, const TTextLayout& layout,
                TDataTable& table, const TLoadProgress& progress, long long& lineCounter)
{
    TLineSource source(text);
    const auto checkpoint = [&] {
        if (progress)
            progress(lineCounter);
    };
    // LineCount includes the header lines; clamping at 0 keeps a file shorter than its header from
    // reserving a negative count. The checkpoint lets a stop be thrown during this counting pass.
    const long long rows = std::max(0LL, source.LineCount(checkpoint) - headerLines);
    table.ReserveRows(static_cast<std::size_t>(rows));

    // The parser gets its own copy of the column kinds, read from the table once instead of for
    // every row.
    std::vector<TColumnKind> kinds(static_cast<std::size_t>(table.ColumnCount()));
    for (int c = 0; c < table.ColumnCount(); ++c)
        kinds[c] = table.ColumnKind(c);
    TRowParser parser(std::move(kinds), layout);

    std::string_view line;
    for (int skipped = 0; skipped < headerLines; ++skipped) {
        source.NextLine(line);
        ++lineCounter;
    }
    while (source.NextLine(line)) {
        ++lineCounter;
        if (!parser.Parse(line))
            ThrowFieldFault(lineCounter, parser, table, layout);
        // The row's values go to the table together with the parser's flags for the cells it left
        // empty.
        table.AppendRow(parser.Values(), parser.IsEmpty());
        if (lineCounter % kProgressEvery == 0 && progress)
            progress(lineCounter);
    }
    // A nonzero value is the line where text was found after a Ctrl-Z; it is checked once all rows
    // before the mark are read.
    if (source.TextAfterEndMarkLine() != 0)
        ThrowLineError(source.TextAfterEndMarkLine(),
                       "text after the end-of-file mark (Ctrl-Z): a damaged or binary file");
    // Column 0 receives the finest digit the parser saw in the label column.
    if (table.ColumnCount() > 0)
        table.SetFinestDigit(0, parser.FinestLabelDigit());
}

} // namespace

std::string NumberedColumnName(int position)
{
    char name[16];
    // "%.4d" pads to at least four digits: position 7 gives "V0007", position 10000 gives
    // "V10000".
    std::snprintf(name, sizeof name, "V%.4d", position);
    return name;
}

TTextHeader ReadTextHeader(std::string_view text, const TTextLayout& layout)
{
    std::string_view line;
    TLineSource source(text);
    // Text with no line at all is read as an empty first line.
    if (!source.NextLine(line))
        line = {};
    return ReadHeaderLine(line, layout);
}

TTextHeader ReadHeaderLine(std::string_view line, const TTextLayout& layout)
{
    TTextHeader header;
    std::string scratch;
    ForEachField(line, layout.FieldSeparator, scratch, [&](std::string_view field) {
        const int position = static_cast<int>(header.Columns.size());
        // Only the first field decides. Once it reads as a number, HeaderLines is 0 and every
        // field of the line becomes a column named by its position, so "1.5\t2" gives V0000 and
        // V0001.
        if (position == 0 && ReadNumber(TrimField(field), layout.Format))
            header.HeaderLines = 0;
        // In a CSV layout an empty name is numbered too, so ",a,b" gives V0000, a and b. Under TAB
        // an empty field is kept as an empty name.
        if (header.HeaderLines == 0 || (field.empty() && layout.FieldSeparator != '\t')) {
            header.Columns.push_back({NumberedColumnName(position), ckNumber});
            return true;
        }
        if (HoldsControlCharacter(field))
            ThrowLineError(1, "column " + std::to_string(position + 1) +
                                  ": a name that holds a control character");
        if (!IsUtf8(field))
            ThrowLineError(1, "a column name that is no UTF-8 text");
        // The test is case-sensitive and matches anywhere in the name: "START_DATE" makes a date
        // column, "Date" does not.
        const bool isDate = field.find("DATE") != std::string_view::npos;
        header.Columns.push_back({std::string(field), isDate ? ckDate : ckNumber});
        return true;
    });
    return header;
}

void ReadTextRows(std::string_view text, int headerLines, const TTextLayout& layout,
                  TDataTable& table, const TLoadProgress& progress)
{
    // Declared outside the try so that the catch can report how far the load got before
    // rethrowing.
    long long lineCounter = 0;
    try {
        AppendRows(text, headerLines, layout, table, progress, lineCounter);
    } catch (...) {
        ReportQuietly(progress, lineCounter);
        throw;
    }
    // Reached only after every row is read, as the final report.
    if (progress)
        progress(lineCounter);
}
