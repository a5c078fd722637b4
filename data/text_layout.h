#pragma once
// How a text table is written: what separates its fields, and the decimal separator and date
// form of its numbers and dates. The regional format is the first guess; a file that does not
// read under it may read under another common layout (data/layout_detection.h).

#include "data/regional_format.h"

#include <string>

struct TTextLayout {
    char FieldSeparator = '\t'; // TAB, or ';' or ',' for the CSV that spreadsheets write
    RegionalFormat Format;

    bool operator==(const TTextLayout&) const = default;
};

// What the user chose for reading a text table: the regional format comes first; the decimal
// separator and the date form are looked for in the data, when the file does not read under
// it, unless the user named them.
struct TReadingChoice {
    TReadingChoice(const RegionalFormat& format) : Format(format) {} // NOLINT: a plain default
    RegionalFormat Format;
    bool FindDecimalSeparator = true;
    bool FindDateForm = true;
};

// "dd.mm.yyyy", "mm/dd/yyyy", "yyyy-mm-dd": how `format` writes a date.
std::string DateFormText(const RegionalFormat& format);

// What a file's layout `used` has that the regional format `regional` does not, for the
// status bar and stderr: "read with the decimal separator ',', dates as yyyy-mm-dd, fields
// separated by ';'"; empty when the file was read as the regional format has it.
std::string LayoutNote(const TTextLayout& used, const RegionalFormat& regional);
