#pragma once
// The Monte Carlo significance level of coherence. Coherence has no closed-form distribution
// once it is smoothed, so its level is measured: pairs of independent AR(1) series with each
// series' coefficient, of the same length and transformed, smoothed and cut by the cone as the
// series themselves, give per row a distribution of R^2 under the null hypothesis of no
// common signal; the level is its quantile over the samples outside the cone of every pair.
//
// The pairs are shared between the cores; each pair's series come from its own generator,
// seeded from the run's seed and the pair's number, and the quantile from counts of R^2 in
// fine bins (integers, summed in any order), so a seed gives the same levels whichever core
// made which pair.

#include "engine/analysis_kinds.h"
#include "engine/analysis_params.h"
#include "engine/transformer1d.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct TMonteCarloRequest {
    double AlphaX = 0, AlphaY = 0; // the two backgrounds
    std::size_t Pairs = 1000;
    std::uint64_t Seed = 0;
    double Level = 0.95;
    // Rows of large scales made at every few samples only (coherence_plan.h); false: at every
    // sample, slower, for the same levels within their Monte Carlo error.
    bool Decimate = true;
    // The surrogates padded as the series are (the transformer's length that of the padding).
    TPadding Padding = pdNone;
    // Told of each finished pair (of ProgressTotal) and asked whether to stop before every row
    // of every pair; may be null.
    TCommandProgress* Progress = nullptr;
    std::int64_t ProgressTotal = 0;
};

// The bins R^2 is counted in; the quantile is interpolated within its bin.
constexpr std::size_t kCoherenceBins = 4096;

// Per row of `scales` (positive, any order): the request's level of the coherence of series of
// `samples` values (at most the transformer's length) under the null hypothesis; NaN for a row
// with no sample outside the cone.
std::vector<double> CoherenceLevels(const T1WaveTransformer& transformer, const TMorlet1D& wave,
                                    const std::vector<double>& scales, std::size_t samples,
                                    const TMonteCarloRequest& request);

// The first sample outside the cone of influence of a Morlet row of `scale` at the series'
// start; samples [reach, n - reach) are outside it.
std::size_t MorletConeReach(const TMorlet1D& wave, double scale);
