/*
 * Keeps up to 32 computed level vectors, found by full key equality in a linear search under a
 * mutex; on a miss the levels are computed outside the lock, then appended, dropping the oldest
 * entry first.
 */
#include "coherence/levels_cache.h"

#include <algorithm>

std::vector<double> TCoherenceLevelsCache::Levels(
    const TLevelsKey& key, const std::function<std::vector<double>()>& make)
{
    {
        const std::lock_guard<std::mutex> guard(Lock);
        const auto kept = std::find_if(Kept.begin(), Kept.end(),
                                       [&](const auto& entry) { return entry.first == key; });
        if (kept != Kept.end())
            return kept->second;
    }
    std::vector<double> levels = make();
    const std::lock_guard<std::mutex> guard(Lock);
    if (Kept.size() == kKept)
        Kept.erase(Kept.begin());
    Kept.emplace_back(key, levels);
    return levels;
}
