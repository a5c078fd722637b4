#pragma once
// Which layout a text table is written in. The regional format, with TAB between fields, comes
// first: a file whose first lines read under it is read under it. Otherwise the first lines
// are tried under the other common layouts: the other decimal separator, dates as
// day.month.year, month/day/year or year-month-day, and, in a file without TABs, fields
// between semicolons, or commas where numbers use the decimal point. When they read under
// such layouts, and all of those give the same table, the first of them is the file's; a file
// that reads differently under two of them is ambiguous and follows the regional format.

#include "data/text_layout.h"

#include <string_view>

// The layout to read `text` under, as the user's `choice` allows.
TTextLayout FindTextLayout(std::string_view text, const TReadingChoice& choice);
