/*
 * Runs the power analysis on one freshly drawn AR(1) series per call, so repeated calls with one
 * source give independent noise; the other helpers build a wavelet from its shape, name it for
 * traces, and round each scale's cone up to whole samples.
 */
#include "tests/inference/noise_runs.h"

#include "inference/random_series.h"

#include <cmath>

std::unique_ptr<TWave1D> MakeWave(const TWaveletShape& shape)
{
    if (shape.Kind == wkMorlet)
        return std::make_unique<TMorlet1D>(shape.K0, shape.Sigma);
    // Any kind other than wkMorlet gets the Gaussian difference, built from Alpha alone.
    return std::make_unique<TSDog1D>(shape.Alpha);
}

std::string Name(const TWaveletShape& s)
{
    return s.Kind == wkMorlet
               ? "Morlet K0=" + std::to_string(s.K0) + " Sigma=" + std::to_string(s.Sigma)
               : "Gaussian difference Alpha=" + std::to_string(s.Alpha);
}

TNoiseRun RunOnNoise(const T1WaveTransformer& transformer, const TWave1D& wave,
                     const std::vector<double>& scales, TNormalSource& source, double alpha,
                     double assumedAlpha, TPadding padding, std::size_t samples)
{
    // Zero samples means the series fills the whole transform; padded runs pass the shorter series
    // length.
    const std::size_t n = samples ? samples : static_cast<std::size_t>(transformer.Len());
    std::vector<double> series(n);
    FillAR1(source, alpha, series.data(), n);
    TNoiseRun run;
    // One row of n samples per scale, row k starting at k * n.
    run.Power.resize(scales.size() * n);
    TPowerRequest request;
    request.Scales = &scales;
    request.Alpha = assumedAlpha;
    request.Padding = padding;
    run.Result = AnalysePower(transformer, wave, series, request, run.Power.data());
    return run;
}

std::vector<int> ConeReach(const TWaveletShape& shape, const std::vector<double>& scales)
{
    std::vector<int> reach;
    for (const double scale : scales)
        reach.push_back(static_cast<int>(std::ceil(ConeOfInfluence(shape, scale))));
    return reach;
}
