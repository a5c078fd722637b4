#include "data/layout_detection.h"

#include "data/line_source.h"
#include "data/row_parser.h"
#include "data/text_reader.h"
#include "engine/errors.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The first lines decide: enough for a layout to show, few enough to try many layouts.
constexpr std::size_t kSampleDataLines = 100;
constexpr std::size_t kSampleBytes = 256 * 1024;

// The header line and the first data lines, up to a line the reader would refuse for itself
// (a NUL byte, ...): that line's error is the reader's to report, under any layout.
std::vector<std::string_view> SampleLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    try {
        TLineSource source(text);
        std::size_t bytes = 0;
        std::string_view line;
        while (lines.size() <= kSampleDataLines && (lines.size() < 2 || bytes < kSampleBytes) &&
               source.NextLine(line)) {
            lines.push_back(line);
            bytes += line.size();
        }
    } catch (const TulvoError&) {
    }
    return lines;
}

class TFingerprint {
public:
    void Add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash_ = (hash_ ^ bytes[i]) * 1099511628211ULL; // FNV-1a
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ULL;
};

// What the sample reads as under `layout`: a fingerprint of its columns and cells, or
// nothing when a line does not read.
std::optional<std::uint64_t> ReadAs(const std::vector<std::string_view>& lines,
                                    const TTextLayout& layout)
{
    TTextHeader header;
    try {
        header = ReadHeaderLine(lines.empty() ? std::string_view() : lines.front(), layout);
    } catch (const TulvoError&) {
        return std::nullopt;
    }
    TFingerprint print;
    std::vector<TColumnKind> kinds;
    for (const TColumnDefinition& column : header.Columns) {
        print.Add(column.Name.data(), column.Name.size() + 1);
        kinds.push_back(column.Kind);
    }
    TRowParser parser(kinds, layout);
    for (std::size_t i = static_cast<std::size_t>(header.HeaderLines); i < lines.size(); ++i) {
        if (!parser.Parse(lines[i]))
            return std::nullopt;
        print.Add(parser.Values().data(), parser.Values().size_bytes());
        print.Add(parser.IsEmpty().data(), parser.IsEmpty().size_bytes());
    }
    return print.Value();
}

std::vector<RegionalFormat> NumberAndDateForms(const TReadingChoice& choice)
{
    const RegionalFormat regional = choice.Format;
    std::vector<char> decimals = {regional.DecimalSeparator};
    if (choice.FindDecimalSeparator)
        decimals.push_back(regional.DecimalSeparator == '.' ? ',' : '.');
    std::vector<RegionalFormat> dates = {regional};
    if (choice.FindDateForm)
        for (const RegionalFormat& common : {RegionalFormat{'.', doDayMonthYear, '.'},
                                             RegionalFormat{'.', doMonthDayYear, '/'},
                                             RegionalFormat{'.', doYearMonthDay, '-'}})
            if (common.DateOrder != regional.DateOrder ||
                common.DateSeparator != regional.DateSeparator)
                dates.push_back(common);
    std::vector<RegionalFormat> forms;
    for (const char decimal : decimals)
        for (RegionalFormat form : dates) {
            form.DecimalSeparator = decimal;
            forms.push_back(form);
        }
    return forms;
}

// The layouts to try after the regional one, the nearest to it first.
std::vector<TTextLayout> OtherLayouts(const std::vector<std::string_view>& lines,
                                      const TReadingChoice& choice)
{
    const bool tabs = std::any_of(lines.begin(), lines.end(), [](std::string_view line) {
        return line.find('\t') != std::string_view::npos;
    });
    std::vector<TTextLayout> layouts;
    for (const char separator : {'\t', ';', ','}) {
        if (tabs && separator != '\t')
            break;
        for (const RegionalFormat& form : NumberAndDateForms(choice))
            if (separator != ',' || form.DecimalSeparator == '.')
                layouts.push_back({separator, form});
    }
    layouts.erase(layouts.begin()); // the regional one
    return layouts;
}

} // namespace

TTextLayout FindTextLayout(std::string_view text, const TReadingChoice& choice)
{
    const TTextLayout regional{'\t', choice.Format};
    const std::vector<std::string_view> lines = SampleLines(text);
    if (lines.empty() || ReadAs(lines, regional))
        return regional;
    std::optional<TTextLayout> found;
    std::uint64_t foundPrint = 0;
    for (const TTextLayout& layout : OtherLayouts(lines, choice)) {
        const std::optional<std::uint64_t> print = ReadAs(lines, layout);
        if (!print)
            continue;
        if (!found) {
            found = layout;
            foundPrint = *print;
        } else if (*print != foundPrint) {
            return regional; // two readings of one file: the user's settings decide
        }
    }
    return found.value_or(regional);
}
