#pragma once
// A series as the 1-D picture transforms it, made the same way by the run and by the window's
// readout, which recomputes a row of it.

#include "data/series_preparation.h"
#include "engine/analysis_kinds.h"

#include <vector>

struct TOneDInput {
    // The transform's input: PaddedLength(RowCount, padding) values, the first RowCount of
    // them the band's data curve.
    std::vector<double> Values;
    double Units = 1; // the data's units in one unit of Values: the range it was divided by
};

// Series `column` of the prepared table (gaps and trend as `preparation` says), rescaled to
// [0, 1] by its own extremes, then padded (engine/padding.h). The padding keeps the level of
// the series' 0: zeros stay what 0 becomes under the rescaling, so that zero padding adds no
// step to a detrended series.
TOneDInput OneDTransformInput(const TSeriesPreparation& preparation, int column,
                              TPadding padding);
