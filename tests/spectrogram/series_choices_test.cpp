// What the padding, the detrending and the gap filling do to a 1-D run: the series as the
// transform takes it, the ends of a trended series at large scales, the mean under the
// zero-mean wavelets, and gaps in a CO2-like record.
#include "data/series_preparation.h"
#include "engine/padding.h"
#include "spectrogram/oned_command.h"
#include "spectrogram/oned_series.h"
#include "spectrogram/row_axes.h"
#include "tests/engine/rows_of.h"
#include "tests/spectrogram/table_fixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

class TKeepRaw : public TOneDObserver {
public:
    std::map<int, std::vector<double>> Raw, Powers, Re, Im;
    void RawCoefficients(int k, const std::vector<double>& c) override { Raw[k] = c; }
    void FinalCoefficients(int, const std::vector<double>&) override {}
    void Power(int k, const std::vector<double>& p) override { Powers[k] = p; }
    bool WantsUnitEnergyCoefficients() const override { return true; }
    void UnitEnergyCoefficients(int k, const std::vector<double>& re,
                                const std::vector<double>& im) override
    {
        Re[k] = re;
        Im[k] = im;
    }
};

TAnalysisParams Params(TWaveletKind wavelet, TDetrend detrend, TGapFill gaps, TPadding padding)
{
    TAnalysisParams p;
    p.WaveletKind = wavelet;
    p.Steps = 30;
    p.Detrend = detrend;
    p.Gaps = gaps;
    p.Padding = padding;
    return p;
}

// The squared raw coefficients of the table's first series in the data's units: the run
// rescales each series to [0, 1], so its raw values are divided by the prepared series' range.
std::vector<double> DataPower(const TDataTable& table, const TAnalysisParams& p)
{
    TFixedParameters source(p);
    TRecordingProgress progress;
    TKeepRaw keep;
    EXPECT_TRUE(DoTulvo1D(table, source, progress, &keep).has_value());
    const std::vector<double> prepared = TSeriesPreparation(table, p.Gaps, p.Detrend).Series(1);
    const auto [lo, hi] = std::minmax_element(prepared.begin(), prepared.end());
    std::vector<double> power = keep.Raw[0];
    for (double& v : power)
        v = (v * (*hi - *lo)) * (v * (*hi - *lo));
    return power;
}

// The sum of `power` over rows [row0, row1) and samples [from, to) of rows `n` long.
double Sum(const std::vector<double>& power, int n, int row0, int row1, int from, int to)
{
    double sum = 0;
    for (int row = row0; row < row1; ++row)
        for (int j = from; j < to; ++j)
            sum += power[static_cast<std::size_t>(row) * n + j];
    return sum;
}

// The transform's input, whose first values are the data curve: the prepared series rescaled
// by its own extremes, its padding at the level its 0 takes.
TEST(SeriesChoices, TransformInputIsThePreparedSeriesRescaledThenPadded)
{
    const struct {
        const char* What;
        TDetrend Detrend;
        TPadding Padding;
        std::vector<double> Input;
    } cases[] = {
        {"as it was", dtNone, pdNone, {0, 1, 0.5}},
        {"zeros below the series", dtNone, pdZero, {0, 1, 0.5, -0.5, -0.5, -0.5}},
        {"zeros at the mean once it is taken off", dtMean, pdZero, {0, 1, 0.5, 0.5, 0.5, 0.5}},
        {"mirror image", dtNone, pdMirror, {0, 1, 0.5, 0.5, 1, 0}},
        {"the line taken off", dtLinear, pdNone, {0, 1, 0}},
    };
    const TDataTable table = MakeTable("N", ckNumber, Counting(3), {{1, 3, 2}});
    for (const auto& c : cases) {
        const TSeriesPreparation preparation(table, gfZero, c.Detrend);
        const TOneDInput input = OneDTransformInput(preparation, 1, c.Padding);
        EXPECT_EQ(input.Values, c.Input) << c.What;
        EXPECT_EQ(input.Units, c.Detrend == dtLinear ? 1.5 : 2.0) << c.What;
    }
}

// A line plus a sine: wrapping round, the line's end jumps back to its start and fills the
// large scales near both ends; with the line taken off, what is left there is at most a tenth.
TEST(SeriesChoices, LinearDetrendingEmptiesTheLargeScalesNearTheEnds)
{
    constexpr int n = 1024, reach = 100, largeRows = 6; // scales 100 to 45
    std::vector<double> series(n);
    for (int j = 0; j < n; ++j)
        series[j] = 0.01 * j + std::sin(2 * kPi * j / 20);
    const TDataTable table = MakeTable("N", ckNumber, Counting(n), {series});
    for (const TWaveletKind wavelet : {wkGaussian, wkMorlet}) {
        const std::vector<double> trended =
            DataPower(table, Params(wavelet, dtNone, gfZero, pdNone));
        const std::vector<double> detrended =
            DataPower(table, Params(wavelet, dtLinear, gfZero, pdNone));
        for (const int from : {0, n - reach}) {
            const double before = Sum(trended, n, 0, largeRows, from, from + reach);
            const double after = Sum(detrended, n, 0, largeRows, from, from + reach);
            EXPECT_LT(after, 0.1 * before) << "wavelet " << wavelet << " from " << from;
        }
    }
}

// The zero-mean wavelets answer a constant c with c N times their spectrum at frequency 0:
// the Gaussian difference's is exactly 0, so taking the mean off changes its transform by
// rounding only (8e-15 of the largest value here); Morlet's is exp(-(K0 Sigma)^2 / 2),
// 1.5e-8 for K0 = 6, Sigma = 1, and every one of its values moves by that times the mean
// times N (2.6e-6 of the largest value here, a mean of 20 under a wave of amplitude 1). In a
// run the series is rescaled after it, which takes any mean off again: the picture is the
// same but for zero padding, whose zeros then lie at the series' mean instead of below it.
TEST(SeriesChoices, MeanRemovalMattersOnlyThroughZeroPadding)
{
    constexpr int n = 600;
    std::vector<double> series(n);
    for (int j = 0; j < n; ++j)
        series[j] = 20 + std::sin(2 * kPi * j / 37) + 0.3 * std::cos(j * 1.3);
    const TDataTable table = MakeTable("N", ckNumber, Counting(n), {series});
    const TMorlet1D morlet(6, 1);
    const TSDog1D dog(1.25);
    const T1WaveTransformer transformer(n);
    const std::vector<double> scales = {1, 4, 16, 64};
    const std::vector<double> centred = TSeriesPreparation(table, gfZero, dtMean).Series(1);
    const double mean = series[0] - centred[0];
    for (const TWave1D* wave : {static_cast<const TWave1D*>(&dog),
                                static_cast<const TWave1D*>(&morlet)}) {
        const std::vector<double> plain = RowsOf(transformer, *wave, series, scales);
        const std::vector<double> without = RowsOf(transformer, *wave, centred, scales);
        const double constant = mean * n * wave->Spectrum(0).Re;
        double largest = 0, difference = 0;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            largest = std::max(largest, std::fabs(plain[i]));
            difference = std::max(difference, std::fabs(plain[i] - without[i] - constant));
        }
        EXPECT_LT(difference, 1e-13 * largest) << (wave == &dog ? "dog" : "morlet");
    }
    EXPECT_NEAR(morlet.Spectrum(0).Re, std::exp(-18.0), 1e-22);
    for (const TWaveletKind wavelet : {wkGaussian, wkMorlet})
        for (const TPadding padding : {pdNone, pdZero, pdMirror}) {
            const std::vector<double> plain =
                DataPower(table, Params(wavelet, dtNone, gfZero, padding));
            const std::vector<double> centredPower =
                DataPower(table, Params(wavelet, dtMean, gfZero, padding));
            const double ends = Sum(plain, n, 0, 10, 0, 20);
            const double changed = std::fabs(Sum(centredPower, n, 0, 10, 0, 20) - ends);
            if (padding == pdZero)
                EXPECT_GT(changed, 0.5 * ends) << "wavelet " << wavelet;
            else
                EXPECT_LT(changed, 1e-9 * ends) << "wavelet " << wavelet << " padding " << padding;
        }
}

// A weekly CO2-like record (a rising trend, an annual cycle, a little noise) with 60 empty
// cells, alone and in runs of up to three weeks. Read as 0, each gap is a drop of 316 ppm that
// floods the small scales around it; interpolated, the small-scale power of every year stays
// within a factor 2 of the record without gaps.
TEST(SeriesChoices, InterpolatedGapsKeepTheSmallScalePowerOfTheWholeRecord)
{
    constexpr int n = 1040, year = 52; // twenty years of weeks
    std::vector<double> whole(n);
    std::uint32_t noise = 7;
    for (int j = 0; j < n; ++j) {
        noise = noise * 1664525u + 1013904223u;
        whole[j] = 316 + 0.02 * j + 3 * std::sin(2 * kPi * j / 52.18) +
                   0.6 * (std::ldexp(double(noise), -32) - 0.5);
    }
    std::vector<double> gapped = whole;
    int gaps = 0;
    for (int start = 11, run = 1; gaps < 60; start += 29, run = run % 3 + 1)
        for (int k = 0; k < run && gaps < 60; ++k, ++gaps)
            gapped[start + k] = kGap;
    const TDataTable complete = MakeTable("N", ckNumber, Counting(n), {whole});
    const TDataTable holed = MakeTable("N", ckNumber, Counting(n), {gapped});
    constexpr int firstSmallRow = 22; // the rows from the 23rd down: scales 3 to 1
    for (const TWaveletKind wavelet : {wkGaussian, wkMorlet}) {
        const std::vector<double> reference =
            DataPower(complete, Params(wavelet, dtNone, gfZero, pdNone));
        const std::vector<double> filled =
            DataPower(holed, Params(wavelet, dtNone, gfInterpolate, pdNone));
        const std::vector<double> zeros = DataPower(holed, Params(wavelet, dtNone, gfZero, pdNone));
        double worstZeros = 1;
        for (int from = 0; from + year <= n; from += year) {
            const double want = Sum(reference, n, firstSmallRow, 30, from, from + year);
            const double got = Sum(filled, n, firstSmallRow, 30, from, from + year);
            EXPECT_GT(got, want / 2) << "wavelet " << wavelet << " year from " << from;
            EXPECT_LT(got, want * 2) << "wavelet " << wavelet << " year from " << from;
            worstZeros = std::max(worstZeros,
                                  Sum(zeros, n, firstSmallRow, 30, from, from + year) / want);
        }
        EXPECT_GT(worstZeros, 100) << "wavelet " << wavelet;
    }
}

// Padded, the power analysis keeps its meaning away from the ends: the noise levels are those
// of the longer transform made, and its rows are cut back. A sine in a little noise reads its
// amplitude there, its power is the unpadded run's within a per cent, and the transform at
// unit energy is still the power times the variance of the series as read.
TEST(SeriesChoices, PaddedPowerAndAmplitudeKeepTheirMeaningAwayFromTheEnds)
{
    constexpr int n = 1024, row = 20; // linear scales 60, 58, ..., 2: row 20 is scale 20
    for (const TWaveletKind wavelet : {wkGaussian, wkMorlet}) {
        TAnalysisParams p = Params(wavelet, dtNone, gfZero, pdNone);
        p.StepKind = ssLinear;
        p.MaxScale = 60;
        p.MinScale = 2;
        const double period = FourierPeriod(WaveletShapeOf(p), 20);
        std::vector<double> series(n);
        std::uint32_t noise = 3;
        double mean = 0, variance = 0;
        for (int j = 0; j < n; ++j) {
            noise = noise * 1664525u + 1013904223u;
            series[j] = 2 + 3 * std::cos(2 * kPi * j / period + 0.3) +
                        0.2 * (std::ldexp(double(noise), -32) - 0.5);
            mean += series[j] / n;
        }
        for (const double v : series)
            variance += (v - mean) * (v - mean) / (n - 1);
        const TDataTable table = MakeTable("N", ckNumber, Counting(n), {series});
        const auto run = [&table](const TAnalysisParams& params, TKeepRaw& keep) {
            TFixedParameters source(params);
            TRecordingProgress progress;
            EXPECT_TRUE(DoTulvo1D(table, source, progress, &keep).has_value());
        };
        p.OutputKind = okPower;
        TKeepRaw plain;
        run(p, plain);
        for (const TPadding padding : {pdZero, pdMirror}) {
            SCOPED_TRACE(testing::Message() << "wavelet " << wavelet << " padding " << padding);
            p.Padding = padding;
            p.OutputKind = okPower;
            TKeepRaw padded;
            run(p, padded);
            const std::vector<double>& want = plain.Powers.at(0);
            const std::vector<double>& got = padded.Powers.at(0);
            const std::vector<double>& re = padded.Re.at(0);
            const std::vector<double>& im = padded.Im.at(0);
            for (int k = 0; k < 30; ++k)
                for (int j = n / 4; j < 3 * n / 4; j += 3) {
                    const std::size_t i = static_cast<std::size_t>(k) * n + j;
                    ASSERT_NEAR(got[i], want[i], 0.01 * (want[i] + 1)) << "row " << k << " " << j;
                    ASSERT_NEAR(re[i] * re[i] + im[i] * im[i], got[i] * variance,
                                1e-9 * (1 + got[i] * variance));
                }
            p.OutputKind = okAmplitude;
            TKeepRaw amplitude;
            run(p, amplitude);
            for (int j = n / 4; j < 3 * n / 4; j += 5)
                ASSERT_NEAR(amplitude.Raw.at(0)[row * n + j], 3, 0.15) << "sample " << j;
        }
    }
}

} // namespace
