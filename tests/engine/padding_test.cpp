// Padded transforms: the lengths, the padded series, the rows cut back to the series against
// the direct evaluation of the padded series, and what padding does at the ends.
#include "tests/engine/dft_oracle.h"
#include "tests/engine/rows_of.h"
#include "engine/errors.h"
#include "engine/padding.h"
#include "engine/transform_rows.h"
#include "engine/wavelet_periods.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;

bool OnlyFactors2357(int m)
{
    for (int p : {2, 3, 5, 7})
        while (m % p == 0)
            m /= p;
    return m == 1;
}

TEST(Padding, LengthsAreTheSmallestFastOnesFromTwiceTheSeries)
{
    const struct {
        int Samples;
        TPadding Padding;
        int Length;
    } cases[] = {
        {1000, pdNone, 1000}, {1, pdZero, 2},      {13, pdZero, 27},
        {100, pdZero, 200},   {4097, pdZero, 8232}, {2285, pdZero, 4608},
        {1, pdMirror, 2},     {1001, pdMirror, 2002},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaddedLength(c.Samples, c.Padding), c.Length) << c.Samples;
    for (int n = 1; n <= 3000; ++n) {
        const int m = PaddedLength(n, pdZero);
        ASSERT_TRUE(m >= 2 * n && OnlyFactors2357(m)) << n;
        for (int shorter = 2 * n; shorter < m; ++shorter)
            ASSERT_FALSE(OnlyFactors2357(shorter)) << n;
    }
    EXPECT_THROW(PaddedLength(1 << 30, pdMirror), EOutOfMemory);
}

TEST(Padding, SeriesIsFollowedByZerosOrItsMirrorImage)
{
    EXPECT_EQ(PadSeries({1, 2, 3}, pdNone), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(PadSeries({1, 2, 3}, pdZero), (std::vector<double>{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(PadSeries({1, 2, 3}, pdMirror), (std::vector<double>{1, 2, 3, 3, 2, 1}));
}

// A wavelet the real route does not know, with a complex spectrum: its rows take the complex
// route.
class TSkewedWave final : public TWave1D {
public:
    TComplex Spectrum(double W) const override
    {
        const double envelope = std::exp(-(W - 2) * (W - 2) / 2);
        return {envelope, 0.3 * W * envelope};
    }
};

// The first N values of the padded series' rows, through the shared rows and the single row
// alike, are the direct evaluation of the padded series times N / M (the scaling of the
// unpadded transform), on every route: the real route's real part and phase (flat for the
// Gaussian difference), its complex rows, and the complex route of other wavelets.
TEST(Padding, RowsAreThoseOfThePaddedSeriesCutBackAndRescaled)
{
    const TMorlet1D morlet(6, 1);
    const TSDog1D dog(1.25);
    const TSkewedWave skewed;
    const std::vector<double> scales = {0.7, 3, 11, -5};
    std::mt19937 gen(5);
    for (const int n : {5, 37, 100})
        for (const TPadding padding : {pdZero, pdMirror})
            for (const TWave1D* wave : {static_cast<const TWave1D*>(&morlet),
                                        static_cast<const TWave1D*>(&dog),
                                        static_cast<const TWave1D*>(&skewed)}) {
                std::vector<double> series(static_cast<std::size_t>(n));
                for (double& x : series)
                    x = std::ldexp(static_cast<double>(gen()), -32) - 0.3;
                const std::vector<double> padded = PadSeries(series, padding);
                const T1WaveTransformer transformer(static_cast<int>(padded.size()));
                const double gain = double(n) / double(padded.size());
                std::vector<std::vector<OracleComplex>> refs;
                double largest = 0;
                for (const double scale : scales) {
                    refs.push_back(OracleFilter(padded, *wave, scale));
                    for (const OracleComplex& z : refs.back())
                        largest = std::fmax(largest, std::hypot(double(z.re), double(z.im)));
                }
                const auto expectClose = [&](double got, long double want, const char* what,
                                             std::size_t k, int j) {
                    EXPECT_NEAR(got, gain * double(want), 1e-9 * gain * largest)
                        << what << " n=" << n << " padding " << padding << " scale "
                        << scales[k] << " sample " << j;
                };
                ComplexBuffer buf = transformer.NewBuffer();
                std::vector<double> row(n);
                for (const bool phase : {false, true})
                    for (const bool l1 : {true, false}) {
                        TRowsRequest options;
                        options.Samples = static_cast<std::size_t>(n);
                        options.L1Norm = l1;
                        options.Phase = phase;
                        const std::vector<double> rows =
                            RowsOf(transformer, *wave, padded, scales, options);
                        for (std::size_t k = 0; k < scales.size(); ++k) {
                            TransformRow(transformer, *wave, padded.data(), n, scales[k], l1,
                                         phase, buf.get(), row.data());
                            for (int j = 0; j < n; ++j) {
                                EXPECT_EQ(row[j], rows[k * n + j]);
                                const long double re = refs[k][j].re, im = refs[k][j].im;
                                if (!phase)
                                    expectClose(row[j] / (l1 ? 1 : scales[k]), re, "real", k, j);
                                else if (PhaseIsFlat(*wave))
                                    EXPECT_EQ(row[j], 0.0);
                                else if (std::hypot(double(re), double(im)) > 1e-6 * largest)
                                    EXPECT_NEAR(std::remainder(row[j] - std::atan2(double(im),
                                                                                   double(re)),
                                                               2 * kPi),
                                                0, 1e-9);
                            }
                        }
                    }
                if (wave == &skewed)
                    continue; // complex rows are the real route's
                std::vector<double> imag(scales.size() * n);
                TRowsRequest complexRows;
                complexRows.Samples = static_cast<std::size_t>(n);
                complexRows.Imag = imag.data();
                const std::vector<double> real =
                    RowsOf(transformer, *wave, padded, scales, complexRows);
                for (std::size_t k = 0; k < scales.size(); ++k)
                    for (int j = 0; j < n; ++j) {
                        expectClose(real[k * n + j], refs[k][j].re, "complex re", k, j);
                        expectClose(imag[k * n + j], refs[k][j].im, "complex im", k, j);
                    }
            }
}

std::vector<double> RealRow(const TWave1D& wave, const std::vector<double>& series,
                            TPadding padding, double scale)
{
    const std::vector<double> padded = PadSeries(series, padding);
    const T1WaveTransformer transformer(static_cast<int>(padded.size()));
    ComplexBuffer buf = transformer.NewBuffer();
    std::vector<double> row(series.size());
    TransformRow(transformer, wave, padded.data(), series.size(), scale, true, false, buf.get(),
                 row.data());
    return row;
}

// Away from the ends, at scales whose wavelet reaches far less than the series' length and
// vanishes at the Nyquist frequency, padding changes nothing: the raw values keep the
// scaling of the unpadded transform.
TEST(Padding, MiddleOfALongSeriesIsTheUnpaddedTransform)
{
    constexpr int n = 4096;
    std::vector<double> series(n);
    std::mt19937 gen(11);
    for (int j = 0; j < n; ++j)
        series[j] = std::sin(j * 0.05) + 0.5 * std::cos(j * 0.31) +
                    std::ldexp(static_cast<double>(gen()), -33);
    const TMorlet1D morlet(6, 1);
    const TSDog1D dog(1.25);
    for (const TWave1D* wave : {static_cast<const TWave1D*>(&morlet),
                                static_cast<const TWave1D*>(&dog)})
        for (const double scale : {4.0, 8.0, 16.0, 32.0}) {
            const std::vector<double> plain = RealRow(*wave, series, pdNone, scale);
            double largest = 0;
            for (int j = n / 4; j < 3 * n / 4; ++j)
                largest = std::fmax(largest, std::fabs(plain[j]));
            for (const TPadding padding : {pdZero, pdMirror}) {
                const std::vector<double> padded = RealRow(*wave, series, padding, scale);
                for (int j = n / 4; j < 3 * n / 4; ++j)
                    ASSERT_NEAR(padded[j], plain[j], 1e-6 * largest)
                        << "padding " << padding << " scale " << scale << " sample " << j;
            }
        }
}

double LargestMagnitude(const std::vector<double>& row, int from, int to)
{
    double largest = 0;
    for (int j = from; j < to; ++j)
        largest = std::fmax(largest, std::fabs(row[j]));
    return largest;
}

// A rising series jumps from its last value back to its first when the transform wraps
// round: the small scales show that step within the cone of both ends, far above what they
// show in the middle. Mirrored, the series meets itself without a step.
TEST(Padding, MirrorRemovesTheWrapAroundStepAtTheEnds)
{
    constexpr int n = 512;
    std::vector<double> rising(n);
    for (int j = 0; j < n; ++j)
        rising[j] = 3 * double(j) / (n - 1) + 0.2 * std::sin(2 * kPi * j / 128);
    const TMorlet1D morlet(6, 1);
    const TSDog1D dog(1.25);
    for (const TWave1D* wave : {static_cast<const TWave1D*>(&morlet),
                                static_cast<const TWave1D*>(&dog)})
        for (const double scale : {1.0, 2.0, 4.0}) {
            const int reach = static_cast<int>(3 * scale) + 1;
            const std::vector<double> none = RealRow(*wave, rising, pdNone, scale);
            const std::vector<double> mirror = RealRow(*wave, rising, pdMirror, scale);
            const double middle = LargestMagnitude(none, n / 4, 3 * n / 4);
            for (const int from : {0, n - reach}) {
                SCOPED_TRACE(testing::Message() << "scale " << scale << " end at " << from);
                const double step = LargestMagnitude(none, from, from + reach);
                EXPECT_GT(step, 10 * middle);
                EXPECT_LT(LargestMagnitude(mirror, from, from + reach), 0.1 * step);
            }
        }
}

// The expected power of unit white noise at each sample, sum over j of the squared response
// to an impulse at j: constant when the transform wraps round; with zeros after the series,
// little more than half at the ends (half the wavelet lies on the zeros) and back to within a
// few per cent of the middle's level at the edge of the cone of influence, where the
// wavelet's power has fallen to e^-2.
TEST(Padding, ZerosLowerTheNoisePowerNearTheEndsAsTheConePredicts)
{
    constexpr int n = 400;
    const struct {
        TWaveletShape Shape;
        std::shared_ptr<TWave1D> Wave;
    } waves[] = {
        {{wkMorlet, 1.25, 6, 1}, std::make_shared<TMorlet1D>(6, 1)},
        {{wkGaussian, 1.25, 6, 1}, std::make_shared<TSDog1D>(1.25)},
    };
    for (const auto& w : waves)
        for (const double scale : {4.0, 12.0})
            for (const TPadding padding : {pdNone, pdZero}) {
                std::vector<double> power(n, 0.0), impulse(n, 0.0);
                for (int j = 0; j < n; ++j) {
                    impulse[j] = 1;
                    const std::vector<double> row = RealRow(*w.Wave, impulse, padding, scale);
                    impulse[j] = 0;
                    for (int i = 0; i < n; ++i)
                        power[i] += row[i] * row[i];
                }
                const double middle = power[n / 2];
                const int cone = static_cast<int>(std::ceil(ConeOfInfluence(w.Shape, scale)));
                SCOPED_TRACE(testing::Message() << "wavelet " << w.Shape.Kind << " scale "
                                                << scale << " padding " << padding);
                if (padding == pdNone) {
                    for (int i = 0; i < n; ++i)
                        ASSERT_NEAR(power[i], middle, 1e-9 * middle);
                    continue;
                }
                for (const int end : {0, n - 1})
                    EXPECT_NEAR(power[end] / middle, 0.55, 0.1); // 0.53 to 0.64 here
                for (const int inside : {cone, n - 1 - cone}) {
                    EXPECT_GT(power[inside] / middle, 0.95); // 0.97 to 0.99 here
                    EXPECT_LT(power[inside] / middle, 1.0);
                }
            }
}

} // namespace
