/*
 * Turns a finished coherence run into a reading for the status bar and builds the text shown under
 * a pixel of its picture. ReadingOfCoherence describes the axes from the run, then empties the
 * run's picture and moves the run into a shared reading. CoherenceTextAt maps the pixel to band,
 * row and sample through PixelInBands and starts with the shared place text. It then appends
 * either the cross-power line or the line with R², level and phase, depending on which band was
 * hit.
 */
#include "app/coherence_readout.h"

#include "app/cursor_readout.h"
#include "coherence/coherence_axes.h"
#include "coherence/coherence_picture.h"

#include <cmath>
#include <numbers>

namespace {

QString CrossText(const TCoherenceRun& run, int row, std::size_t at)
{
    // `at` comes from the caller as row x samples + sample; the thresholds hold one entry per row.
    const double value = run.CrossPower[at];
    const double threshold = run.Result.CrossThresholds[static_cast<std::size_t>(row)];
    return QStringLiteral("  |  взаимная мощность ") + QString::number(value, 'g', 4) +
           QStringLiteral("  |  порог ") + QString::number(threshold, 'g', 4) +
           SignificanceText(value > threshold);
}

QString CoherenceText(const TCoherenceRun& run, const TRowAxis& axis, const TLabelStep& labels,
                      int row, std::size_t at)
{
    const double r2 = run.Coherence[at];
    const double level = run.Levels[static_cast<std::size_t>(row)];
    const double phase = run.Phase[at];
    QString text = QStringLiteral("  |  R² ") + QString::number(r2, 'f', 3) +
                   QStringLiteral("  |  уровень ");
    // A NaN level means the row has no Monte Carlo level, so no significance is stated for it.
    text += std::isnan(level) ? QStringLiteral("нет (весь ряд в конусе)")
                              : QString::number(level, 'f', 3) + SignificanceText(r2 > level);
    // The lag in the period ruler's units: X leads Y by it when it is positive.
    const double turns = phase / (2 * std::numbers::pi);
    const bool inLabels = !std::isnan(axis.PeriodLabel);
    // The turns are scaled by the row's period; e.g. a phase of pi/2 is 0.25 turn, which over a
    // 40-sample period is a lag of 10 samples. When the row has a label period, the lag is in
    // label units instead.
    const double lag = turns * (inLabels ? axis.PeriodLabel : axis.PeriodSamples);
    text += QStringLiteral("  |  фаза ") + QString::number(phase * 180 / std::numbers::pi, 'f', 1) +
            QStringLiteral("°, сдвиг ") + QString::number(lag, 'g', 4) + QLatin1Char(' ') +
            (inLabels ? PeriodUnit(labels) : QStringLiteral("отсч."));
    return text;
}

} // namespace

std::shared_ptr<TCoherenceReading> ReadingOfCoherence(const TDataTable& table,
                                                      const TAnalysisParams& used,
                                                      TCoherenceRun run)
{
    auto reading = std::make_shared<TCoherenceReading>();
    reading->Axes = DescribeCoherence(table, used, run);
    // Cleared after the axes are described, so the reading keeps the matrices and not the image.
    run.Picture = QImage();
    reading->Run = std::move(run);
    return reading;
}

QString CoherenceTextAt(const TCoherenceReading& reading, QPoint pixel)
{
    const TResultAxes& axes = reading.Axes;
    int band = 0, row = 0, sample = 0;
    if (!PixelInBands(axes, pixel, band, row, sample))
        return {};
    // Both bands index the same row-major matrices of Samples values per row; e.g. row 3, sample
    // 10 with 500 samples gives 1510.
    const std::size_t at = static_cast<std::size_t>(row) * reading.Run.Samples +
                           static_cast<std::size_t>(sample);
    const QString place = PlaceText(axes, band, row, sample);
    // Only kCrossBand reads the cross power; every other band is read as coherence.
    if (band == kCrossBand)
        return place + CrossText(reading.Run, row, at);
    return place + CoherenceText(reading.Run, axes.Rows[static_cast<std::size_t>(row)],
                                 axes.LabelStep, row, at);
}
