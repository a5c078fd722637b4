// The scale-averaged variance: the variance of the series in the band in the data's units
// squared, and its level of significance judged by calibration on AR(1) noise of known
// coefficient.
#include "tests/inference/band_runs.h"
#include "tests/inference/noise_runs.h"

#include "engine/scales.h"
#include "inference/ar1.h"
#include "inference/band_noise.h"
#include "inference/random_series.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

const TWaveletShape kShapes[] = {{wkMorlet, 0, 6, 1}, {wkGaussian, 1.25, 0, 0}};

// The mean of x over [margin, n - margin).
double InnerMean(const std::vector<double>& x, int margin)
{
    double sum = 0;
    for (std::size_t j = margin; j + margin < x.size(); ++j)
        sum += x[j];
    return sum / static_cast<double>(x.size() - 2 * margin);
}

TEST(BandVariance, ASineReadsItsVarianceInTheDataUnitsSquared)
{
    // A sine of amplitude 3 has variance 4.5; its band's variance holds it at every sample
    // away from the ends (the Gaussian difference's real W oscillates: over a period).
    const int n = 4096;
    TBandWanted ask;
    ask.Variance = true;
    for (const TWaveletShape& shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        const TBandSetup setup(shape, LogScales(200, 1, 120), n);
        const double period = 24 * FourierPeriod(shape, 1);
        const TBandResult band =
            setup.Run(setup.Band(period / 4, period * 4), Sine(n, period, 3, 0.5), ask);
        const int margin = static_cast<int>(ConeOfInfluence(shape, 96));
        EXPECT_NEAR(InnerMean(band.BandVariance, margin), 4.5, 0.02 * 4.5);
    }
}

TEST(BandVariance, TimeMeanIsTheVarianceOfTheBandPassedSeries)
{
    // They agree where the band is wide beside the wavelet's own spread in period: at its
    // edges the reconstruction keeps a frequency with its response squared, the variance
    // with its energy response. Morlet over a factor of 16 on red noise.
    const int n = 4096;
    std::vector<double> x(n);
    TNormalSource source(31);
    FillAR1(source, 0.8, x.data(), n);
    const TWaveletShape shape{wkMorlet, 0, 6, 1};
    const TBandSetup setup(shape, LogScales(200, 1, 120), n);
    TBandWanted ask;
    ask.Reconstruction = true;
    ask.Variance = true;
    const double shortest = FourierPeriod(shape, 1);
    const TBandResult band = setup.Run(setup.Band(3 * shortest, 48 * shortest), x, ask);
    double variance = 0;
    for (const double v : band.Reconstruction)
        variance += v * v / n;
    EXPECT_NEAR(InnerMean(band.BandVariance, 0) / variance, 1, 0.1);
}

TEST(BandVariance, NoiseSumsAreThoseOverEveryBin)
{
    // The rows' covariances under the background summed directly over every bin of the
    // transform, both signs of frequency, as the oracle of the sums BandNoise thins out.
    const int n = 4096;
    const T1WaveTransformer transformer(n);
    const std::vector<double> scales = LogScales(64, 1, 40);
    const std::vector<double> weights = LogSpacingWeights(scales);
    std::vector<std::size_t> rows(scales.size());
    for (std::size_t a = 0; a < rows.size(); ++a)
        rows[a] = a;
    for (const TWaveletShape& shape : {kShapes[0], kShapes[1], TWaveletShape{wkMorlet, 0, 2, 1}}) {
        const auto wave = MakeWavelet(shape);
        for (const double alpha : {0.0, 0.9}) {
            SCOPED_TRACE(Name(shape) + " alpha " + std::to_string(alpha));
            std::vector<std::vector<double>> plus(rows.size()), minus(rows.size());
            for (std::size_t a = 0; a < rows.size(); ++a)
                for (int k = 1; k < n; ++k) {
                    const double w = transformer.Omega()[k];
                    plus[a].push_back(wave->Spectrum(scales[a] * w).Re * std::sqrt(AR1Spectrum(alpha, w)));
                    minus[a].push_back(wave->Spectrum(-scales[a] * w).Re * std::sqrt(AR1Spectrum(alpha, w)));
                }
            double mean = 0, spread = 0;
            for (std::size_t a = 0; a < rows.size(); ++a)
                for (std::size_t b = 0; b < rows.size(); ++b) {
                    double c = 0, p = 0;
                    for (int k = 0; k + 1 < n; ++k) {
                        c += plus[a][k] * plus[b][k];
                        p += plus[a][k] * minus[b][k];
                    }
                    mean += a == b ? weights[a] * c : 0;
                    spread += weights[a] * weights[b] * (c * c + p * p);
                }
            const TBandNoise noise =
                BandNoise(transformer, *wave, scales, rows, weights, 0.5, alpha);
            EXPECT_NEAR(noise.Mean / (mean / (n * 0.5)), 1, 1e-6);
            EXPECT_NEAR(noise.Dof / (2 * mean * mean / spread), 1, 1e-6);
        }
    }
}

TEST(BandVariance, SamplesAboveTheLevelAreFivePercentOfNoise)
{
    // The background estimated from each series, as a user's run does; samples within the
    // cone of the band's largest scale left out; unpadded and padded with zeros.
    const int n = 1024, series = 100;
    for (const TWaveletShape& shape : kShapes) {
      for (const TPadding padding : {pdNone, pdZero}) {
        const TBandSetup setup(shape, LogScales(64, 1, 60), n, padding);
        const double shortest = FourierPeriod(shape, 1);
        const std::vector<std::size_t> rows = setup.Band(4 * shortest, 16 * shortest);
        const int reach =
            static_cast<int>(std::ceil(ConeOfInfluence(shape, setup.Scales[rows[0]])));
        for (const double alpha : {0.0, 0.7}) {
            SCOPED_TRACE(Name(shape) + " alpha " + std::to_string(alpha) + " padding " +
                         std::to_string(padding));
            TNormalSource source(41);
            std::vector<double> x(n);
            TBandWanted ask;
            ask.Variance = true;
            double above = 0, samples = 0;
            for (int i = 0; i < series; ++i) {
                FillAR1(source, alpha, x.data(), n);
                const TBandResult band = setup.Run(rows, x, ask);
                for (int j = reach; j < n - reach; ++j) {
                    samples += 1;
                    above += band.BandVariance[j] > band.BandThreshold ? 1 : 0;
                }
            }
            EXPECT_GT(above / samples, 0.03);
            EXPECT_LT(above / samples, 0.07);
        }
      }
    }
}

} // namespace
