// A band of periods over time: the grid's level is that of the wavelet in use, the whole grid
// gives the series back and a band what lies in it, for both wavelets and every kind of grid;
// bands the grid cannot give are refused with its period range.
#include "tests/inference/band_runs.h"
#include "tests/inference/noise_runs.h"

#include "engine/scales.h"
#include "inference/period_band.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The RMS of got - want over [margin, n - margin), relative to the RMS of want.
double RelativeRmsError(const std::vector<double>& got, const std::vector<double>& want,
                        int margin)
{
    double error = 0, norm = 0;
    for (std::size_t j = margin; j + margin < want.size(); ++j) {
        error += (got[j] - want[j]) * (got[j] - want[j]);
        norm += want[j] * want[j];
    }
    return std::sqrt(error / norm);
}

TEST(BandLevel, DenseLogarithmicGridKeepsTheWaveletsOwnIntegral)
{
    // For the Gaussian difference the integrals over ln(scale) have closed forms: of its
    // spectrum ln a, of its square ln((1 + a^2) / (2 a)). No table holds them for every a.
    const T1WaveTransformer transformer(8192);
    const std::vector<double> scales = LogScales(2000, 1, 300);
    const std::vector<double> weights = LogSpacingWeights(scales);
    for (const double a : {1.25, 3.0}) {
        SCOPED_TRACE(a);
        const TBandLevels levels = MeasureBandLevels(transformer, TSDog1D(a), scales, weights);
        EXPECT_NEAR(levels.Hermitian.Level / std::log(a), 1, 1e-5);
        EXPECT_NEAR(levels.Energy.Level / std::log((1 + a * a) / (2 * a)), 1, 1e-5);
        EXPECT_LT(levels.Hermitian.Ripple, 1e-3);
        EXPECT_LT(levels.Hermitian.ShortPeriod, levels.Hermitian.LongPeriod);
    }
}

TEST(BandLevel, WeightsAreTheGridsSpacingInLogScale)
{
    const std::vector<double> log = LogSpacingWeights(LogScales(100, 1, 3));
    EXPECT_NEAR(log[0], std::log(10.0), 1e-12);
    EXPECT_NEAR(log[1], std::log(10.0), 1e-12);
    EXPECT_NEAR(log[2], std::log(10.0), 1e-12);
    // A linear grid through 0: the rows of scale <= 0 weigh nothing.
    const std::vector<double> linear = LogSpacingWeights({4, 2, 1, 0, -1});
    EXPECT_NEAR(linear[0], std::log(2.0), 1e-12);
    EXPECT_NEAR(linear[1], std::log(4.0) / 2, 1e-12);
    EXPECT_NEAR(linear[2], std::log(2.0), 1e-12);
    EXPECT_EQ(linear[3], 0.0);
    EXPECT_EQ(linear[4], 0.0);
}

struct TReconstructionCase {
    TWaveletShape Shape;
    int StepKind;
    int MaxScale;
    int Steps;
    double ShortPeriod, LongPeriod; // of the two sines
    double BandWidth; // the band runs from the long period over this to it times this
    double WholeTolerance, BandTolerance;
    TPadding Padding = pdNone;
};

// Sines well inside each grid (for the Gaussian difference, whose response reaches far
// towards short periods, ten times apart). The whole grid gives them back to a few parts in
// a thousand, a linear grid's sparse small scales a little worse; a band three times around
// a sine keeps 98 % of it with Morlet, about 90 % with the much broader Gaussian difference.
const TReconstructionCase kReconstructionCases[] = {
    {{wkMorlet, 0, 6, 1}, ssLogarithmic, 100, 100, 12, 40, 1.8, 0.001, 0.02},
    {{wkMorlet, 0, 6, 1}, ssLinear, 100, 100, 12, 40, 1.8, 0.003, 0.02},
    {{wkMorlet, 0, 6, 1}, ssQuadratic, 100, 100, 12, 40, 1.8, 0.001, 0.02},
    {{wkGaussian, 1.25, 0, 0}, ssLogarithmic, 1000, 100, 120, 1200, 3, 0.003, 0.12},
    {{wkGaussian, 1.25, 0, 0}, ssLinear, 1000, 400, 120, 1200, 3, 0.012, 0.12},
    {{wkGaussian, 1.25, 0, 0}, ssQuadratic, 1000, 100, 120, 1200, 3, 0.003, 0.12},
    // A padded series: the transform is longer, the results keep the series' samples (a
    // mirrored sine is no sine in the longer transform: a little of it leaks towards the
    // grid's ends).
    {{wkMorlet, 0, 6, 1}, ssLogarithmic, 100, 100, 12, 40, 1.8, 0.001, 0.02, pdZero},
    {{wkGaussian, 1.25, 0, 0}, ssLogarithmic, 1000, 100, 120, 1200, 3, 0.006, 0.12, pdMirror},
};

TEST(BandReconstruction, WholeGridGivesTheSeriesBackAndABandItsOwnSine)
{
    const int n = 8192;
    TBandWanted ask;
    ask.Reconstruction = true;
    for (const TReconstructionCase& c : kReconstructionCases) {
        SCOPED_TRACE(Name(c.Shape) + " step kind " + std::to_string(c.StepKind) + " padding " +
                     std::to_string(c.Padding));
        const std::vector<double> scales = ScaleGrid(c.StepKind, c.MaxScale, 1, c.Steps);
        const std::vector<double> shortSine = Sine(n, c.ShortPeriod, 1.0, 0.3);
        const std::vector<double> longSine = Sine(n, c.LongPeriod, 0.7, 1.0);
        const std::vector<double> x = Sum(shortSine, longSine);
        const TBandSetup setup(c.Shape, scales, n, c.Padding);
        const TBandResult whole = setup.Run(WholeGridRows(scales), x, ask);
        const int margin = static_cast<int>(ConeOfInfluence(c.Shape, c.MaxScale));
        EXPECT_LT(RelativeRmsError(whole.Reconstruction, x, margin), c.WholeTolerance);

        const double top = c.LongPeriod * c.BandWidth;
        const TBandResult band = setup.Run(setup.Band(c.LongPeriod / c.BandWidth, top), x, ask);
        const int bandMargin =
            static_cast<int>(ConeOfInfluence(c.Shape, top / FourierPeriod(c.Shape, 1)));
        EXPECT_LT(RelativeRmsError(band.Reconstruction, longSine, bandMargin), c.BandTolerance);
    }
}

TEST(PeriodBand, BandsTheGridCannotGiveAreRefusedWithItsPeriodRange)
{
    const std::vector<double> scales = LogScales(100, 1, 100);
    const std::vector<double> periods = Periods({wkMorlet, 0, 6, 1}, scales);
    struct TRefusal {
        double Low, High;
    };
    const double step = periods[49] / periods[50];
    const TRefusal refusals[] = {
        {200, 300},                                      // beyond the longest period
        {0.1, 0.5},                                      // below the shortest
        {periods[50] * 1.0001, periods[49] * 0.9999},    // between two rows
        {periods[50] / std::sqrt(step), periods[50] * std::sqrt(step)}, // one row
        {8, 8},                                          // P1 = P2
        {8, 2},                                          // P1 > P2
    };
    for (const TRefusal& r : refusals) {
        SCOPED_TRACE(std::to_string(r.Low) + ":" + std::to_string(r.High));
        try {
            BandRows(scales, periods, r.Low, r.High);
            ADD_FAILURE() << "not refused";
        } catch (const EBandRefused& e) {
            EXPECT_NE(std::string(e.what()).find("1.047 to 104.7"), std::string::npos)
                << e.what();
        }
    }
    // Two rows are a band; the bounds belong to it.
    EXPECT_EQ(BandRows(scales, periods, periods[50], periods[49]),
              (std::vector<std::size_t>{49, 50}));
    // Rows of scale <= 0 (a grid through 0) never do.
    const std::vector<double> through0 = LinearScales(3, -3, 7);
    EXPECT_EQ(BandRows(through0, Periods({wkMorlet, 0, 6, 1}, through0), 0.5, 5),
              (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_THROW(WholeGridRows({1, 0, -1}), EBandRefused);
}

} // namespace
