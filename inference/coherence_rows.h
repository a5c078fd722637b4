#pragma once
// The coherence of one pair of series, row by row: each row of both transforms, the products
// |W_X|^2, |W_Y|^2 and W_X conj(W_Y) (each times the row's factor), their smoothing in time,
// then in scale, handed to a sink as the rows are done. Rows are made by increasing scale and
// kept only while a window in scale still needs them; the passes over a row go a stretch of
// samples at a time, so that what one pass writes the next reads from the cache. One object
// per thread; it allocates nothing after construction.

#include "engine/analysis_kinds.h"
#include "engine/analysis_params.h"
#include "engine/vector_clones.h"
#include "inference/coherence_plan.h"

#include <cstddef>
#include <utility>
#include <vector>

// Where the rows go. The four lanes of a smoothed sample hold |W_X|^2 f, |W_Y|^2 f and the
// real and imaginary parts of W_X conj(W_Y) f, each smoothed, f the row's Factor.
class TCoherenceSink {
public:
    virtual ~TCoherenceSink() = default;
    // Grid row `row` of both transforms (unnormalised), at samples 0, step, 2 step, ...
    virtual void Transforms(std::size_t row, const TComplex* wx, const TComplex* wy,
                            std::size_t count)
    {
        (void)row, (void)wx, (void)wy, (void)count;
    }
    // Grid row `row` smoothed in time and in scale, at samples (first + q) step, q < count;
    // a row comes in several calls, by increasing `first`.
    virtual void Smoothed(std::size_t row, std::size_t step, std::size_t first,
                          const TDoubleLanes* values, std::size_t count) = 0;
};

// The r2c bins (M / 2 + 1) of values[0..n) with their mean removed and padded up to the
// transformer's length M as PadSeries pads them (zeros, or the series reversed), into `bins`;
// `padded` is the caller's buffer of M values.
void CentredBins(const T1WaveTransformer& transformer, T1WaveTransformer::TWorkspace& work,
                 const double* values, std::size_t n, TPadding padding, double* padded,
                 TComplex* bins);

class TCoherenceRows {
public:
    explicit TCoherenceRows(const TCoherencePlan& plan);

    // The rows of the pair whose centred series have the r2c bins binsX and binsY (M / 2 + 1
    // each). `progress`, when given, is asked whether to stop before every row.
    void Run(const TComplex* binsX, const TComplex* binsY, TCoherenceSink& sink,
             TCommandProgress* progress = nullptr);

private:
    const TCoherencePlan& P;
    ComplexBuffer In, OutX, OutY;
    RealBuffer Psi;
    TLaneVector Front, Back; // a stretch of a row between the passes of its time smoothing
    TLaneVector Ring;       // ScaleBox().Span rows smoothed in time, each at its own step
    TLaneVector Interior;   // the weighted sum of the rows inside the current window in scale
    TLaneVector Sum;        // a stretch of a smoothed row on its way to the sink
    std::size_t InteriorFirst = 0, InteriorEnd = 0, InteriorStep = 1;
    bool InteriorCleared = false;
    std::vector<std::pair<std::size_t, double>> Changes; // rows into and out of Interior

    void WaveletValues(const TCoherenceRowPlan& row);
    void Transform(const TComplex* bins, const TCoherenceRowPlan& row, TComplex* out);
    void SmoothInTime(const TCoherenceRowPlan& row, TDoubleLanes* out);
    void Emit(std::size_t k, TCoherenceSink& sink);
    void MoveInterior(std::size_t first, std::size_t end, std::size_t step);
    const TDoubleLanes* RingRow(std::size_t sortedRow) const;
    std::size_t StepOf(std::size_t sortedRow) const;
};
