#pragma once
// What the status bar says under the pointer on a 1-D result: the series, the label of the
// sample, the scale and period of the row, and the value of the pixel, normalised and raw;
// where the run made the series' power, that power relative to white noise (P) and in the
// data's units squared (sigma^2 P), the amplitude, the background's alpha, the point's level
// and whether the point lies above it.
//
// Memory: the normalised values (all in [0, 1]) are kept in 16 bits, a quarter of a double
// matrix per series and within 1e-5 of the value, and only while they fit in the memory
// budget; the raw value, the power and the amplitude are recomputed for the row under the
// pointer (a transform or three of one series at one scale) and that row is kept until the
// pointer moves to another row.

#include "engine/analysis_params.h"
#include "engine/transformer1d.h"
#include "spectrogram/oned_command.h"
#include "spectrogram/result_axes.h"
#include "spectrogram/row_power.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Everything the readout needs of a finished 1-D run.
struct TOneDReading {
    TResultAxes Axes;
    TAnalysisParams Used;
    // The transform's inputs as the run made them (OneDTransformInput), padding included.
    std::vector<std::vector<double>> Series;
    std::vector<std::uint16_t> Final; // series x steps x samples, 0..65535; empty if it did not fit
};

// Keeps the normalised matrices as the run makes them (on the run's thread).
class TReadoutRecorder : public TOneDObserver {
public:
    explicit TReadoutRecorder(int seriesCount) : FSeriesCount(seriesCount) {}
    void RawCoefficients(int, const std::vector<double>&) override {}
    void FinalCoefficients(int series, const std::vector<double>& coefs) override;
    std::vector<std::uint16_t> Take() { return std::move(FFinal); }

private:
    int FSeriesCount;
    bool FDecided = false;
    std::vector<std::uint16_t> FFinal;
};

// The run's description for the readout and the rulers (on the run's thread, after the run).
std::shared_ptr<TOneDReading> ReadingOfRun(const TDataTable& table, const TAnalysisParams& used,
                                           std::vector<std::uint16_t> final, TOneDPower power);

// "  (значима)" or "  (не значима)": how a readout says whether a point lies above its level.
QString SignificanceText(bool above);

// Band `band` of a picture of bands, the label of `sample`, the scale and period of `row`: how
// every readout begins.
QString PlaceText(const TResultAxes& axes, int band, int row, int sample);

// The band, its row and the sample under `pixel` of a picture of bands; false off the bands.
bool PixelInBands(const TResultAxes& axes, QPoint pixel, int& band, int& row, int& sample);

class TCursorReadout {
public:
    void SetReading(std::shared_ptr<const TOneDReading> reading);
    bool Empty() const { return !FReading; }
    const std::shared_ptr<const TOneDReading>& Reading() const { return FReading; }
    // The text for a pixel of the composed picture; empty off the bands.
    QString TextAt(QPoint pixel);

private:
    // The rows of `series` at `row` the readout shows, unless they are those it holds.
    void MakeRows(int series, int row);

    std::shared_ptr<const TOneDReading> FReading;
    std::unique_ptr<T1WaveTransformer> FTransformer;
    int FRowSeries = -1, FRowIndex = -1;
    std::vector<double> FRow;
    TRowPower FPower; // empty where the run made no power of the series
};
