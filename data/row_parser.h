#pragma once
// One data line of a text table into the cells of a row, under a layout: the rule the reader
// and the layout detection share. Each field is trimmed of characters of code 32 and below;
// an empty field, a word for a missing value and a field the line lacks leave the cell empty.

#include "data/data_table.h"
#include "data/field_faults.h"
#include "data/text_layout.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TRowParser {
public:
    TRowParser(std::vector<TColumnKind> kinds, const TTextLayout& layout);

    // False when a field does not convert under its column's kind or lies beyond the last
    // column; Fault() then says which and how.
    bool Parse(std::string_view line);

    std::span<const double> Values() const { return values_; }
    std::span<const std::uint8_t> IsEmpty() const { return isEmpty_; }
    const TFieldFault& Fault() const { return fault_; }
    // The finest digit written in the first column's numbers so far, kUnknownDigit when it
    // holds none (data/label_spacing.h).
    int FinestLabelDigit() const;

private:
    bool ParseField(std::size_t column, std::string_view field);

    std::vector<TColumnKind> kinds_;
    TTextLayout layout_;
    std::vector<double> values_;
    std::vector<std::uint8_t> isEmpty_;
    std::string scratch_; // an unquoted CSV field
    TFieldFault fault_;
    int finestLabelDigit_;
};
