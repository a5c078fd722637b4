#pragma once
// The tab-delimited text data file, read from its bytes in memory: an optional header line,
// one row per further line, TAB between fields (or the separator of a CSV layout). A line
// ends at LF; CRs just before the line end are not part of it; a Ctrl-Z ends the file; a UTF-8
// byte-order mark at the start is skipped. Text that is not UTF-8 (UTF-16, NUL bytes) is
// refused (data/line_source.h).

#include "data/data_table.h"
#include "data/text_layout.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Receives the line counter (lines read so far, the header included) every 100 lines and
// once at the end of the rows, also when the load fails; and, for a file of more than a MiB,
// 0 between its MiB while it is read and its lines are counted, so that a stop is heard there
// too. It may throw (ECancelled) to stop the load.
using TLoadProgress = std::function<void(long long lineCounter)>;

struct TColumnDefinition {
    std::string Name;
    TColumnKind Kind = ckNumber;
};

struct TTextHeader {
    std::vector<TColumnDefinition> Columns;
    int HeaderLines = 1; // 0 when the first line already holds data
};

// "V0000", "V0001", ..., "V10000": the name of column `position` when there is no header.
std::string NumberedColumnName(int position);

// Reads the first line of `text`: a header of column names (a name holding DATE makes a date
// column), or, when its first field reads as a number, the first data line, which defines
// number columns V0000... Throws ELineError ("Ошибка в строке :1 (...)") for a name holding a
// control character or bytes that are no UTF-8. A CSV layout's empty names (the index column
// that pandas and R write) are named as without a header.
TTextHeader ReadTextHeader(std::string_view text, const TTextLayout& layout);
// The same for the first line itself.
TTextHeader ReadHeaderLine(std::string_view line, const TTextLayout& layout);

// Skips `headerLines` lines and appends one row per further line to the open `table`, each
// field trimmed and read by its column's kind; an empty field leaves its cell empty, missing
// fields too, and so does a word for a missing value (data/row_parser.h). A field that does
// not convert, or a field beyond the last column, throws ELineError "Ошибка в строке :" + the
// line counter, with the column, the text and the reason. Throws EOutOfMemory when the rows
// do not fit the memory budget. `progress` may be empty.
void ReadTextRows(std::string_view text, int headerLines, const TTextLayout& layout,
                  TDataTable& table, const TLoadProgress& progress);
