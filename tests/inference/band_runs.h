#pragma once
// Band analyses for the tests: a wavelet by its shape on a grid, made once and run on any
// number of series, and the small signals they are tried on.

#include "engine/wavelet_periods.h"
#include "inference/band_analysis.h"

#include <memory>
#include <vector>

// A band analysis on a grid of a wavelet given by its shape, made once and run on any
// number of series.
class TBandSetup {
public:
    // For series of `length` samples, padded as `padding` says.
    TBandSetup(const TWaveletShape& shape, const std::vector<double>& scales, int length,
               TPadding padding = pdNone);

    TBandResult Run(const std::vector<std::size_t>& rows, const std::vector<double>& series,
                    const TBandWanted& wanted, double alpha = kEstimated) const;
    // The rows with periods in [low, high] samples.
    std::vector<std::size_t> Band(double low, double high) const;

    static constexpr double kEstimated = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> Scales;
    const TWaveletShape Shape;
    const T1WaveTransformer Transformer;
    const std::unique_ptr<TWave1D> Wave;
    const TBandAnalysis Analysis;
};

// The Fourier period of every scale.
std::vector<double> Periods(const TWaveletShape& shape, const std::vector<double>& scales);

// amplitude sin(2 pi j / period + phase), j = 0 .. n - 1.
std::vector<double> Sine(int n, double period, double amplitude, double phase);

std::vector<double> Sum(const std::vector<double>& a, const std::vector<double>& b);
