#pragma once
// One row of a series' power relative to white noise and of its amplitude in the data's
// units, made again as the run made them: for the readout under the pointer, which keeps no
// matrix of either.

#include "engine/padding.h"
#include "engine/transformer1d.h"
#include "inference/series_power.h"

#include <vector>

struct TRowPower {
    std::vector<double> Power;     // relative to white noise of the series' variance
    std::vector<double> Amplitude; // in the data's units
};

// Row of `scale` of `series` (the series' own samples as the run transformed them, before
// its mean is removed; `units` data units in one of its units), tested against the
// background of `alpha` as the run's was; the transformer of PaddedLength(N, padding).
TRowPower RowPowerOf(const T1WaveTransformer& transformer, const TWave1D& wave,
                     const std::vector<double>& series, double scale, double alpha,
                     double units, TPadding padding);
