/*
 * Turns a table's warnings into sentences and into a one-line summary. Both share the cell wording
 * and the rule for which empty cells count as interpolated.
 */
#include "front/table_warning_texts.h"

#include <charconv>

namespace {

// Numbers for people, with a point whatever LC_NUMERIC a QCoreApplication chose.
std::string NumberText(double value)
{
    // to_chars ignores the locale and gives the shortest text that reads back.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Cells(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " empty cell" : " empty cells");
}

// Only data columns are interpolated. Empty cells in a labels column always count as read as 0,
// whatever `gaps` says.
bool Filled(const TEmptyCells& cells, TGapFill gaps)
{
    return gaps == gfInterpolate && !cells.Labels;
}

} // namespace

std::vector<std::string> TableWarningLines(const TTableWarnings& warnings, TGapFill gaps)
{
    std::vector<std::string> lines;
    // One line per column with empty cells, naming the column in quotes.
    for (const TEmptyCells& cells : warnings.EmptyCells)
        lines.push_back("column \"" + cells.Column + "\": " + Cells(cells.Count) +
                        (Filled(cells, gaps) ? ", filled by interpolation" : ", read as 0"));
    if (warnings.UnevenLabels)
        lines.push_back("labels unevenly spaced: steps from " +
                        NumberText(warnings.SmallestStep) + " to " +
                        NumberText(warnings.LargestStep) + (warnings.DateLabels ? " days" : ""));
    if (warnings.RepeatedLabels > 0)
        lines.push_back("labels repeated: " + std::to_string(warnings.RepeatedLabels) +
                        (warnings.RepeatedLabels == 1 ? " row has" : " rows have") +
                        " the label of the row before");
    for (const std::string& series : warnings.FlatSeries)
        lines.push_back("column \"" + series + "\": its values span less than 1e-100, too "
                        "little to show: its band is washed out and its curve flat");
    return lines;
}

std::string TableWarningSummary(const TTableWarnings& warnings, TGapFill gaps)
{
    std::string parts;
    // Joins the parts with ", " and puts no separator before the first.
    const auto add = [&parts](const std::string& part) {
        parts += (parts.empty() ? "" : ", ") + part;
    };
    std::size_t filled = 0, zero = 0;
    for (const TEmptyCells& cells : warnings.EmptyCells)
        (Filled(cells, gaps) ? filled : zero) += cells.Count;
    if (filled > 0)
        add(Cells(filled) + " (interpolated)");
    if (zero > 0)
        add(Cells(zero) + " (read as 0)");
    if (warnings.UnevenLabels)
        add("uneven labels");
    if (warnings.RepeatedLabels > 0)
        add("repeated labels");
    if (!warnings.FlatSeries.empty())
        add(warnings.FlatSeries.size() == 1 ? "a flat series" : "flat series");
    // Empty when there is nothing to warn about. Otherwise, for example, 59 cells read as 0 plus
    // uneven labels give "Warnings: 59 empty cells (read as 0), uneven labels".
    return parts.empty() ? parts : "Warnings: " + parts;
}
