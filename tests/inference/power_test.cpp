// The power and amplitude rows and their noise levels: white noise has mean power 1 at every
// scale for every wavelet and parameter, a sine reads its amplitude at its period, and the
// degrees of freedom are those of the wavelet in use.
#include "tests/inference/noise_runs.h"

#include "engine/transform_rows.h"
#include "inference/noise_levels.h"
#include "inference/power_scaling.h"
#include "inference/random_series.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kTwoPi = 6.283185307179586;

const TWaveletShape kShapes[] = {
    {wkMorlet, 0, 6, 1},      {wkMorlet, 0, 3, 0.7},  {wkMorlet, 0, 10, 2},
    {wkGaussian, 1.25, 0, 0}, {wkGaussian, 3, 0, 0},
};

TEST(PowerAnalysis, WhiteNoiseHasMeanPowerOneAtEveryScale)
{
    const int n = 2048, count = 60;
    const T1WaveTransformer transformer(n);
    const std::vector<double> scales = {1.5, 4, 12, 40};
    for (const TWaveletShape& shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        const auto wave = MakeWave(shape);
        TNormalSource source(3);
        std::vector<double> mean(scales.size(), 0.0);
        for (int i = 0; i < count; ++i) {
            const TNoiseRun run = RunOnNoise(transformer, *wave, scales, source, 0.0, 0.0);
            for (std::size_t k = 0; k < scales.size(); ++k)
                mean[k] += run.Result.Global[k] / count;
        }
        for (std::size_t k = 0; k < scales.size(); ++k) {
            // The sampling error of a mean of count x nu_eff / nu independent points.
            const TNoiseLevels levels = NoiseLevels(transformer, *wave, {scales[k]}, 0.0, n)[0];
            EXPECT_DOUBLE_EQ(levels.Background, 1.0);
            const double error = std::sqrt(2 / (levels.GlobalDof * count));
            EXPECT_NEAR(mean[k], 1.0, 4 * error) << "scale " << scales[k];
        }
    }
}

TEST(PowerAnalysis, PowerDoesNotChangeWhenTheSeriesIsRescaled)
{
    const int n = 512;
    const T1WaveTransformer transformer(n);
    const TMorlet1D wave(6, 1);
    const std::vector<double> scales = {3, 20};
    TNormalSource source(5);
    std::vector<double> series(n), scaled(n);
    FillAR1(source, 0.5, series.data(), n);
    for (int j = 0; j < n; ++j)
        scaled[j] = 250 + 1e-3 * series[j];
    TPowerRequest request;
    request.Scales = &scales;
    std::vector<double> a(scales.size() * n), b(a.size());
    const TSeriesPower ra = AnalysePower(transformer, wave, series, request, a.data());
    const TSeriesPower rb = AnalysePower(transformer, wave, scaled, request, b.data());
    EXPECT_NEAR(ra.Alpha, rb.Alpha, 1e-9);
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1e-6 * (1 + a[i]));
}

TEST(PowerAnalysis, DegreesOfFreedomAreThoseOfTheWaveletInUse)
{
    const int n = 4096;
    const T1WaveTransformer transformer(n);
    // Scales whose spectrum lies well inside the Nyquist frequency, where the guide's
    // continuous approximation holds.
    const std::vector<double> scales = {6, 24, 96, 192};
    const auto dog = NoiseLevels(transformer, TSDog1D(1.25), scales, 0.4, n);
    const auto morlet = NoiseLevels(transformer, TMorlet1D(6, 1), scales, 0.4, n);
    for (std::size_t k = 0; k < scales.size(); ++k) {
        EXPECT_DOUBLE_EQ(dog[k].PointDof, 1.0); // W is real
        EXPECT_NEAR(morlet[k].PointDof, 2.0, 1e-12);
        // The guide's tabulated Morlet (K0 6, Sigma 1) value 2 sqrt(1 + (N / (2.32 s))^2),
        // from a continuous approximation, lies within 8 % of the sum over the bins.
        const double tabulated = 2 * std::sqrt(1 + std::pow(n / (2.32 * scales[k]), 2));
        EXPECT_NEAR(morlet[k].GlobalDof / tabulated, 1.0, 0.08) << "scale " << scales[k];
    }
    // A small K0 leaves Morlet's W some response at negative frequencies at large scales:
    // fewer degrees of freedom than a proper complex value has.
    const auto wide = NoiseLevels(transformer, TMorlet1D(1, 1), {400}, 0.0, n);
    EXPECT_LT(wide[0].PointDof, 1.99);
    EXPECT_GT(wide[0].PointDof, 1.0);
}

// A sine of amplitude A and period T: the amplitude row at the scale whose Fourier period is T
// reads A away from the ends.
TEST(AmplitudeRows, ASineReadsItsAmplitudeAtItsPeriod)
{
    const int n = 4096;
    const T1WaveTransformer transformer(n);
    for (const TWaveletShape& shape : kShapes) {
        const auto wave = MakeWave(shape);
        for (const double period : {9.7, 40.0, 256.0}) {
            for (const double amplitude : {0.5, 7.0}) {
                SCOPED_TRACE(Name(shape) + " period " + std::to_string(period));
                std::vector<double> series(n);
                for (int j = 0; j < n; ++j)
                    series[j] = 3 + amplitude * std::cos(kTwoPi * j / period + 0.4);
                const std::vector<double> scales = {period / FourierPeriod(shape, 1.0)};
                std::vector<double> row(n);
                TRowsRequest rows;
                const TCenteredSeries centred = Centered(series);
                rows.Series = centred.Values.data();
                rows.Scales = &scales;
                rows.Modulus = TRowModulus::Envelope;
                const std::vector<double> factor = {AmplitudeFactor(*wave, n, 1.0)};
                rows.RowFactors = &factor;
                rows.Coefs = row.data();
                TransformRows(transformer, *wave, rows);
                // The middle half, away from the jump from the last sample back to the first
                // that the circular transform sees (the cones reach at most 350 samples).
                for (int j = n / 4; j < 3 * n / 4; j += 7)
                    ASSERT_NEAR(row[j], amplitude, 0.05 * amplitude) << "sample " << j;
            }
        }
    }
}

// The Gaussian difference's envelope is the modulus of a form whose real part is its W: the
// squared envelope is never below W^2, and equals it where W peaks.
TEST(AmplitudeRows, EnvelopeOfTheRealWaveletBoundsItsTransform)
{
    const int n = 1000;
    const T1WaveTransformer transformer(n);
    const TSDog1D wave(1.25);
    TNormalSource source(9);
    std::vector<double> series(n);
    FillAR1(source, 0.7, series.data(), n);
    const std::vector<double> scales = {2.0, 10.0, 50.0};
    std::vector<double> squared(scales.size() * n), envelope(squared.size());
    TRowsRequest rows;
    rows.Series = series.data();
    rows.Scales = &scales;
    rows.Modulus = TRowModulus::Squared;
    rows.Coefs = squared.data();
    TransformRows(transformer, wave, rows);
    rows.Modulus = TRowModulus::Envelope;
    rows.Coefs = envelope.data();
    TransformRows(transformer, wave, rows);
    std::vector<double> real(squared.size());
    rows.Modulus = TRowModulus::None;
    rows.Coefs = real.data();
    TransformRows(transformer, wave, rows);
    double worst = 0;
    for (std::size_t i = 0; i < squared.size(); ++i) {
        EXPECT_NEAR(squared[i], real[i] * real[i], 1e-12 * (1 + squared[i]));
        worst = std::max(worst, real[i] * real[i] - envelope[i] * envelope[i]);
    }
    EXPECT_LT(worst, 1e-9);
}

// The complex rows, the squared modulus and the phase are one transform seen three ways.
TEST(ComplexRows, AgreeWithThePowerAndThePhaseRows)
{
    const int n = 777;
    const T1WaveTransformer transformer(n);
    TNormalSource source(4);
    std::vector<double> series(n);
    FillAR1(source, 0.5, series.data(), n);
    const std::vector<double> scales = {1.3, 7.0, 60.0};
    const std::vector<double> factors = {2.0, 0.5, 3.0};
    for (const TWaveletShape& shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        const auto wave = MakeWave(shape);
        const std::size_t size = scales.size() * n;
        std::vector<double> re(size), im(size), squared(size), phase(size);
        TRowsRequest rows;
        rows.Series = series.data();
        rows.Scales = &scales;
        rows.RowFactors = &factors;
        rows.Coefs = re.data();
        rows.Imag = im.data();
        TransformRows(transformer, *wave, rows);
        rows.Imag = nullptr;
        rows.Modulus = TRowModulus::Squared;
        rows.Coefs = squared.data();
        TransformRows(transformer, *wave, rows);
        rows.Modulus = TRowModulus::None;
        rows.Phase = true;
        rows.Coefs = phase.data();
        TransformRows(transformer, *wave, rows);
        const bool real = shape.Kind == wkGaussian;
        for (std::size_t i = 0; i < size; ++i) {
            const double f = factors[i / n];
            const double modulus2 = re[i] * re[i] + im[i] * im[i];
            ASSERT_NEAR(modulus2 / f, squared[i], 1e-12 * (1 + squared[i]));
            if (real) {
                ASSERT_EQ(im[i], 0.0);
            } else if (modulus2 > 1e-20) {
                ASSERT_NEAR(std::remainder(std::atan2(im[i], re[i]) - phase[i], kTwoPi), 0.0,
                            1e-9);
            }
        }
    }
}

} // namespace
