/*
 * Puts each field's range from the parameter schema into words, and puts the scale counts into
 * warning sentences. BoundText writes each bound. The short "min..max" form is used only when both
 * ends are included and no magnitude rule applies.
 */
#include "front/parameter_rules.h"

#include <charconv>
#include <cmath>

namespace {

// 100000, 1e50, 1e-50: whole numbers in full, others as the shortest text that reads back,
// without an exponent's plus sign.
std::string BoundText(double value)
{
    char text[64];
    // Whole values below 1e15 are written in fixed form (100000 stays "100000"). Larger ones and
    // fractions take the shortest form that reads back, so 1e50 comes out as "1e+50".
    const bool whole = value == std::trunc(value) && std::fabs(value) < 1e15;
    const auto result = whole ? std::to_chars(text, text + sizeof text, value,
                                              std::chars_format::fixed)
                              : std::to_chars(text, text + sizeof text, value);
    std::string bound(text, result.ptr);
    // Drops just the '+', so "1e+50" becomes "1e50". A negative exponent has no plus and is left
    // alone.
    if (const std::size_t plus = bound.find("e+"); plus != std::string::npos)
        bound.erase(plus + 1, 1);
    return bound;
}

std::string RowsText(int count, int rows)
{
    // The noun follows the row total: "1 of 1 row", "3 of 40 rows".
    return std::to_string(count) + " of " + std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

} // namespace

std::string FieldRangeText(TParamField field)
{
    const TFieldRange& range = FieldRange(field);
    if (!range.MinExcluded && !range.MaxExcluded && !range.Magnitude)
        return BoundText(range.Min) + ".." + BoundText(range.Max);
    return std::string(range.MinExcluded ? "above " : "from ") + BoundText(range.Min) +
           (range.MaxExcluded ? " and below " : " up to ") + BoundText(range.Max) +
           (range.Magnitude ? " in magnitude" : "");
}

std::string FieldRuleText(TParamField field, const std::string& subject)
{
    const TFieldRange& range = FieldRange(field);
    // This is the same test as in FieldRangeText, so a fully inclusive range reads "between A and
    // B" rather than "lie A..B".
    if (!range.MinExcluded && !range.MaxExcluded && !range.Magnitude)
        return subject + " must lie between " + BoundText(range.Min) + " and " +
               BoundText(range.Max);
    return subject + " must lie " + FieldRangeText(field);
}

std::vector<std::string> ScaleWarningLines(const TScaleWarnings& warnings)
{
    std::vector<std::string> lines;
    if (warnings.BelowTwoSamples > 0)
        lines.push_back(RowsText(warnings.BelowTwoSamples, warnings.Rows) +
                        ": period below 2 samples, finer than the sampling can show");
    if (warnings.InsideCone > 0)
        lines.push_back(RowsText(warnings.InsideCone, warnings.Rows) +
                        ": wholly inside the cone of influence, shaped by the ends of the series");
    return lines;
}
