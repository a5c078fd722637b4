/*
 * Draws each series' global spectrum in a plot beside its band: power runs across on a base-2
 * logarithmic axis shared by all series, and each band row is a period row. RangeOf fixes the
 * whole powers of two for every series at once, TPlotMap turns a power and a row into screen
 * points, and PaintBand draws each band's frame, its power-1 line and three curves.
 * PaintGlobalSpectra calls these inside save/restore, then labels the axis above the first band.
 */
#include "spectrogram/global_spectrum_plot.h"

#include "inference/series_power.h"
#include "spectrogram/legend_values.h"
#include "spectrogram/power_bands.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double kMinTickGap = 36; // pixels between the axis' powers of two: one label each

const QColor kSpectrumInk(0, 0, 0);
const QColor kLevelInk(200, 0, 0);
const QColor kBackgroundInk(110, 110, 110);
const QColor kFrameInk(170, 170, 170);

// The whole powers of two that hold every positive value of the plotted curves.
struct TLogRange {
    // Starts empty (Lo above Hi), so the first positive value sets both ends; zero, negative and
    // NaN values are skipped.
    double Lo = std::numeric_limits<double>::infinity();
    double Hi = -std::numeric_limits<double>::infinity();

    void Add(double value)
    {
        if (value > 0) {
            // Ends are rounded outward to whole exponents: values 3 and 20 give Lo = 1 (log2 3 =
            // 1.58) and Hi = 5 (log2 20 = 4.32).
            Lo = std::min(Lo, std::floor(std::log2(value)));
            Hi = std::max(Hi, std::ceil(std::log2(value)));
        }
    }
};

TLogRange RangeOf(const TOneDPower& power)
{
    TLogRange range;
    for (const TSeriesPower& series : power.Series)
        for (std::size_t j = 0; j < series.Global.size(); ++j) {
            range.Add(series.Global[j]);
            range.Add(series.GlobalThresholds[j]);
            range.Add(series.Levels[j].Background);
        }
    // Spectra whose values all equal 4 give Lo = Hi = 2, widened here to 1..3, so X never divides
    // by zero.
    if (range.Hi - range.Lo < 2) { // a flat spectrum still gets an axis
        range.Lo -= 1;
        range.Hi += 1;
    }
    return range;
}

struct TPlotMap {
    const TResultAxes& Axes;
    QRectF Target;
    double RowPixels, Left, Right;
    TLogRange Range;

    double X(double value) const
    {
        // Linear in log2 of the value: Range.Lo sits at Left and Range.Hi at Right.
        return Left + (std::log2(value) - Range.Lo) / (Range.Hi - Range.Lo) * (Right - Left);
    }
    double Y(int series, double row) const
    {
        // Row 0.5 is the middle of the band's first row; row Axes.Steps is the band's foot.
        return Target.top() + (BandRowInPicture(Axes.Steps, series, 0) + row) * RowPixels;
    }
};

// The curve of `values` (one per row) in band k, broken where a value is not positive.
QPainterPath Curve(const TPlotMap& map, int k, const std::function<double(std::size_t)>& value,
                   std::size_t rows)
{
    QPainterPath path;
    bool drawing = false;
    for (std::size_t j = 0; j < rows; ++j) {
        const double v = value(j);
        // Written as !(v > 0) so that NaN also breaks the line; the next positive value starts a
        // new piece with moveTo.
        if (!(v > 0)) {
            drawing = false;
            continue;
        }
        const QPointF point(map.X(v), map.Y(k, static_cast<double>(j) + 0.5));
        if (drawing)
            path.lineTo(point);
        else
            path.moveTo(point);
        drawing = true;
    }
    return path;
}

void PaintBand(QPainter& painter, const TPlotMap& map, int k, const TSeriesPower& power)
{
    const std::size_t rows = power.Global.size();
    painter.setPen(QPen(kFrameInk, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(QPointF(map.Left, map.Y(k, 0)),
                            QPointF(map.Right, map.Y(k, map.Axes.Steps))));
    // log2 1 = 0 lies strictly inside the axis only in this case, so the reference line is never
    // drawn on the frame's edge.
    if (map.Range.Lo < 0 && map.Range.Hi > 0) { // white noise, power 1
        const double x = map.X(1);
        painter.drawLine(QPointF(x, map.Y(k, 0)), QPointF(x, map.Y(k, map.Axes.Steps)));
    }
    painter.setPen(QPen(kBackgroundInk, 1, Qt::DotLine));
    painter.drawPath(Curve(map, k, [&](std::size_t j) { return power.Levels[j].Background; }, rows));
    painter.setPen(QPen(kLevelInk, 1, Qt::DashLine));
    painter.drawPath(Curve(map, k, [&](std::size_t j) { return power.GlobalThresholds[j]; }, rows));
    // The spectrum is drawn last and thickest so that it stays on top where it crosses the
    // background and the level.
    painter.setPen(QPen(kSpectrumInk, 1.5));
    painter.drawPath(Curve(map, k, [&](std::size_t j) { return power.Global[j]; }, rows));
}

// The axis' powers of two above the first band, and the plot's name above them.
void PaintAxisValues(QPainter& painter, const TPlotMap& map)
{
    const QFontMetrics metrics(painter.font());
    const double perPower = (map.Right - map.Left) / (map.Range.Hi - map.Range.Lo);
    // Picks the smallest power-of-two exponent step that keeps labels kMinTickGap apart: 10 powers
    // over 120 px give 12 px each, 36 / 12 = 3, rounded up to 4, so only exponents that are
    // multiples of 4 get a label.
    const double step = std::exp2(std::ceil(std::log2(std::max(1.0, kMinTickGap / perPower))));
    const double y = map.Target.top() - 4;
    painter.setPen(QPen(kSpectrumInk, 0));
    for (double e = std::ceil(map.Range.Lo / step) * step; e <= map.Range.Hi; e += step) {
        const QString text = PowerOfTwoText(static_cast<int>(e));
        const double x = map.X(std::exp2(e));
        const double width = metrics.horizontalAdvance(text);
        painter.drawLine(QPointF(x, y), QPointF(x, y + 3));
        // Centred on its tick, but kept over the plot, clear of the rulers beside it.
        const double textLeft = std::clamp(x - width / 2, map.Left - 2, map.Right + 2 - width);
        painter.drawText(QPointF(textLeft, y - 2), text);
    }
    const QString name = QStringLiteral("глоб. спектр");
    painter.drawText(QPointF((map.Left + map.Right - metrics.horizontalAdvance(name)) / 2.0,
                             y - 4 - metrics.height()),
                     name);
}

} // namespace

bool HasGlobalSpectra(const TResultAxes& axes)
{
    if (!axes.Power)
        return false;
    for (std::size_t k = 0; k < axes.Power->Series.size(); ++k)
        if (axes.Power->Has(k) && !axes.Power->Series[k].Global.empty())
            return true;
    return false;
}

void PaintGlobalSpectra(QPainter& painter, const TResultAxes& axes, const QRectF& target,
                        double rowPixels, double left, double right)
{
    // An empty or inverted plot width would make X's scale zero or negative.
    if (!HasGlobalSpectra(axes) || !(right > left))
        return;
    const TPlotMap map{axes, target, rowPixels, left, right, RangeOf(*axes.Power)};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int k = 0; k < axes.Series(); ++k) {
        const auto series = static_cast<std::size_t>(k);
        // A series whose spectrum does not have one value per band row is left out, since its rows
        // would not line up with the band.
        if (axes.Power->Has(series) && axes.Power->Series[series].Global.size() ==
                                           static_cast<std::size_t>(axes.Steps))
            PaintBand(painter, map, k, axes.Power->Series[series]);
    }
    // Antialiasing is switched off before the axis, so the one-pixel ticks and the labels are
    // drawn without it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintAxisValues(painter, map);
    painter.restore();
}
