#pragma once
// Power analyses of generated noise for the statistical tests: a wavelet by its shape, and the
// power of AR(1) series of known coefficient from a fixed seed.

#include "engine/transformer1d.h"
#include "engine/wavelet_periods.h"
#include "inference/series_power.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TNormalSource;

std::unique_ptr<TWave1D> MakeWave(const TWaveletShape& shape);
std::string Name(const TWaveletShape& shape);

// One run: the series' power (rows x n) and what it is tested against.
struct TNoiseRun {
    TSeriesPower Result;
    std::vector<double> Power;
};

// The power analysis of one AR(1) series of coefficient `alpha` drawn from `source`;
// `assumedAlpha` NaN: the background estimated from the series. The series is as long as
// the transform, or `samples` long and padded to it.
TNoiseRun RunOnNoise(const T1WaveTransformer& transformer, const TWave1D& wave,
                     const std::vector<double>& scales, TNormalSource& source, double alpha,
                     double assumedAlpha, TPadding padding = pdNone, std::size_t samples = 0);

// Per scale, the first sample outside the cone of influence at the series' start; the samples
// from there to n - 1 - reach are outside it.
std::vector<int> ConeReach(const TWaveletShape& shape, const std::vector<double>& scales);
