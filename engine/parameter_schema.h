#pragma once
// Every analysis parameter as a field: its kind and range, how to read and set it in a
// TAnalysisParams, and the rules that tie fields together. The window's controls, the batch
// tool's options and the commands' reads all key on these fields, so a new parameter is a
// new field here, its texts (front/parameter_texts.h) and its control.

#include "engine/analysis_kinds.h"

#include <vector>

struct TAnalysisParams;

enum class TParamField {
    WaveletKind,
    Alpha,
    K0,
    Sigma,
    MaxScale,
    MinScale,
    Steps,
    StepKind,
    OutputKind,
    L1Norm,
    WaveletContrast,
    PaletteIndex,
    NumColors,
    Ar1,
    Level,
    Padding,
    Detrend,
    Gaps,
};

inline constexpr TParamField kAllParamFields[] = {
    TParamField::WaveletKind, TParamField::Alpha,        TParamField::K0,
    TParamField::Sigma,       TParamField::MaxScale,     TParamField::MinScale,
    TParamField::Steps,       TParamField::StepKind,     TParamField::OutputKind,
    TParamField::L1Norm,      TParamField::WaveletContrast, TParamField::PaletteIndex,
    TParamField::NumColors,   TParamField::Ar1,          TParamField::Level,
    TParamField::Padding,     TParamField::Detrend,      TParamField::Gaps,
};

// Integer: a whole number in [Min, Max]; Number: a finite double in [Min, Max] (a wavelet
// parameter); Flag: 0 or 1; Choice: an item index 0..Max; AutoNumber: a Number, or NaN for
// "estimated from the data".
enum class TFieldType { Integer, Number, Flag, Choice, AutoNumber };

struct TFieldRange {
    TFieldType Type;
    double Min;
    double Max;
    bool Magnitude = false;   // the bounds hold for |value| (Alpha's sign does not matter)
    bool MinExcluded = false; // Min itself lies outside
    bool MaxExcluded = false; // Max itself lies outside
};

// The wavelet parameters' ranges are what both analyses compute: Alpha of magnitude 1 gives a
// wavelet that is 0 everywhere, K0 or Sigma of 0 one without a period, and beyond the bounds
// the squares in the spectra overflow (or the periods do, for tiny K0).
const TFieldRange& FieldRange(TParamField field);

// Whether `value` is one the field takes: finite (or NaN for an AutoNumber), within its
// range, whole for every type but Number and AutoNumber.
bool FieldValueAllowed(TParamField field, double value);

// The parameters the wavelet of `kind` reads: Alpha, or K0 and Sigma.
std::vector<TParamField> WaveletFields(TWaveletKind kind);

// The 1-D analysis refuses shorter series: the transform and the normalisations need a few
// samples to mean anything.
inline constexpr int kMinSeriesSamples = 4;

// A field's value as a double (item indices, whole numbers and flags are exact).
double FieldValue(const TAnalysisParams& params, TParamField field);
// Sets a field from a double already in its range.
void SetFieldValue(TAnalysisParams& params, TParamField field, double value);

// The scale boxes warn (they turn red) when the range holds no whole step; nothing is
// blocked by it.
bool ScaleRangeIsImpossible(double maxScale, double minScale, double steps);

// The logarithmic step is offered only for a positive minimum scale.
bool LogarithmicStepAllowed(double minScale);

// The significance levels of the Level choice's items: 0.90, 0.95, 0.99.
double SignificanceLevel(int levelIndex);
