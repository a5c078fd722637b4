#pragma once
// Band analyses for the tests: a wavelet by its shape on a grid, made once and run on any
// number of series, and the small signals they are tried on.

#include "engine/wavelet_periods.h"
#include "inference/band_analysis.h"

#include <memory>
#include <vector>

struct TBandAsk {
    bool Reconstruction = false;
    bool Variance = false;
    bool Ridge = false;
    double Alpha = std::numeric_limits<double>::quiet_NaN(); // NaN: estimated
    double RidgeMinPower = 0;
};

// What a run of the band analysis makes once: the plans, the wavelet, the grid's weights and
// levels.
class TBandSetup {
public:
    TBandSetup(const TWaveletShape& shape, std::vector<double> scales, int length);
    ~TBandSetup();

    TBandResult Run(const std::vector<std::size_t>& rows, const std::vector<double>& series,
                    const TBandAsk& ask) const;
    // The rows with periods in [low, high] samples.
    std::vector<std::size_t> Band(double low, double high) const;

    const std::vector<double> Scales;
    const TWaveletShape Shape;
    const T1WaveTransformer Transformer;
    const std::unique_ptr<TWave1D> Wave;
    const std::vector<double> Weights;
    const TBandLevels Levels;
};

// The Fourier period of every scale.
std::vector<double> Periods(const TWaveletShape& shape, const std::vector<double>& scales);

// amplitude sin(2 pi j / period + phase), j = 0 .. n - 1.
std::vector<double> Sine(int n, double period, double amplitude, double phase);

std::vector<double> Sum(const std::vector<double>& a, const std::vector<double>& b);
