#pragma once
// The fields of one line of a text table. Between TABs every character is the field's, as the
// tab-delimited format has it. Between commas or semicolons a field may be quoted, as
// spreadsheets, pandas and R write CSV: "a;b" holds the separator, "" a quote.

#include <cstddef>
#include <string>
#include <string_view>

namespace field_splitter_detail {

// The quoted field that starts at `at` (its opening quote), unquoted into `out`, with what
// follows the closing quote up to the separator appended as written; returns where the field
// ends (the separator's position, or the line's end).
inline std::size_t UnquoteField(std::string_view line, std::size_t at, char separator,
                                std::string& out)
{
    out.clear();
    ++at;
    for (;;) {
        const std::size_t quote = line.find('"', at);
        if (quote == std::string_view::npos) { // unclosed: the rest of the line is the field's
            out.append(line.substr(at));
            return line.size();
        }
        out.append(line.substr(at, quote - at));
        at = quote + 1;
        if (at < line.size() && line[at] == '"') {
            out += '"';
            ++at;
            continue;
        }
        break;
    }
    std::size_t end = line.find(separator, at);
    if (end == std::string_view::npos)
        end = line.size();
    out.append(line.substr(at, end - at));
    return end;
}

} // namespace field_splitter_detail

// Calls `visit(field)` for each field of `line`, in order, with `separator` between fields;
// stops early and returns false when `visit` does. `scratch` holds an unquoted field, so a
// field is valid only during its visit.
template <typename Visit>
bool ForEachField(std::string_view line, char separator, std::string& scratch, Visit&& visit)
{
    if (separator == '\t') {
        for (;;) {
            const std::size_t length = line.find('\t');
            if (length == std::string_view::npos)
                return visit(line);
            if (!visit(line.substr(0, length)))
                return false;
            line.remove_prefix(length + 1);
        }
    }
    for (std::size_t start = 0;;) {
        std::size_t first = start;
        while (first < line.size() && line[first] == ' ')
            ++first;
        std::size_t end = 0;
        bool more = false;
        if (first < line.size() && line[first] == '"') {
            end = field_splitter_detail::UnquoteField(line, first, separator, scratch);
            more = end < line.size();
            if (!visit(std::string_view(scratch)))
                return false;
        } else {
            end = line.find(separator, start);
            more = end != std::string_view::npos;
            if (!visit(line.substr(start, more ? end - start : std::string_view::npos)))
                return false;
        }
        if (!more)
            return true;
        start = end + 1;
    }
}
