/*
 * Builds the status-bar readout for a 1-D result. During the run, TReadoutRecorder stores each
 * series' normalised coefficients in 16 bits. After the run, ReadingOfRun bundles those values
 * with the axes, the parameters and the prepared input series. TCursorReadout maps a pixel to
 * series, row and sample, prints the stored normalised value and recomputes the raw value and,
 * where the run made power for the series, the power of that one row. It caches the row, so moving
 * along it costs no new transform. PlaceText, PixelInBands and SignificanceText are also used by
 * the coherence readout.
 */
#include "app/cursor_readout.h"

#include "engine/memory_budget.h"
#include "engine/transform_rows.h"
#include "spectrogram/oned_series.h"
#include "spectrogram/power_bands.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLevels = 65535; // steps of the 16-bit copy of a value in [0, 1]

std::unique_ptr<TWave1D> WaveOf(const TWaveletShape& shape)
{
    // Every kind other than Morlet is built as the SDog wavelet.
    if (shape.Kind == wkMorlet)
        return std::make_unique<TMorlet1D>(shape.K0, shape.Sigma);
    return std::make_unique<TSDog1D>(shape.Alpha);
}

// The power, in white noise's units and the data's, the amplitude, and the point against its
// level, which the run marked as the contour shows it.
QString PowerText(const TOneDPower& power, const TRowPower& rows, int series, int row,
                  int sample)
{
    const std::size_t k = static_cast<std::size_t>(series);
    const TSeriesPower& summary = power.Series[k];
    // `rows` comes from MakeRows for this same series and row, so indexing it by sample matches
    // the pixel.
    const double p = rows.Power[static_cast<std::size_t>(sample)];
    const double units = power.Units[k];
    const bool above = power.Mask->At(k, static_cast<std::size_t>(row),
                                      static_cast<std::size_t>(sample));
    return QStringLiteral("  |  P ") + QString::number(p, 'g', 4) +
           QStringLiteral("  |  σ²P ") +
           QString::number(p * summary.Variance * units * units, 'g', 4) +
           QStringLiteral("  |  амплитуда ") +
           QString::number(rows.Amplitude[static_cast<std::size_t>(sample)], 'g', 4) +
           QStringLiteral("  |  α ") + QString::number(summary.Alpha, 'f', 2) +
           QStringLiteral(", порог P ") +
           QString::number(summary.PointThresholds[static_cast<std::size_t>(row)], 'g', 4) +
           SignificanceText(above);
}

} // namespace

QString SignificanceText(bool above)
{
    return above ? QStringLiteral("  (значима)") : QStringLiteral("  (не значима)");
}

void TReadoutRecorder::FinalCoefficients(int series, const std::vector<double>& coefs)
{
    // The size is fixed once, on the first call, from that series' coefficient count; later calls
    // reuse it.
    if (!FDecided) {
        FDecided = true;
        // The product of series count and coefficient count is checked for overflow; e.g. 3 series
        // of 100 000 coefficients need 300 000 slots, which is 600 000 bytes.
        const std::size_t count =
            CheckedMul(static_cast<std::size_t>(FSeriesCount), coefs.size(), "the readout");
        // Without room the readout goes without values; the run itself must not fail for it.
        if (count <= MemoryBudget() / sizeof(std::uint16_t))
            FFinal.resize(count);
    }
    // Empty means the matrices did not fit, so every later series is skipped as well.
    if (FFinal.empty())
        return;
    const std::size_t offset = static_cast<std::size_t>(series) * coefs.size();
    // The offset + i bound cuts short any series whose values would run past the end.
    for (std::size_t i = 0; i < coefs.size() && offset + i < FFinal.size(); ++i)
        FFinal[offset + i] = static_cast<std::uint16_t>(
            std::nearbyint(std::clamp(coefs[i], 0.0, 1.0) * kLevels));
}

std::shared_ptr<TOneDReading> ReadingOfRun(const TDataTable& table, const TAnalysisParams& used,
                                           std::vector<std::uint16_t> final, TOneDPower power)
{
    auto reading = std::make_shared<TOneDReading>();
    reading->Axes = DescribeResult(table, used, &power);
    reading->Used = used;
    reading->Final = std::move(final);
    // The inputs are rebuilt from the table with the run's gap, detrend and padding settings, so
    // the readout can transform rows later on its own.
    const TSeriesPreparation preparation(table, used.Gaps, used.Detrend);
    for (const std::string& name : reading->Axes.Names)
        reading->Series.push_back(
            OneDTransformInput(preparation, table.FindColumn(name), used.Padding).Values);
    return reading;
}

QString PlaceText(const TResultAxes& axes, int band, int row, int sample)
{
    const TRowAxis& r = axes.Rows[row];
    QString text = QString::fromStdString(axes.Names[band]) + QStringLiteral("  |  метка ") +
                   LabelText(axes.Labels[sample], axes.LabelStep.Dates) +
                   QStringLiteral("  |  масштаб ") + QString::number(r.Scale, 'g', 6) +
                   QStringLiteral("  |  период ") + QString::number(r.PeriodSamples, 'g', 4) +
                   QStringLiteral(" отсч.");
    if (!std::isnan(r.PeriodLabel))
        text += QStringLiteral(" = ") + QString::number(r.PeriodLabel, 'g', 4) + QLatin1Char(' ') +
                PeriodUnit(axes.LabelStep);
    return text;
}

bool PixelInBands(const TResultAxes& axes, QPoint pixel, int& band, int& row, int& sample)
{
    sample = pixel.x() - SampleColumnInPicture(0);
    const int offset = pixel.y() - BandRowInPicture(axes.Steps, 0, 0);
    // Negative offsets are rejected before the division, which truncates toward zero and would
    // otherwise fold them into band 0.
    if (sample < 0 || sample >= axes.Samples || offset < 0)
        return false;
    // Each band is Steps rows followed by one separator row; e.g. with Steps 60, offset 125 is
    // band 2, row 3, while offset 60 is row 60, the separator, which the row < Steps test rejects.
    band = offset / (axes.Steps + 1);
    row = offset % (axes.Steps + 1);
    return band < axes.Series() && row < axes.Steps;
}

// A new reading drops the transformer and the cached row, since both were made for the old series.
void TCursorReadout::SetReading(std::shared_ptr<const TOneDReading> reading)
{
    FReading = std::move(reading);
    FTransformer.reset();
    // -1 matches no real series or row, so the next MakeRows always computes.
    FRowSeries = FRowIndex = -1;
    FRow.clear();
    FPower = {};
}

void TCursorReadout::MakeRows(int series, int row)
{
    // Only one row is cached; going back to a row after visiting another recomputes it.
    if (series == FRowSeries && row == FRowIndex)
        return;
    const TOneDReading& r = *FReading;
    const std::vector<double>& input = r.Series[static_cast<std::size_t>(series)];
    // Built once per reading from the length of the first series asked for, then reused for every
    // series.
    if (!FTransformer)
        FTransformer = std::make_unique<T1WaveTransformer>(static_cast<int>(input.size()));
    const std::unique_ptr<TWave1D> wave = WaveOf(r.Axes.Wave);
    const double scale = r.Axes.Rows[static_cast<std::size_t>(row)].Scale;
    ComplexBuffer buffer = FTransformer->NewBuffer();
    // Only the first Samples values are kept, so the padded tail of the input is not shown.
    FRow.resize(static_cast<std::size_t>(r.Axes.Samples));
    TransformRow(*FTransformer, *wave, input.data(), FRow.size(), scale, r.Used.L1Norm,
                 r.Used.OutputKind == okPhase, buffer.get(), FRow.data());
    FPower = {};
    const TOneDPower* power = r.Axes.Power.get();
    if (power && power->Has(static_cast<std::size_t>(series)))
        FPower = RowPowerOf(*FTransformer, *wave, {input.begin(), input.begin() + r.Axes.Samples},
                            scale, power->Series[static_cast<std::size_t>(series)].Alpha,
                            power->Units[static_cast<std::size_t>(series)], r.Used.Padding);
    FRowSeries = series;
    FRowIndex = row;
}

QString TCursorReadout::TextAt(QPoint pixel)
{
    if (!FReading)
        return {};
    const TResultAxes& axes = FReading->Axes;
    int series = 0, row = 0, sample = 0;
    if (!PixelInBands(axes, pixel, series, row, sample))
        return {};
    QString text = PlaceText(axes, series, row, sample);
    if (!FReading->Final.empty()) {
        // Final is laid out series x steps x samples; e.g. series 1, row 2, sample 7 with 60 steps
        // and 500 samples gives (60 + 2) x 500 + 7 = 31007.
        const std::size_t at = (static_cast<std::size_t>(series) * axes.Steps + row) * axes.Samples +
                               static_cast<std::size_t>(sample);
        text += QStringLiteral("  |  норм. ") + QString::number(FReading->Final[at] / kLevels, 'f', 4);
    }
    MakeRows(series, row);
    text += QStringLiteral("  |  исх. ") +
            QString::number(FRow[static_cast<std::size_t>(sample)], 'g', 6);
    // FPower is filled only when axes.Power exists and holds this series, which covers the
    // dereference.
    if (!FPower.Power.empty())
        text += PowerText(*axes.Power, FPower, series, row, sample);
    return text;
}
