#pragma once
// The per-row weights and the level of the sums over a scale grid that turn rows back into the
// series (reconstruction) or into its variance (the scale-averaged variance).
//
// With W the unnormalised transform (engine/transformer1d.h), the real part of row s holds
// each frequency w of the series times H_s(w) = (Psi(s w) + Psi(-s w)) / 2, and |W|^2 holds
// its power times Q_s(w) = (Psi(s w)^2 + Psi(-s w)^2) / 2. Summed over the rows with weights
// d_s, the spacing of the grid in ln(scale), both sums keep a level across the grid's period
// range: the series is sum_s d_s Re W_s / (M L_H), its variance in a band of rows
// sum_s d_s |W_s|^2 / (M^2 L_Q), M the transform's length. This is the guide's C_delta made
// exact: measured at the bins of the actual transform for the actual wavelet, parameters
// and grid, not taken from a table for one wavelet nor from the response to an impulse
// (which averages in the frequencies the grid does not reach).

#include "engine/transformer1d.h"

#include <limits>
#include <vector>

// Per grid row, its spacing in ln(scale): half the distance between its neighbours, the
// whole distance to its one neighbour at either end, so that a logarithmic grid has equal
// weights. Rows of scale <= 0 get 0; at least two rows of positive scale are needed.
std::vector<double> LogSpacingWeights(const std::vector<double>& scales);

struct TBandLevel {
    // The level the weighted sum keeps: its median, in ln(frequency), over the bins where
    // the grid's ends take less than 1 % of it, each corrected for the little they take.
    // Where no bin is so far from both ends (a grid narrower than the wavelet's reach, or a
    // wavelet that does not vanish at frequency 0), the largest sum at any bin.
    double Level = 0;
    // The largest relative departure from the level over those bins, the ends' share apart:
    // how far a sine there comes back off. NaN with no such bin.
    double Ripple = std::numeric_limits<double>::quiet_NaN();
    // The periods, in samples, between which those bins lie; NaN with none.
    double ShortPeriod = std::numeric_limits<double>::quiet_NaN();
    double LongPeriod = std::numeric_limits<double>::quiet_NaN();
};

struct TBandLevels {
    TBandLevel Hermitian; // L_H, of the reconstruction
    TBandLevel Energy;    // L_Q, of the scale-averaged variance
};

// Both levels of `wave` (Morlet or the Gaussian difference) on the grid `scales` with the
// weights `weights`, at the bins of the transformer's length. Bins are shared between cores.
TBandLevels MeasureBandLevels(const T1WaveTransformer& transformer, const TWave1D& wave,
                              const std::vector<double>& scales,
                              const std::vector<double>& weights);
