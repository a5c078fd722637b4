#pragma once
// What the status bar says under the pointer on a coherence result: the band, the label of
// the sample, the scale and period of the row; over the cross power its value, its threshold
// and whether it lies above; over the coherence R², its Monte Carlo level, and the phase in
// degrees and as a lag (phase / 2 pi x period, in label units when the labels are even).

#include "coherence/coherence_command.h"
#include "spectrogram/result_axes.h"

#include <QPoint>
#include <QString>

#include <memory>

// A finished coherence run without its picture, as the readout and the rulers need it.
struct TCoherenceReading {
    TResultAxes Axes;
    TCoherenceRun Run; // its picture left empty: the view holds it
};

// The reading of `run` over `table` with the parameters it read; the run's matrices are
// moved into it.
std::shared_ptr<TCoherenceReading> ReadingOfCoherence(const TDataTable& table,
                                                      const TAnalysisParams& used,
                                                      TCoherenceRun run);

// The text for a pixel of the coherence picture; empty off the bands.
QString CoherenceTextAt(const TCoherenceReading& reading, QPoint pixel);
