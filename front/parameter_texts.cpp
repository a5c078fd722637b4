/*
 * Holds one static table of the words for every parameter field: control name, window captions,
 * command-line option and words, flag value, 1-d flag, help line and any earlier option name.
 * TextsOf finds an entry by field.
 */
#include "front/parameter_texts.h"

#include <stdexcept>

const std::vector<TFieldTexts>& ParameterTexts()
{
    using F = TParamField;
    // Built once on first call. Each entry fills TFieldTexts in declaration order. Captions and
    // ChoiceWords pair by position, so "Квадратичный" goes with "quadratic". Ar1's single caption
    // and word stand for the automatic value. L1Norm is the only entry with FlagSets 0 and an
    // OldOption ("--l2"), so its flag clears the field. Entries marked true in the seventh place
    // are the options for 1-d runs only.
    static const std::vector<TFieldTexts> kTexts = {
        {F::WaveletKind, "cbWavelet", {"1.Gaussian", "2.Morlet"}, "--wavelet",
         {"gauss", "morlet"}, 1, false, "wavelet"},
        {F::Alpha, "wvAlpha", {}, "--alpha", {}, 1, false, "Gaussian parameter Alpha"},
        {F::K0, "wvK0", {}, "--k0", {}, 1, false, "Morlet parameter K0"},
        {F::Sigma, "wvSIGMA", {}, "--sigma", {}, 1, false, "Morlet parameter Sigma"},
        {F::MaxScale, "teWaveMaxScale", {}, "--max-scale", {}, 1, false, "largest scale"},
        {F::MinScale, "teWaveMinScale", {}, "--min-scale", {}, 1, false, "smallest scale"},
        {F::Steps, "teNumSteps", {}, "--steps", {}, 1, true, "number of scales"},
        {F::StepKind, "rg_steptp", {"Линейный", "Квадратичный", "Логарифмический"}, "--step",
         {"linear", "quadratic", "log"}, 1, false,
         "scale step (log needs a minimum scale of 1 or more)"},
        {F::OutputKind, "rg_phase",
         {"1.логарифм действительной части", "2.действительная ча", "3.фаза",
          "4.Re /StdDev(Re)", "5.мощность", "6.амплитуда"},
         "--output", {"logreal", "real", "phase", "stddev", "power", "amplitude"}, 1, false,
         "output quantity"},
        {F::L1Norm, "cb_mscale", {}, "--scale-weight", {}, 0, true,
         "each row times its scale (the window's «Масштаб.норм» cleared; also --l2)", "--l2"},
        {F::WaveletContrast, "cbGaussZ", {}, "--contrast", {}, 1, false,
         "wavelet-contrast pass"},
        {F::PaletteIndex, "cb_palette", {"Палитра 1", "Палитра 2", "Палитра 3"}, "--palette",
         {"1", "2", "3"}, 1, false, "palette"},
        {F::NumColors, "cb_numcolors",
         {"4 цвета", "8 цветов", "16 цветов", "24 цвета", "32 цвета", "64 цвета"}, "--colors",
         {"4", "8", "16", "24", "32", "64"}, 1, false, "number of colours"},
        {F::Ar1, "cbAr1", {"авто"}, "--ar1", {"auto"}, 1, true,
         "red-noise background's lag-1 coefficient (0: white noise)"},
        {F::Level, "cbLevel", {"90 %", "95 %", "99 %"}, "--level", {"90", "95", "99"}, 1, true,
         "significance level, per cent"},
        {F::Padding, "cbPadding", {"нет", "нули", "зеркало"}, "--pad",
         {"none", "zero", "mirror"}, 1, true,
         "a series' ends: wrap round, zeros to 2N or more, mirror image"},
        {F::Detrend, "cbDetrend", {"нет", "среднее", "линейный"}, "--detrend",
         {"none", "mean", "linear"}, 1, true,
         "taken off a series first: its mean or least-squares line"},
        {F::Gaps, "cbGaps", {"нули", "интерполяция"}, "--gaps", {"zero", "interpolate"}, 1,
         true, "a series' empty cells: read as 0, or interpolated"},
    };
    return kTexts;
}

const TFieldTexts& TextsOf(TParamField field)
{
    // A linear scan that returns the first entry for the field.
    for (const TFieldTexts& texts : ParameterTexts())
        if (texts.Field == field)
            return texts;
    // This is reached only for a field with no entry in the table.
    throw std::invalid_argument("unknown parameter field");
}
