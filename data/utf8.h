#pragma once
// Well-formed UTF-8: shortest forms, no surrogates, at most U+10FFFF.

#include <cstddef>
#include <string_view>

// The length of the well-formed sequence that starts at `at` (< text.size()), 0 when none does.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// True when all of `text` is well-formed UTF-8.
bool IsUtf8(std::string_view text);
