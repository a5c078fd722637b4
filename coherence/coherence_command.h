#pragma once
// The coherence of two series of the table: their cross-wavelet power and wavelet coherence
// with its phase, for the Morlet wavelet with the window's K0, SIGMA and scale grid, tested
// against AR(1) backgrounds (the coherence by its Monte Carlo level), drawn as two bands.

#include "coherence/levels_cache.h"
#include "data/data_table.h"
#include "engine/analysis_params.h"
#include "inference/coherence.h"

#include <QImage>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// What the user chose beyond the analysis parameters.
struct TCoherenceChoice {
    int X = 0, Y = 1; // the series, counted from 0 among the table's series columns
    std::size_t Pairs = 1000; // of Monte Carlo surrogates
    std::uint64_t Seed = 1;
    double Level = 0.95;      // of both tests
    // The backgrounds' coefficients; NaN: estimated from each series.
    double AlphaX = std::numeric_limits<double>::quiet_NaN();
    double AlphaY = std::numeric_limits<double>::quiet_NaN();
};

// The range of Pairs the command takes.
constexpr std::size_t kLeastPairs = 100, kMostPairs = 100000;

struct TCoherenceRun {
    QImage Picture;
    std::string NameX, NameY;
    std::vector<double> Scales; // the rows, top to bottom
    std::size_t Samples = 0;
    // Rows x samples, row by row: R^2, its phase (radians) and the cross power relative to
    // the two white-noise levels.
    std::vector<double> Coherence, Phase, CrossPower;
    TCoherenceResult Result; // the backgrounds and the cross power's thresholds
    std::vector<double> Levels; // per row: the coherence's Monte Carlo level (NaN: none)
    std::vector<std::size_t> ConeReach; // per row
    double LogLo = 0, LogHi = 1; // the cross power's colour scale (log2)
};

// Runs the analysis of the chosen pair, reading each parameter at the step that needs it.
// Returns nothing when the table is closed or empty. Refuses before any work (EGeneric, the
// reason in its message) a table of fewer than two series, a series out of range, the
// Gaussian difference (real, it has no phase), a scale that is not positive and series of
// fewer than four samples. Status texts: "Coherence : X / Y", "Monte Carlo : N pairs", "O'k".
// The levels are taken from `cache` when it holds them, and kept there.
std::optional<TCoherenceRun> DoCoherence(const TDataTable& table, TParameterSource& params,
                                         const TCoherenceChoice& choice,
                                         TCommandProgress& progress,
                                         TCoherenceLevelsCache* cache = nullptr);

// The bytes a coherence run of `samples` x `steps` holds at its peak: its three matrices,
// the picture and the work of the Monte Carlo pairs side by side.
std::size_t CoherenceRunBytes(std::size_t samples, int steps);
