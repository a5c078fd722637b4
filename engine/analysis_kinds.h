#pragma once
// The item indices of the choices that select how an analysis runs.

#include <cstdint>

// Item indices of the step-kind choice; any other value means linear.
enum TScaleStep : std::uint8_t { ssLinear = 0, ssQuadratic = 1, ssLogarithmic = 2 };

// Item indices of the output-quantity choice: the last two are the power relative to white
// noise and the amplitude in the data's units, coloured on one scale for all series.
enum TOutputKind : int {
    okLogRealPart = 0,
    okRealPart = 1,
    okPhase = 2,
    okRealByStdDev = 3,
    okPower = 4,
    okAmplitude = 5
};

inline bool IsPowerKind(int outputKind) { return outputKind == okPower || outputKind == okAmplitude; }

// Item indices of the wavelet choice.
enum TWaveletKind : int { wkGaussian = 0, wkMorlet = 1 };

// Item indices of the padding choice: what follows each series in its (circular) transform.
enum TPadding : int { pdNone = 0, pdZero = 1, pdMirror = 2 };

// Item indices of the detrending choice: what is taken off each series before its transform.
enum TDetrend : int { dtNone = 0, dtMean = 1, dtLinear = 2 };

// Item indices of the missing-values choice: what an empty cell of a series becomes.
enum TGapFill : int { gfZero = 0, gfInterpolate = 1 };
