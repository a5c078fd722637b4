/*
 * Turns a TFieldFault into message text. FieldFaultText picks the wording by fault kind and quotes
 * column names and field text through QuotedFieldText. For number and date faults it appends a
 * reason, found by re-reading the text under other formats in a fixed order, so the first
 * explanation that fits is the one shown.
 */
#include "data/field_faults.h"

#include "data/number_reader.h"
#include "data/utf8.h"

#include <algorithm>
#include <cstdio>

namespace {

// Counts shown characters, not bytes: a multi-byte UTF-8 sequence and an escaped byte each count
// once.
constexpr std::size_t kShownCharacters = 40;

std::string HexByte(char byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned char>(byte));
    return text;
}

// Whether `text` splits at `separator` into two or more numbers; not where a comma may group
// thousands (1,000.5).
bool HoldsNumbersSeparatedBy(std::string_view text, char separator, const RegionalFormat& format)
{
    // A comma is not tried when the text also holds the decimal separator, so "1,000.5" is not
    // read as 1 and 000.5.
    if (text.find(separator) == std::string_view::npos ||
        (separator == ',' && text.find(format.DecimalSeparator) != std::string_view::npos))
        return false;
    std::size_t numbers = 0;
    while (!text.empty()) {
        // Empty parts are skipped and not counted: "1;;2" reads as two numbers.
        const std::size_t end = std::min(text.find(separator), text.size());
        const std::string_view part = TrimField(text.substr(0, end));
        if (!part.empty()) {
            if (!ReadNumber(part, format))
                return false;
            ++numbers;
        }
        // The last part has no separator after it, so end + 1 is clamped to empty the view rather
        // than overrun it.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return numbers >= 2;
}

const char* SeparatorName(char separator)
{
    return separator == ' ' ? "spaces" : separator == ';' ? "';'" : separator == ',' ? "','" : "TABs";
}

std::string NotANumberReason(const std::string& text, const TTextLayout& layout)
{
    const RegionalFormat& format = layout.Format;
    if (IsNumberOutOfRange(text, format))
        return " lies beyond the range of numbers";
    const std::string reason = std::string(" is not a number with the decimal separator '") +
                               format.DecimalSeparator + "'";
    RegionalFormat other = format;
    // Swaps '.' and ','. If the text reads under the other separator, the message names it, as for
    // "1.5" in a ',' layout.
    other.DecimalSeparator = format.DecimalSeparator == '.' ? ',' : '.';
    if (ReadNumber(text, other))
        return reason + " (it is one with '" + other.DecimalSeparator + "')";
    // The layout's own separator is skipped, since the line was already split at it.
    for (const char separator : {' ', ';', ','})
        if (separator != layout.FieldSeparator && HoldsNumbersSeparatedBy(text, separator, format))
            return std::string(" holds numbers separated by ") + SeparatorName(separator) +
                   ", not by " + SeparatorName(layout.FieldSeparator);
    // The three common date forms are tried first, then the layout's own.
    for (const RegionalFormat& dates : {RegionalFormat{'.', doDayMonthYear, '.'},
                                        RegionalFormat{'.', doMonthDayYear, '/'},
                                        RegionalFormat{'.', doYearMonthDay, '-'}, format})
        if (ReadDate(text, dates))
            return " is a date in a number column (a date column's name holds DATE)";
    return reason;
}

std::string NotADateReason(const std::string& text, const RegionalFormat& format)
{
    if (IsDateOfNoDay(text, format))
        return " names no calendar day";
    return " is not a date of the form " + DateFormText(format);
}

} // namespace

std::string QuotedFieldText(std::string_view text)
{
    std::string quoted = "\"";
    std::size_t shown = 0, at = 0;
    for (; at < text.size() && shown < kShownCharacters; ++shown) {
        const char c = text[at];
        const std::size_t length = Utf8SequenceLength(text, at);
        // A length of 0 marks a byte that starts no valid UTF-8 sequence. Such a byte, a control
        // character or DEL is escaped and passed one byte at a time.
        if (length == 0 || static_cast<unsigned char>(c) < 32 || c == 0x7F) {
            quoted += HexByte(c);
            ++at;
            continue;
        }
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted.append(text.substr(at, length));
        at += length;
    }
    // The "..." appears only when unshown bytes remain.
    return quoted + (at < text.size() ? "\"..." : "\"");
}

std::string FieldFaultText(const TFieldFault& fault, const std::string& columnName,
                           std::size_t columns, const TTextLayout& layout)
{
    switch (fault.Kind) {
    case TFieldFault::None:
        break;
    case TFieldFault::TooManyFields:
        // Field is counted from 0 but shown from 1, so Field 3 of a 3-column table reads "field
        // 4".
        return "more fields than the " + std::to_string(columns) +
               (columns == 1 ? " column: field " : " columns: field ") +
               std::to_string(fault.Field + 1) +
               (fault.Text.empty() ? " is empty" : " holds " + QuotedFieldText(fault.Text));
    case TFieldFault::NotANumber:
    case TFieldFault::NotADate:
        return "column " + QuotedFieldText(columnName) + ": " + QuotedFieldText(fault.Text) +
               (fault.Kind == TFieldFault::NotANumber
                    ? NotANumberReason(fault.Text, layout)
                    : NotADateReason(fault.Text, layout.Format));
    }
    // A None fault gives empty text.
    return {};
}
