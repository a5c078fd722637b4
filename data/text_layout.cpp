/*
 * Turns a regional format into the words that describe it: DateFormText spells out the date order
 * and separator, and LayoutNote joins, in a fixed order, the parts of a used layout that differ
 * from the regional one.
 */
#include "data/text_layout.h"

std::string DateFormText(const RegionalFormat& format)
{
    // The rows are indexed by DateOrder, so it must be 0, 1 or 2: day first, month first, year
    // first.
    static const char* const kParts[3][3] = {
        {"dd", "mm", "yyyy"}, {"mm", "dd", "yyyy"}, {"yyyy", "mm", "dd"}};
    const char* const* parts = kParts[format.DateOrder];
    const std::string separator(1, format.DateSeparator);
    return std::string(parts[0]) + separator + parts[1] + separator + parts[2];
}

std::string LayoutNote(const TTextLayout& used, const RegionalFormat& regional)
{
    std::string note;
    // The first part gets the "read with " prefix and each later one ", ", so a single difference
    // reads "read with fields separated by ';'".
    const auto add = [&note](const std::string& part) {
        note += (note.empty() ? "read with " : ", ") + part;
    };
    if (used.Format.DecimalSeparator != regional.DecimalSeparator)
        add(std::string("the decimal separator '") + used.Format.DecimalSeparator + "'");
    if (used.Format.DateOrder != regional.DateOrder ||
        used.Format.DateSeparator != regional.DateSeparator)
        add("dates as " + DateFormText(used.Format));
    // The field separator is compared with TAB, the default layout's, not with the regional
    // format.
    if (used.FieldSeparator != '\t')
        add(std::string("fields separated by '") + used.FieldSeparator + "'");
    return note;
}
