#pragma once
// The one-dimensional analysis: every series of the table becomes one band of scale rows in a
// single 8-bit picture, annotated and framed with the palette legend.

#include "engine/analysis_params.h"
#include "data/data_table.h"
#include "spectrogram/oned_observer.h"
#include "spectrogram/power_bands.h"

#include <QImage>
#include <optional>
#include <vector>

struct TOneDOptions {
    // Every series' power is made and kept (its significance, its global spectrum) whatever
    // the output quantity; the power output makes it anyway.
    bool Significance = false;
};

struct TOneDResult {
    QImage Picture;
    TOneDPower Power;
};

// Runs the analysis over `table`, reading each parameter at the step that needs it, and
// returns the composed picture. Returns nothing, having changed nothing, when the table is
// closed or empty or has no series column; a table of fewer than kMinSeriesSamples rows is
// refused (EGeneric) before any work. Status texts: "Current dataset : " + series number
// from 0, then "O'k". Failures (EConvertError from a wavelet parameter, floating-point faults,
// EOutOfMemory, ECancelled from the progress checkpoint) end the run and are thrown.
std::optional<QImage> DoTulvo1D(const TDataTable& table, TParameterSource& params,
                                TCommandProgress& progress, TOneDObserver* observer = nullptr);

// The same, with what the run found of the series' power. The power and amplitude outputs
// also read the background's coefficient and the significance level, for each series.
std::optional<TOneDResult> OneDAnalysis(const TDataTable& table, TParameterSource& params,
                                        TCommandProgress& progress,
                                        const TOneDOptions& options = {},
                                        TOneDObserver* observer = nullptr);
