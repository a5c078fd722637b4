#pragma once
// The words that pandas, R and spreadsheets write for a missing value; a field holding one of
// them is an empty cell.

#include <string_view>

// True for the words pandas reads as missing by default ("NaN", "NA", "N/A", "null", "None",
// "#N/A", ...), compared exactly, letter case included. "inf" and the like are not among them.
bool IsMissingValueWord(std::string_view field);
