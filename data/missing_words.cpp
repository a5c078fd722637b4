#include "data/missing_words.h"

#include <algorithm>
#include <array>

bool IsMissingValueWord(std::string_view field)
{
    // pandas' default na_values, but for the empty string (an empty field is empty anyway).
    static constexpr std::array<std::string_view, 18> kWords = {
        "#N/A", "#N/A N/A", "#NA", "-1.#IND", "-1.#QNAN", "-NaN", "-nan", "1.#IND", "1.#QNAN",
        "<NA>", "N/A",      "NA",  "NULL",    "NaN",      "None", "n/a",  "nan",  "null"};
    return std::find(kWords.begin(), kWords.end(), field) != kWords.end();
}
