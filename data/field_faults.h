#pragma once
// Why a data line could not be read, in words that say where and what: the column, the text
// as written and the reason under the layout in use. They follow the line error's
// "Ошибка в строке :N".

#include "data/text_layout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The field that stopped a line.
struct TFieldFault {
    enum TKind : std::uint8_t { None, NotANumber, NotADate, TooManyFields };
    TKind Kind = None;
    std::size_t Field = 0; // its position in the line, from 0
    std::string Text;      // trimmed, as written
};

// The fault in words: `column "B": "1.5" is not a number with the decimal separator ','`,
// `more fields than the 3 columns: field 4 holds "7"`. `columnName` names the fault's column
// (unused for TooManyFields), `columns` is how many the table has.
std::string FieldFaultText(const TFieldFault& fault, const std::string& columnName,
                           std::size_t columns, const TTextLayout& layout);

// `text` as a message shows it, quoted: quotes and backslashes escaped, control characters
// and bytes that are no UTF-8 as \xNN, at most 40 characters and then "...".
std::string QuotedFieldText(std::string_view text);
