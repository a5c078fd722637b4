#pragma once
// The rulers, cone and legends of a coherence picture, in the terms of the 1-D ones: its two
// bands share the rows of the grid, and each has its own legend of values.

#include "coherence/coherence_command.h"
#include "spectrogram/result_axes.h"

// The axes of `run` over `table` with the parameters it read.
TResultAxes DescribeCoherence(const TDataTable& table, const TAnalysisParams& used,
                              const TCoherenceRun& run);
