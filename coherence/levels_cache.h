#pragma once
// The Monte Carlo levels of coherence made in a window's session, so that a second look at the
// same pair of backgrounds (the same coefficients, length, scales, wavelet, pairs, seed and
// level) costs nothing.

#include "engine/analysis_kinds.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

struct TLevelsKey {
    double AlphaX = 0, AlphaY = 0;
    std::size_t Samples = 0, Length = 0; // the series' and the transform's
    TPadding Padding = pdNone;
    std::vector<double> Scales;
    double K0 = 0, Sigma = 0;
    std::size_t Pairs = 0;
    std::uint64_t Seed = 0;
    double Level = 0;
    bool operator==(const TLevelsKey&) const = default;
};

class TCoherenceLevelsCache {
public:
    // The levels of `key`: those kept, or what `make` returns, then kept. Calls may come from
    // any thread; `make` runs outside the lock.
    std::vector<double> Levels(const TLevelsKey& key,
                               const std::function<std::vector<double>()>& make);

private:
    static constexpr std::size_t kKept = 32; // the oldest go first
    std::mutex Lock;
    std::vector<std::pair<TLevelsKey, std::vector<double>>> Kept;
};
