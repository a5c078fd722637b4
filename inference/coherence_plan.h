#pragma once
// What every pair of series shares in a coherence run: per row of the grid, the band of bins
// the Morlet wavelet passes, the factor that makes |W|^2 / s of the unit-energy transform, the
// smoothing in time, and the sampling step at which the row is made; across rows, the boxcar
// in scale; and the inverse FFT plans of the steps in use.
//
// A row of a large scale holds only slow changes: its band is narrow, and so is that of the
// products of two rows and of their smoothing. The Monte Carlo rows may therefore be made at
// every d-th sample only, from the spectrum folded onto M / d bins (exactly the values at
// those samples), d at most a third of the smoothing's width, and the quantile taken over
// those samples; the coherence of the series themselves is made at every sample.

#include "engine/transformer1d.h"
#include "inference/scale_smoothing.h"
#include "inference/time_smoothing.h"

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

struct TCoherenceRowPlan {
    double Scale = 1;
    // |W|^2 x Factor is |W|^2 / s of the transform with the inverse FFT normalised and the
    // wavelet of unit energy; 0 for a row the wavelet gives nothing.
    double Factor = 0;
    // The bins where the wavelet is above kBandCut of its peak, by signed frequency index
    // (bin k at angular frequency 2 pi k / M, negative k the upper bins); empty when
    // BandFirst > BandLast.
    std::ptrdiff_t BandFirst = 0, BandLast = -1;
    std::size_t Step = 1;     // the row is made at samples 0, Step, 2 Step, ...
    TExtendedBox Box;         // the smoothing in time, in those samples
};

class TCoherencePlan {
public:
    // The wavelet's values below this share of its peak are left out of a row.
    static constexpr double kBandCut = 1e-10;

    // `scales`: the grid (positive, any order); `samples`: the series' length, at most the
    // transformer's; `decimate`: whether rows may be made at every d-th sample.
    TCoherencePlan(const T1WaveTransformer& transformer, const TMorlet1D& wave,
                   const std::vector<double>& scales, std::size_t samples, bool decimate);

    const T1WaveTransformer& Transformer() const { return T; }
    const TMorlet1D& Wave() const { return W; }
    std::size_t Samples() const { return N; }
    std::size_t Length() const { return M; }
    const std::vector<TCoherenceRowPlan>& Rows() const { return RowPlans; }
    const TScaleBox& ScaleBox() const { return Box; }
    // The number of samples a row of `step` has: ceil(N / step).
    std::size_t Count(std::size_t step) const { return (N + step - 1) / step; }
    // The inverse FFT of M / step values.
    const FftPlan& Backward(std::size_t step) const { return *Plans.at(step); }

private:
    const T1WaveTransformer& T;
    const TMorlet1D& W;
    std::size_t N, M;
    std::vector<TCoherenceRowPlan> RowPlans;
    TScaleBox Box;
    std::map<std::size_t, std::unique_ptr<FftPlan>> Plans;

    void ChooseSteps(bool decimate);
};
