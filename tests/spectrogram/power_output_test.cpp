// The power and amplitude outputs through the 1-D command: white noise has mean power 1 at
// every row whatever the weighting, a sine reads its amplitude in the data's units, bands share
// one colour scale, and the power kept beside another output is the same power.
#include "spectrogram/row_axes.h"
#include "inference/random_series.h"
#include "picture/palette.h"
#include "spectrogram/oned_command.h"
#include "tests/spectrogram/table_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr double kTwoPi = 6.283185307179586;

class TKeepMatrices : public TOneDObserver {
public:
    std::map<int, std::vector<double>> Raw, Final, Powers, Re, Im;
    bool UnitEnergy = false;
    void RawCoefficients(int k, const std::vector<double>& c) override { Raw[k] = c; }
    void FinalCoefficients(int k, const std::vector<double>& c) override { Final[k] = c; }
    void Power(int k, const std::vector<double>& p) override { Powers[k] = p; }
    bool WantsUnitEnergyCoefficients() const override { return UnitEnergy; }
    void UnitEnergyCoefficients(int k, const std::vector<double>& re,
                                const std::vector<double>& im) override
    {
        Re[k] = re;
        Im[k] = im;
    }
};

TOneDResult Analyse(const TDataTable& table, const TAnalysisParams& p, TOneDOptions options = {},
                TOneDObserver* observer = nullptr)
{
    TFixedParameters source(p);
    TRecordingProgress progress;
    std::optional<TOneDResult> result = OneDAnalysis(table, source, progress, options, observer);
    EXPECT_TRUE(result.has_value());
    return result ? std::move(*result) : TOneDResult{};
}

std::vector<double> WhiteNoise(TNormalSource& source, int n, double offset, double scale)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (double& x : v)
        x = offset + scale * source.Normal();
    return v;
}

TAnalysisParams WithWavelet(TWaveletKind kind)
{
    TAnalysisParams p;
    p.WaveletKind = kind;
    p.Steps = 30;
    return p;
}

// The mean of P over the samples and over eight series is 1 within its sampling error, at
// every row, for both wavelets; the scale weight changes nothing of it, nor does the data's
// offset and size.
TEST(PowerOutput, WhiteNoiseHasMeanPowerOneAtEveryRow)
{
    const int n = 2048, count = 8;
    TNormalSource source(17);
    std::vector<std::vector<double>> series;
    for (int k = 0; k < count; ++k)
        series.push_back(WhiteNoise(source, n, 100.0 * k, 1 + k));
    const TDataTable table = MakeTable("N", ckNumber, Counting(n), series);
    for (const TWaveletKind kind : {wkGaussian, wkMorlet}) {
        TAnalysisParams p = WithWavelet(kind);
        p.OutputKind = okPower;
        const TOneDResult l1 = Analyse(table, p);
        p.L1Norm = false;
        const TOneDResult l2 = Analyse(table, p);
        for (int row = 0; row < p.Steps; ++row) {
            double mean = 0, dof = 0;
            for (int k = 0; k < count; ++k) {
                const TSeriesPower& power = l1.Power.Series[k];
                mean += power.Global[row] / count;
                dof += power.Levels[row].GlobalDof;
                EXPECT_EQ(power.Global[row], l2.Power.Series[k].Global[row]);
            }
            EXPECT_NEAR(mean, 1.0, 4 * std::sqrt(2 / dof)) << "wavelet " << kind << " row " << row;
        }
        EXPECT_EQ(l1.Picture, l2.Picture);
    }
}

// Two sines of amplitudes 0.5 and 30 around different offsets: each reads its amplitude at the
// row of its period, away from the ends, and on the run's one scale the small one's band stays
// in the lowest colours while the large one's reaches the top.
TEST(PowerOutput, SinesReadTheirAmplitudesOnOneColourScale)
{
    const int n = 1024;
    const double amplitudes[] = {0.5, 30};
    for (const TWaveletKind kind : {wkGaussian, wkMorlet}) {
        TAnalysisParams p = WithWavelet(kind);
        p.OutputKind = okAmplitude;
        p.StepKind = ssLinear;
        p.MaxScale = 60;
        p.MinScale = 2; // scales 60, 58, ..., 2
        const int row = 20; // scale 20
        const double period = FourierPeriod(WaveletShapeOf(p), 60 - 2.0 * row);
        std::vector<std::vector<double>> series;
        for (const double a : amplitudes) {
            std::vector<double> v(n);
            for (int j = 0; j < n; ++j)
                v[j] = -7 + a * std::cos(kTwoPi * j / period + 0.3);
            series.push_back(v);
        }
        TKeepMatrices kept;
        const TOneDResult result =
            Analyse(MakeTable("N", ckNumber, Counting(n), series), p, {}, &kept);
        for (int k = 0; k < 2; ++k)
            for (int j = n / 4; j < 3 * n / 4; j += 5)
                ASSERT_NEAR(kept.Raw.at(k)[row * n + j], amplitudes[k], 0.05 * amplitudes[k])
                    << "wavelet " << kind << " series " << k << " sample " << j;
        int topLevel[2] = {0, 0};
        for (int k = 0; k < 2; ++k)
            for (int j = 100; j < n; ++j) {
                const int level = result.Picture.pixelIndex(25 + j, 10 + k * 31 + row);
                if (level < 64) // not the curve or a grid line
                    topLevel[k] = std::max(topLevel[k], level);
            }
        EXPECT_LT(topLevel[0], 8);
        EXPECT_EQ(topLevel[1], 63);
        EXPECT_EQ(result.Power.Scale.OutputKind, okAmplitude);
        EXPECT_GT(result.Power.Scale.Hi, 20);
    }
}

// The power kept beside the default output is the power output's own: the same levels and the
// same significant points, and the default picture stays as it is.
void ExpectSignificanceBesideTheDefaultOutputIsThePowerOutputs(int n)
{
    TNormalSource source(5);
    std::vector<std::vector<double>> series = {WhiteNoise(source, n, 0, 1)};
    std::vector<double> withSine = WhiteNoise(source, n, 3, 0.5);
    for (int j = 0; j < n; ++j)
        withSine[j] += std::sin(kTwoPi * j / 25);
    series.push_back(withSine);
    const TDataTable table = MakeTable("N", ckNumber, Counting(n), series);
    for (const TWaveletKind kind : {wkGaussian, wkMorlet}) {
        TAnalysisParams p = WithWavelet(kind);
        const TOneDResult plain = Analyse(table, p);
        EXPECT_FALSE(plain.Power.Mask);
        const TOneDResult beside = Analyse(table, p, {true});
        EXPECT_EQ(beside.Picture, plain.Picture);
        p.OutputKind = okPower;
        const TOneDResult power = Analyse(table, p);
        ASSERT_TRUE(beside.Power.Mask && power.Power.Mask);
        int significant = 0;
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(beside.Power.Series[k].Global, power.Power.Series[k].Global);
            EXPECT_EQ(beside.Power.Series[k].PointThresholds, power.Power.Series[k].PointThresholds);
            for (int row = 0; row < p.Steps; ++row)
                for (int j = 0; j < n; ++j) {
                    ASSERT_EQ(beside.Power.Mask->At(k, row, j), power.Power.Mask->At(k, row, j));
                    significant += power.Power.Mask->At(k, row, j);
                }
        }
        EXPECT_GT(significant, 0);
    }
}

TEST(PowerOutput, SignificanceBesideTheDefaultOutputIsThePowerOutputs)
{
    // The power output marks its points piece by piece on the way to their logarithms: a
    // long series' rows are split into several pieces and a tail.
    for (const int n : {700, 4500}) {
        SCOPED_TRACE(n);
        ExpectSignificanceBesideTheDefaultOutputIsThePowerOutputs(n);
    }
}

// A run with an observer makes the whole power matrix before its logarithms, one without takes
// them where each row is made: the same picture, points and global spectrum either way, with
// one series (painted at once) and two (painted on the run's scale).
TEST(PowerOutput, LogarithmsWhereRowsAreMadeGiveWhatTheWholeMatrixGives)
{
    const int n = 4500;
    TNormalSource source(9);
    std::vector<std::vector<double>> series = {WhiteNoise(source, n, 0, 1),
                                               WhiteNoise(source, n, 1, 3)};
    for (int j = 0; j < n; ++j)
        series[1][j] += 4 * std::sin(kTwoPi * j / 60);
    for (const std::size_t count : {1, 2}) {
        const TDataTable table = MakeTable(
            "N", ckNumber, Counting(n), {series.begin(), series.begin() + count});
        for (const TWaveletKind kind : {wkGaussian, wkMorlet}) {
            SCOPED_TRACE(std::to_string(count) + " series, wavelet " + std::to_string(kind));
            TAnalysisParams p = WithWavelet(kind);
            p.OutputKind = okPower;
            TKeepMatrices observer;
            const TOneDResult watched = Analyse(table, p, {}, &observer);
            const TOneDResult plain = Analyse(table, p);
            EXPECT_EQ(plain.Picture, watched.Picture);
            ASSERT_TRUE(plain.Power.Mask && watched.Power.Mask);
            for (std::size_t k = 0; k < count; ++k) {
                EXPECT_EQ(plain.Power.Series[k].Global, watched.Power.Series[k].Global);
                for (int row = 0; row < p.Steps; ++row)
                    for (int j = 0; j < n; ++j)
                        ASSERT_EQ(plain.Power.Mask->At(k, row, j), watched.Power.Mask->At(k, row, j));
            }
        }
    }
}

// The background's coefficient is the one set, or estimated per series; a higher level asks
// more of a point.
TEST(PowerOutput, BackgroundAndLevelFollowTheParameters)
{
    const int n = 512;
    TNormalSource source(8);
    std::vector<double> red(n);
    FillAR1(source, 0.7, red.data(), n);
    const TDataTable table = MakeTable("N", ckNumber, Counting(n), {red});
    TAnalysisParams p = WithWavelet(wkMorlet);
    p.OutputKind = okPower;
    const TOneDResult estimated = Analyse(table, p);
    EXPECT_NEAR(estimated.Power.Series[0].Alpha, 0.7, 0.1);
    p.Ar1 = 0;
    p.Level = 2; // 99 %
    const TOneDResult white = Analyse(table, p);
    EXPECT_EQ(white.Power.Series[0].Alpha, 0.0);
    for (int row = 0; row < p.Steps; ++row) {
        EXPECT_DOUBLE_EQ(white.Power.Series[0].Levels[row].Background, 1.0);
        // chi2_2 at 99 % over 2 is ln 100 = 4.6; at 95 % ln 20 = 3.0.
        EXPECT_NEAR(white.Power.Series[0].PointThresholds[row], std::log(100.0), 1e-6);
    }
}

// The transform at unit energy: |W|^2 is the power times the variance of the series as read,
// and its phase is the phase output's (Morlet; the Gaussian difference's W is real).
TEST(PowerOutput, UnitEnergyCoefficientsAgreeWithPowerAndPhase)
{
    const int n = 600;
    TNormalSource source(21);
    std::vector<double> series = WhiteNoise(source, n, 40, 3);
    for (int j = 0; j < n; ++j)
        series[j] += 5 * std::cos(kTwoPi * j / 30);
    double mean = 0, variance = 0;
    for (const double v : series)
        mean += v / n;
    for (const double v : series)
        variance += (v - mean) * (v - mean) / (n - 1);
    const TDataTable table = MakeTable("N", ckNumber, Counting(n), {series});
    for (const TWaveletKind kind : {wkGaussian, wkMorlet}) {
        TAnalysisParams p = WithWavelet(kind);
        p.OutputKind = okPower;
        TKeepMatrices kept;
        kept.UnitEnergy = true;
        Analyse(table, p, {}, &kept);
        const std::vector<double>& power = kept.Powers.at(0);
        const std::vector<double>& re = kept.Re.at(0);
        const std::vector<double>& im = kept.Im.at(0);
        for (std::size_t i = 0; i < power.size(); i += 7)
            ASSERT_NEAR(re[i] * re[i] + im[i] * im[i], power[i] * variance,
                        1e-9 * (1 + power[i] * variance));
        if (kind != wkMorlet)
            continue;
        p.OutputKind = okPhase;
        TKeepMatrices phase;
        Analyse(table, p, {}, &phase);
        int compared = 0;
        for (std::size_t i = 0; i < power.size(); ++i) {
            if (power[i] < 0.1)
                continue; // where |W| is small, the mean the phase output keeps turns its phase
            const double d = std::remainder(std::atan2(im[i], re[i]) - phase.Raw.at(0)[i], kTwoPi);
            ASSERT_NEAR(d, 0.0, 1e-3) << "point " << i;
            ++compared;
        }
        EXPECT_GT(compared, n);
    }
}

} // namespace
