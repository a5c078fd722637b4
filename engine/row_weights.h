#pragma once
// The wavelet's values at every scale of a grid, at the frequency of every bin of the
// transformer's length and at the mirror bin's: the share of a row's work that does not
// depend on the series. Made once for the series of a run, read by any number of threads;
// rows made with them are bit for bit those made without. Only the real route (Morlet and
// the difference of Gaussians) uses them.

#include "engine/analysis_params.h"
#include "engine/transformer1d.h"

#include <cstddef>
#include <vector>

class TRowWeights {
public:
    // Throws EOutOfMemory beyond the memory budget. `Progress`, when given, is asked whether
    // to stop before each scale (a long series' weights take a while).
    TRowWeights(const T1WaveTransformer& Transformer, const TWave1D& Wave,
                std::vector<double> Scales, TCommandProgress* Progress = nullptr);

    // Whether these are the weights of the rows of `Scales`.
    bool Serve(const std::vector<double>& Scales) const;
    const double* Plus(std::size_t Row) const { return Plus_.data() + Row * Bins; }
    // Null for an even wavelet: its values at the mirror frequencies are Plus.
    const double* Minus(std::size_t Row) const
    {
        return Minus_.empty() ? nullptr : Minus_.data() + Row * Bins;
    }

private:
    std::size_t Bins;
    std::vector<double> Scales_;
    std::vector<double> Plus_, Minus_;
};
