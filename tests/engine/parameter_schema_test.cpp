// What each parameter takes: the rules both front ends refuse by, and the warnings about
// scales a series can show only poorly.
#include "engine/analysis_params.h"
#include "engine/parameter_schema.h"
#include "engine/wavelet_periods.h"

#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(ParameterSchema, RefusesWhatNoAnalysisCanCompute)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double aboveOne = std::nextafter(1.0, 2.0);
    using F = TParamField;
    const struct {
        TParamField Field;
        double Value;
        bool Allowed;
    } cases[] = {
        {F::Alpha, 1.25, true},        {F::Alpha, -1.25, true},
        {F::Alpha, aboveOne, true},    {F::Alpha, -aboveOne, true},
        {F::Alpha, 1e50, true},        {F::Alpha, -1e50, true},
        {F::Alpha, 1, false},          {F::Alpha, -1, false},
        {F::Alpha, 0.5, false},        {F::Alpha, 0, false},
        {F::Alpha, tiny, false},       {F::Alpha, 1.7e308, false},
        {F::Alpha, -1e308, false},     {F::Alpha, NAN, false},
        {F::Alpha, inf, false},        {F::K0, 6, true},
        {F::K0, 1e-50, true},          {F::K0, 1e50, true},
        {F::K0, 0, false},             {F::K0, -6, false},
        {F::K0, 1e-300, false},        {F::K0, 2e50, false},
        {F::Sigma, 1, true},           {F::Sigma, -1, false},
        {F::Sigma, 0, false},          {F::Sigma, inf, false},
        {F::Steps, 30, true},          {F::Steps, 29, false},
        {F::Steps, 30.5, false},       {F::MinScale, -10000, true},
        {F::MaxScale, 0, false},       {F::OutputKind, 5, true},
        {F::OutputKind, 6, false},     {F::L1Norm, 1, true},
        // The background's coefficient: estimated (NaN), or strictly inside (-1, 1).
        {F::Ar1, NAN, true},           {F::Ar1, 0, true},
        {F::Ar1, -0.99, true},         {F::Ar1, 1, false},
        {F::Ar1, -1, false},           {F::Ar1, inf, false},
        {F::Level, 2, true},           {F::Level, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldValueAllowed(c.Field, c.Value), c.Allowed)
            << static_cast<int>(c.Field) << " " << c.Value;
}

// Setting a field converted its value to int whatever the field: for Alpha 1e10 that raised
// the invalid-operation flag, and the 2-D run's next checkpoint failed on it.
TEST(ParameterSchema, SettingALargeWaveletParameterRaisesNoFault)
{
    for (const double alpha : {1e10, -1e50}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        TAnalysisParams p;
        SetFieldValue(p, TParamField::Alpha, alpha);
        EXPECT_EQ(p.Alpha, alpha);
        EXPECT_FALSE(std::fetestexcept(FE_INVALID)) << alpha;
    }
}

TEST(ParameterSchema, EachWaveletReadsItsOwnParameters)
{
    EXPECT_EQ(WaveletFields(wkGaussian), std::vector<TParamField>{TParamField::Alpha});
    EXPECT_EQ(WaveletFields(wkMorlet),
              (std::vector<TParamField>{TParamField::K0, TParamField::Sigma}));
}

// Morlet K0 6: periods 2 pi s / 6, below 2 samples for s < 1.91; cone sqrt(2) s, over half of
// 100 samples for s > 35.4.
TEST(ScaleWarnings, CountRowsBelowTwoSamplesAndRowsInsideTheCone)
{
    const TWaveletShape morlet{wkMorlet, 0, 6, 1};
    const TScaleWarnings warnings = ScaleWarningsOf(morlet, {100, 40, 36, 35, 10, 2, 1.9, 1}, 100);
    EXPECT_EQ(warnings.Rows, 8);
    EXPECT_EQ(warnings.BelowTwoSamples, 2);
    EXPECT_EQ(warnings.InsideCone, 3);
    const TScaleWarnings none = ScaleWarningsOf(morlet, {30, 10, 2}, 2048);
    EXPECT_EQ(none.BelowTwoSamples + none.InsideCone, 0);
}

// For a huge Alpha the wide Gaussian vanishes and the cone is the narrow one's: sqrt(2), where
// a scan over the wide one's reach would step over it.
TEST(ScaleWarnings, TheConeOfAHugeAlphaIsThatOfTheNarrowGaussian)
{
    for (const double alpha : {1e6, 1e50})
        EXPECT_NEAR(EFoldingTime({wkGaussian, alpha, 0, 0}), std::sqrt(2.0), 0.02) << alpha;
}

} // namespace
