/*
 * Fills, for each scale, the wavelet's values at every non-negative-frequency bin, laid out one
 * row of Bins values after another, and the mirror values only for an odd wavelet. Serve tells
 * callers whether these rows match their grid.
 */
#include "engine/row_weights.h"

#include "engine/memory_budget.h"
#include "engine/row_kernel.h"

TRowWeights::TRowWeights(const T1WaveTransformer& Transformer, const TWave1D& Wave,
                         std::vector<double> Scales, TCommandProgress* Progress)
    : Bins(static_cast<std::size_t>(Transformer.Len()) / 2 + 1), Scales_(std::move(Scales))
{
    const TRowKernel kernel = KernelFor(Transformer, Wave);
    // A wave outside the real route leaves Plus_ empty, so Serve then refuses every grid.
    if (!kernel.Morlet && !kernel.Dog)
        return;
    const std::size_t count = CheckedMul(Scales_.size(), Bins, "the wavelet weights");
    const std::size_t arrays = kernel.Even() ? 1 : 2;
    RequireMemory(CheckedMul(count, arrays * sizeof(double), "the wavelet weights"),
                  "the wavelet weights");
    Plus_.resize(count);
    if (!kernel.Even())
        Minus_.resize(count);
    for (std::size_t k = 0; k < Scales_.size(); ++k) {
        if (Progress)
            Progress->CheckCancelled();
        kernel.AllValues(Scales_[k], Plus_.data() + k * Bins,
                         Minus_.empty() ? nullptr : Minus_.data() + k * Bins);
    }
}

bool TRowWeights::Serve(const std::vector<double>& Scales) const
{
    // Exact equality: a grid that differs in any scale's value, order or count is refused.
    return !Plus_.empty() && Scales == Scales_;
}
