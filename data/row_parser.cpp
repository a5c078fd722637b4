/*
 * Converts one data line into a row's cells. Parse hands each field, with its column index, to
 * ParseField, which trims it and either marks it missing or converts it by its column's kind; when
 * that fails it records a fault and returns false. Values, empty flags and the first column's
 * finest digit stay in the parser between calls, so one parser serves every line of a table.
 */
#include "data/row_parser.h"

#include "data/field_splitter.h"
#include "data/missing_words.h"
#include "data/number_reader.h"

#include <algorithm>
#include <limits>

// finestLabelDigit_ starts at the largest int so that the first label's digit wins std::min;
// FinestLabelDigit reports that start value as kUnknownDigit.
TRowParser::TRowParser(std::vector<TColumnKind> kinds, const TTextLayout& layout)
    : kinds_(std::move(kinds)), layout_(layout), values_(kinds_.size()),
      isEmpty_(kinds_.size()), finestLabelDigit_(std::numeric_limits<int>::max())
{
}

int TRowParser::FinestLabelDigit() const
{
    return finestLabelDigit_ == std::numeric_limits<int>::max() ? kUnknownDigit
                                                                 : finestLabelDigit_;
}

bool TRowParser::ParseField(std::size_t column, std::string_view field)
{
    const std::string_view text = TrimField(field);
    // Columns advance by one per field, so index kinds_.size() is the first field past the last
    // column.
    if (column == kinds_.size()) {
        fault_ = {TFieldFault::TooManyFields, column, std::string(text)};
        return false;
    }
    const bool missing = text.empty() || IsMissingValueWord(text);
    isEmpty_[column] = missing;
    if (missing)
        return true;
    const bool date = kinds_[column] == ckDate;
    const auto value = date ? ReadDate(text, layout_.Format) : ReadNumber(text, layout_.Format);
    if (!value) {
        fault_ = {date ? TFieldFault::NotADate : TFieldFault::NotANumber, column,
                  std::string(text)};
        return false;
    }
    values_[column] = *value;
    if (column == 0 && !date) // the labels' precision decides whether they step evenly
        finestLabelDigit_ =
            std::min(finestLabelDigit_, LastDigitPower(text, layout_.Format.DecimalSeparator));
    return true;
}

bool TRowParser::Parse(std::string_view line)
{
    std::size_t column = 0;
    const bool parsed =
        ForEachField(line, layout_.FieldSeparator, scratch_, [&](std::string_view field) {
            if (!ParseField(column, field))
                return false;
            ++column;
            return true;
        });
    // Columns the line did not reach are marked empty. After a conversion fault, column is the
    // failing field's index, so that cell and the ones after it count as empty too.
    std::fill(isEmpty_.begin() + static_cast<std::ptrdiff_t>(column), isEmpty_.end(), 1);
    return parsed;
}
