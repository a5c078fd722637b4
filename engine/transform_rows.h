#pragma once
// The rows of a coefficient matrix: one row at one scale, the rows of one series shared
// between the cores, and the matrix of a series over a scale grid.

#include "engine/analysis_params.h"
#include "engine/row_kernel.h"
#include "engine/stats.h"
#include "engine/transformer1d.h"

#include <cstdint>
#include <functional>
#include <vector>

class TRowWeights;

// True when Wave's transform of a real series is real, so that it has no phase: its rows of
// the phase are 0 throughout (the difference of Gaussians, whose spectrum is real and even).
bool PhaseIsFlat(const TWave1D& Wave);

// One row of the coefficient matrix: the first Len values of Series filtered at Scale, written
// to Row as the phase (Phase; 0 where PhaseIsFlat), the real part (L1Norm) or the real part
// times the scale. Buf is the caller's work buffer of Len values. Row receives the first
// Samples values: all Len, or for a padded series (engine/padding.h) its own N, which then
// keep the scaling of the unpadded transform (PaddingGain).
void TransformRow(const T1WaveTransformer& Transformer, const TWave1D& Wave,
                  const double* Series, std::size_t Samples, double Scale, bool L1Norm,
                  bool Phase, TComplex* Buf, double* Row);

// What the rows of one series are to give, for TransformRows.
struct TRowsRequest {
    const double* Series = nullptr; // Len values: the series, then its padding if any
    // Values kept of each row: the series' own length; 0 for all Len. Rows of a padded
    // series keep the scaling of its unpadded transform (PaddingGain).
    std::size_t Samples = 0;
    const std::vector<double>* Scales = nullptr; // one row each, in order
    bool L1Norm = true;
    bool Phase = false;
    // The power and amplitude analyses' rows (Morlet and the difference of Gaussians only):
    // when set, L1Norm and Phase are not read, and row k is multiplied by RowFactors[k] (or 1
    // when RowFactors is null).
    TRowModulus Modulus = TRowModulus::None;
    const std::vector<double>* RowFactors = nullptr;
    // The complex rows (Morlet and the difference of Gaussians only): when given, Coefs gets
    // the real parts and Imag the imaginary parts, each times RowFactors[k]; L1Norm, Phase,
    // Modulus, RowStats and Retouch are not read.
    double* Imag = nullptr;
    // The wavelet's values made beforehand, or null; used when they serve these scales.
    const TRowWeights* Weights = nullptr;
    // Scales x Samples values, each row written by the thread that makes it.
    double* Coefs = nullptr;
    // One entry per row, or null: the row's extremes, and with Moments its mean and squared
    // deviations, gathered while the row is written.
    std::vector<TBlockStats>* RowStats = nullptr;
    bool Moments = false;
    // Called, when set, with each row k's values where they are made, after their statistics
    // are taken and before they are stored: what it leaves there is the row.
    std::function<void(std::size_t k, double* values)> Retouch;
    // Told of finished rows (of ProgressTotal in the run) and asked whether to stop, every
    // few milliseconds of work, from the threads that do it; may be null.
    TCommandProgress* Progress = nullptr;
    std::int64_t ProgressTotal = 0;
};

// The rows of the request, shared between the cores, each the same as TransformRow's.
void TransformRows(const T1WaveTransformer& Transformer, const TWave1D& Wave,
                   const TRowsRequest& Request);

// The coefficient matrix of Series over Steps scales from MaxScale (row 0) to MinScale
// (row Steps - 1), grid by StepKind (see ScaleGrid); Coefs becomes Steps x Len values,
// element (row k, sample j) at k * Len + j. Series must hold at least Len values. Rows are
// shared between the cores; the result is the same as row by row with TransformRow.
// `Progress`, when given, hears of the finished rows (of Steps in all) and may cancel.
void WaveletTransform1D(const T1WaveTransformer& Transformer, int Steps, const TWave1D& Wave,
                        double MaxScale, double MinScale, const std::vector<double>& Series,
                        bool L1Norm, int StepKind, bool Phase, std::vector<double>& Coefs,
                        TCommandProgress* Progress = nullptr);
