#pragma once
// The parameter rules in words, the same for the window and the batch tool: what a field
// takes, and the warnings about scales that a 1-D run can only show poorly.

#include "engine/parameter_schema.h"
#include "engine/wavelet_periods.h"

#include <string>
#include <vector>

// The range of `field` as a usage line gives it: "30..1000", "1e-50..1e50",
// "above 1 up to 1e50 in magnitude".
std::string FieldRangeText(TParamField field);

// The rule of `field` as a sentence about `subject` (an option or a control's name):
// "--steps must lie between 30 and 1000", "Alpha must lie above 1 up to 1e50 in magnitude".
std::string FieldRuleText(TParamField field, const std::string& subject);

// One sentence per warning, none when every row is sound.
std::vector<std::string> ScaleWarningLines(const TScaleWarnings& warnings);
