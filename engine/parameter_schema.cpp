/*
 * Describes each user parameter in one place. FieldRange gives the parameter's type and bounds,
 * FieldValue and SetFieldValue read and write it in TAnalysisParams, and FieldValueAllowed checks
 * a value against its range. TParameterSource's choice reads and TFixedParameters go through these
 * functions, so a field added to TParamField needs a case in each switch, or the call throws
 * invalid_argument. The other functions answer questions that span fields: which wavelet
 * parameters apply, whether a scale range can be stepped, and what a level index means.
 */
#include "engine/parameter_schema.h"

#include "engine/analysis_params.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

const TFieldRange& FieldRange(TParamField field)
{
    // Each choice's maximum is its last item index: six output kinds and six colour counts; three
    // palettes, levels, paddings, detrendings and step kinds; two wavelets and two gap fills.
    static const TFieldRange kWavelet{TFieldType::Choice, 0, 1};
    // Alpha is bounded by 1 and 1e50, and the Morlet parameters by 1e-50 and 1e50. The flags in
    // the braces are the range's exclusion and magnitude settings, which FieldValueAllowed reads.
    static const TFieldRange kAlpha{TFieldType::Number, 1, 1e50, true, true};
    static const TFieldRange kMorlet{TFieldType::Number, 1e-50, 1e50};
    static const TFieldRange kMaxScale{TFieldType::Integer, 1, 100000};
    static const TFieldRange kMinScale{TFieldType::Integer, -10000, 100000};
    static const TFieldRange kSteps{TFieldType::Integer, 30, 1000};
    static const TFieldRange kStepKind{TFieldType::Choice, 0, 2};
    static const TFieldRange kOutputKind{TFieldType::Choice, 0, 5};
    static const TFieldRange kFlag{TFieldType::Flag, 0, 1};
    static const TFieldRange kPalette{TFieldType::Choice, 0, 2};
    static const TFieldRange kNumColors{TFieldType::Choice, 0, 5};
    // Ar1 is the only AutoNumber field, so it alone accepts NaN, which means "estimated".
    static const TFieldRange kAr1{TFieldType::AutoNumber, -1, 1, false, true, true};
    static const TFieldRange kLevel{TFieldType::Choice, 0, 2};
    static const TFieldRange kPadding{TFieldType::Choice, 0, 2};
    static const TFieldRange kDetrend{TFieldType::Choice, 0, 2};
    static const TFieldRange kGaps{TFieldType::Choice, 0, 1};
    switch (field) {
    case TParamField::WaveletKind: return kWavelet;
    case TParamField::Alpha: return kAlpha;
    // K0 and Sigma share one range.
    case TParamField::K0:
    case TParamField::Sigma: return kMorlet;
    case TParamField::MaxScale: return kMaxScale;
    case TParamField::MinScale: return kMinScale;
    case TParamField::Steps: return kSteps;
    case TParamField::StepKind: return kStepKind;
    case TParamField::OutputKind: return kOutputKind;
    case TParamField::L1Norm:
    case TParamField::WaveletContrast: return kFlag;
    case TParamField::PaletteIndex: return kPalette;
    case TParamField::NumColors: return kNumColors;
    case TParamField::Ar1: return kAr1;
    case TParamField::Level: return kLevel;
    case TParamField::Padding: return kPadding;
    case TParamField::Detrend: return kDetrend;
    case TParamField::Gaps: return kGaps;
    }
    // Reached for a value outside the enumerators, which the switch does not cover.
    throw std::invalid_argument("unknown parameter field");
}

double FieldValue(const TAnalysisParams& p, TParamField field)
{
    switch (field) {
    // Enumerations and flags come back as their integer values, 0 or 1 for a flag.
    case TParamField::WaveletKind: return p.WaveletKind;
    case TParamField::Alpha: return p.Alpha;
    case TParamField::K0: return p.K0;
    case TParamField::Sigma: return p.Sigma;
    case TParamField::MaxScale: return p.MaxScale;
    case TParamField::MinScale: return p.MinScale;
    case TParamField::Steps: return p.Steps;
    case TParamField::StepKind: return p.StepKind;
    case TParamField::OutputKind: return p.OutputKind;
    case TParamField::L1Norm: return p.L1Norm;
    case TParamField::WaveletContrast: return p.WaveletContrast;
    case TParamField::PaletteIndex: return p.PaletteIndex;
    case TParamField::NumColors: return p.NumColors;
    case TParamField::Ar1: return p.Ar1;
    case TParamField::Level: return p.Level;
    case TParamField::Padding: return p.Padding;
    case TParamField::Detrend: return p.Detrend;
    case TParamField::Gaps: return p.Gaps;
    }
    throw std::invalid_argument("unknown parameter field");
}

void SetFieldValue(TAnalysisParams& p, TParamField field, double v)
{
    // Clamped first: converting a wavelet parameter such as Alpha 1e10 to int is undefined and
    // raised the invalid-operation flag, which the command's next checkpoint then reported as
    // its own fault (2-D runs failed for Alpha above about 2e9).
    const int i = std::isfinite(v) ? static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0)) : 0;
    // The wavelet parameters and Ar1 take v unchanged, NaN included. Every other field takes i,
    // truncated toward zero, so 99.7 sets Steps to 99 and 0.5 clears a flag.
    switch (field) {
    // An item index outside its choice is stored as given; TParameterSource's reads of padding,
    // detrending and gaps turn such an index into item 0.
    case TParamField::WaveletKind: p.WaveletKind = static_cast<TWaveletKind>(i); return;
    case TParamField::Alpha: p.Alpha = v; return;
    case TParamField::K0: p.K0 = v; return;
    case TParamField::Sigma: p.Sigma = v; return;
    case TParamField::MaxScale: p.MaxScale = i; return;
    case TParamField::MinScale: p.MinScale = i; return;
    case TParamField::Steps: p.Steps = i; return;
    case TParamField::StepKind: p.StepKind = static_cast<TScaleStep>(i); return;
    case TParamField::OutputKind: p.OutputKind = static_cast<TOutputKind>(i); return;
    case TParamField::L1Norm: p.L1Norm = i != 0; return;
    case TParamField::WaveletContrast: p.WaveletContrast = i != 0; return;
    case TParamField::PaletteIndex: p.PaletteIndex = i; return;
    case TParamField::NumColors: p.NumColors = i; return;
    case TParamField::Ar1: p.Ar1 = v; return;
    case TParamField::Level: p.Level = i; return;
    case TParamField::Padding: p.Padding = static_cast<TPadding>(i); return;
    case TParamField::Detrend: p.Detrend = static_cast<TDetrend>(i); return;
    case TParamField::Gaps: p.Gaps = static_cast<TGapFill>(i); return;
    }
    throw std::invalid_argument("unknown parameter field");
}

bool FieldValueAllowed(TParamField field, double value)
{
    const TFieldRange& range = FieldRange(field);
    // NaN passes only for an AutoNumber field, before the finiteness test would refuse it.
    if (range.Type == TFieldType::AutoNumber && std::isnan(value))
        return true;
    if (!std::isfinite(value))
        return false;
    // Integers, choices and flags must be whole: Steps 40.5 is refused, 40 passes.
    const bool whole = range.Type != TFieldType::Number && range.Type != TFieldType::AutoNumber;
    if (whole && value != std::trunc(value))
        return false;
    // When Magnitude is set, the sign is ignored and |value| is bounded.
    const double bounded = range.Magnitude ? std::fabs(value) : value;
    const bool aboveMin = range.MinExcluded ? bounded > range.Min : bounded >= range.Min;
    const bool belowMax = range.MaxExcluded ? bounded < range.Max : bounded <= range.Max;
    return aboveMin && belowMax;
}

// Morlet uses K0 and Sigma; any other kind, such as Gaussian, uses Alpha.
std::vector<TParamField> WaveletFields(TWaveletKind kind)
{
    if (kind == wkMorlet)
        return {TParamField::K0, TParamField::Sigma};
    return {TParamField::Alpha};
}

bool ScaleRangeIsImpossible(double maxScale, double minScale, double steps)
{
    // Written as a negation so that a NaN quotient, as from 0/0, also counts as impossible. Max
    // 100, min 1, steps 100 gives 1 and passes; max 5, min 10 gives a negative span and fails.
    return !((maxScale - minScale + 1) / steps > 0);
}

// A logarithmic step needs the smallest scale above 0, so 0 and the negative scales that
// MinScale's range admits are refused.
bool LogarithmicStepAllowed(double minScale) { return minScale > 0; }

double SignificanceLevel(int levelIndex)
{
    // Index 1, and any index outside 0 to 2, reads as 95 %.
    switch (levelIndex) {
    case 0: return 0.90;
    case 2: return 0.99;
    default: return 0.95;
    }
}
