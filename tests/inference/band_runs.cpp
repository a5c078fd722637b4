/*
 * Builds band analyses for the tests. TBandSetup makes a transformer of the padded length, a
 * wavelet from its shape and an analysis over both once, then runs that analysis on any series;
 * the free functions give each scale's period and the signals tried.
 */
#include "tests/inference/band_runs.h"

#include "engine/padding.h"
#include "inference/period_band.h"

#include <cmath>

// The header declares Transformer and Wave before Analysis, so both are built before Analysis,
// which takes the transformer and the wavelet Wave points to.
TBandSetup::TBandSetup(const TWaveletShape& shape, const std::vector<double>& scales,
                       int length, TPadding padding)
    : Scales(scales), Shape(shape), Transformer(PaddedLength(length, padding)),
      Wave(MakeWavelet(shape)), Analysis(Transformer, *Wave, scales, padding)
{
}

TBandResult TBandSetup::Run(const std::vector<std::size_t>& rows,
                            const std::vector<double>& series, const TBandWanted& wanted,
                            double alpha) const
{
    // Every test run asks for the fixed 0.95 level, and an alpha left at kEstimated is passed on
    // as NaN.
    return Analysis.Analyse(rows, series, wanted, alpha, 0.95, nullptr);
}

std::vector<std::size_t> TBandSetup::Band(double low, double high) const
{
    // Periods are taken from the same Scales and Shape the analysis was built on, so the rows
    // chosen match its grid.
    return BandRows(Scales, Periods(Shape, Scales), low, high);
}

std::vector<double> Periods(const TWaveletShape& shape, const std::vector<double>& scales)
{
    std::vector<double> periods;
    for (const double s : scales)
        periods.push_back(FourierPeriod(shape, s));
    return periods;
}

std::vector<double> Sine(int n, double period, double amplitude, double phase)
{
    constexpr double kTwoPi = 6.283185307179586;
    std::vector<double> x(n);
    // For example, Sine(4, 4, 1, 0) gives about 0, 1, 0, -1.
    for (int j = 0; j < n; ++j)
        x[j] = amplitude * std::sin(kTwoPi * j / period + phase);
    return x;
}

std::vector<double> Sum(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> s(a.size());
    // The result has a's length, so b must be at least as long as a.
    for (std::size_t j = 0; j < a.size(); ++j)
        s[j] = a[j] + b[j];
    return s;
}
