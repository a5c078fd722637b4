/*
 * Draws the frame around a 1-D result's picture: a scale and a period ruler for each band, the
 * label ruler along the bottom, the legend values and names, and the global spectra. It also draws
 * the cone of influence and the significance overlay, all on a white canvas grown by the axes'
 * margins. DescribeResult gathers what these need from the table, the used parameters and the
 * run's power. TMapping carries picture pixels to screen points, so the same drawing serves any
 * zoom. PictureWithAxes lays down the picture, then the significance, the cone and the axes, and
 * returns 24-bit RGB.
 */
#include "spectrogram/result_axes.h"

#include "engine/errors.h"
#include "engine/memory_budget.h"
#include "spectrogram/global_spectrum_plot.h"
#include "spectrogram/legend_values.h"
#include "spectrogram/power_bands.h"
#include "spectrogram/ruler_ticks.h"
#include "spectrogram/significance_overlay.h"
#include "spectrogram/sample_labels.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double kMinScaleTickGap = 12; // pixels between scale ticks: a line of text
constexpr double kMinLabelTickGap = 90; // pixels between label ticks
constexpr double kScaleAxisOffset = 30; // the scale ruler's line, left of the legend values
constexpr double kPeriodAxisOffset = 60; // the period ruler's line, left of the scale ruler
const QColor kInk(0, 0, 0);

// Maps picture pixels to screen points. For a picture 500 pixels wide drawn 1000 wide, Sx is 2 and
// At(10, 0) lies 20 points right of Target's left edge.
struct TMapping {
    QRectF Target;
    double Sx, Sy; // screen pixels per picture pixel
    QPointF At(double column, double row) const
    {
        return {Target.left() + column * Sx, Target.top() + row * Sy};
    }
};

TMapping MappingOf(const QRectF& target, QSize pictureSize)
{
    // PaintAxes and PaintCone return on an empty picture before they call this, so neither size is
    // zero here.
    return {target, target.width() / pictureSize.width(), target.height() / pictureSize.height()};
}

QString Number(double value)
{
    // Four significant digits: 3.14159 shows as 3.142.
    return QString::number(value, 'g', 4);
}

std::vector<double> BandScales(const TResultAxes& axes)
{
    std::vector<double> scales;
    for (const TRowAxis& row : axes.Rows)
        scales.push_back(row.Scale);
    return scales;
}

// The period of each band row in the unit the ruler gives it: the labels' when they step
// evenly, else samples.
std::vector<double> RowPeriods(const TResultAxes& axes)
{
    std::vector<double> periods;
    for (const TRowAxis& row : axes.Rows)
        periods.push_back(axes.LabelStep.Even ? row.PeriodLabel : row.PeriodSamples);
    return periods;
}

bool InMonths(const TLabelStep& labels)
{
    return labels.Even && labels.Unit == TLabelUnit::Months;
}

// A round period as its tick shows it; months from a year on as years.
QString PeriodTickText(const TLabelStep& labels, double period)
{
    if (!InMonths(labels))
        return Number(period);
    // A period of 6 shows as 6 with the month suffix. A period of 24 shows as 2 and one of 18 as
    // 1.5, both with the year suffix.
    return period < 12 ? Number(period) + QStringLiteral(" мес")
                       : Number(period / 12) + QStringLiteral(" г");
}

// Right-aligned text ending at x, centred on y.
void DrawRightAligned(QPainter& painter, double x, double y, const QString& text)
{
    const QFontMetrics metrics(painter.font());
    // Subtracting the advance right-aligns the text. Adding half the ascent puts the middle of its
    // capitals on y.
    painter.drawText(QPointF(x - metrics.horizontalAdvance(text), y + metrics.ascent() / 2.0 - 1),
                     text);
}

// One ruler of a band: its line, and each tick with its text right-aligned left of it.
void PaintBandRuler(QPainter& painter, const TResultAxes& axes, const TMapping& map, int band,
                    double axis, const std::vector<TTick>& ticks,
                    const std::function<QString(double)>& text)
{
    // The ruler line runs from row 0 of the band to row Steps, the band's full height.
    const double bandTop = BandRowInPicture(axes.Steps, band, 0);
    painter.drawLine(QPointF(axis, map.At(0, bandTop).y()),
                     QPointF(axis, map.At(0, BandRowInPicture(axes.Steps, band, axes.Steps)).y()));
    for (const TTick& tick : ticks) {
        // Leave the foot of a band to the next band's top tick, one row further down.
        const bool crowdsNextBand = band + 1 < axes.Series() &&
            (axes.Steps - 1 - tick.Position) * map.Sy < kMinScaleTickGap * 0.6;
        if (crowdsNextBand)
            continue;
        // Plus half a row, so the tick sits on the middle of its row.
        const double y = map.At(0, bandTop + tick.Position + 0.5).y();
        painter.drawLine(QPointF(axis - 4, y), QPointF(axis, y));
        DrawRightAligned(painter, axis - 6, y, text(tick.Value));
    }
}

// Left of the bands, so that it is in view wherever the picture is scrolled to its start:
// the scale ruler next to the legend's values, round scales on it; the period ruler further
// out, round periods on it (in the labels' unit, months and years for monthly dates).
void PaintScaleRulers(QPainter& painter, const TResultAxes& axes, const TMapping& map)
{
    // With global spectra, the rulers move left by the spectra plot's room, which PaintAxes fills
    // between the scale ruler and the legend values.
    const double axis = map.Target.left() - kScaleAxisOffset -
                        (HasGlobalSpectra(axes) ? kGlobalPlotRoom : 0);
    const double periodAxis = axis - kPeriodAxisOffset;
    // Every band has the same rows, so one list of ticks serves all of them.
    const std::vector<TTick> scaleTicks = ScaleTicks(BandScales(axes), axes.StepKind, map.Sy,
                                                     kMinScaleTickGap);
    const std::vector<TTick> periodTicks =
        PeriodTicks(RowPeriods(axes), InMonths(axes.LabelStep), map.Sy, kMinScaleTickGap);
    for (int k = 0; k < axes.Series(); ++k) {
        PaintBandRuler(painter, axes, map, k, axis, scaleTicks, Number);
        PaintBandRuler(painter, axes, map, k, periodAxis, periodTicks,
                       [&axes](double period) { return PeriodTickText(axes.LabelStep, period); });
    }
    // Two header lines stand above the bands, 18 and 6 pixels above the picture's top. The period
    // ruler's unit goes on the lower line.
    const double header = map.Target.top() - 18;
    DrawRightAligned(painter, axis - 6, header + 12, QStringLiteral("масштаб"));
    DrawRightAligned(painter, periodAxis - 6, header, QStringLiteral("период,"));
    DrawRightAligned(painter, periodAxis - 6, header + 12,
                     InMonths(axes.LabelStep) ? QStringLiteral("мес., г.")
                                              : PeriodUnit(axes.LabelStep));
}

void PaintLabelRuler(QPainter& painter, const TResultAxes& axes, const TMapping& map)
{
    const double y = map.Target.bottom() + 2;
    const QFontMetrics metrics(painter.font());
    // The ruler spans from the column of sample 0 to the column past the last sample.
    painter.drawLine(map.At(SampleColumnInPicture(0), 0).x(), y,
                     map.At(SampleColumnInPicture(axes.Samples), 0).x(), y);
    const bool dates = axes.LabelStep.Dates;
    const std::vector<TTick> ticks =
        LabelTicks(axes.Labels, axes.LabelStep.Even, dates, map.Sx, kMinLabelTickGap);
    int decimals = -1;
    // Decimals are fixed from the gap between the first two ticks only when labels are even
    // numbers. Otherwise -1 leaves LabelText to its general format.
    if (axes.LabelStep.Even && !dates && ticks.size() >= 2)
        decimals = DecimalsFor(std::fabs(ticks[1].Value - ticks[0].Value));
    for (const TTick& tick : ticks) {
        const double x = map.At(SampleColumnInPicture(0) + tick.Position + 0.5, 0).x();
        painter.drawLine(QPointF(x, y), QPointF(x, y + 4));
        const QString text = LabelText(tick.Value, dates, decimals);
        // Centred under the tick, below its 4-pixel mark.
        painter.drawText(QPointF(x - metrics.horizontalAdvance(text) / 2.0, y + 6 + metrics.ascent()),
                         text);
    }
}

// The ticks of a legend between picture rows bottom (position 0) and top (1), rows running
// downwards, the end values moved `inset` screen pixels inwards, and its name written upwards
// at the left edge.
void PaintLegend(QPainter& painter, const TMapping& map, double top, double bottom,
                 const std::vector<TLegendTick>& ticks, const QString& name, double nameX,
                 double inset = 0)
{
    const QFontMetrics metrics(painter.font());
    const double x = map.Target.left() - 3;
    for (const TLegendTick& tick : ticks) {
        // Position 0 is the bottom and 1 the top: with bottom 60 and top 10, position 0.5 lands on
        // row 35. The end ticks move `inset` pixels inwards, the bottom one up and the top one
        // down.
        const double y = map.At(0, bottom - tick.Position * (bottom - top)).y() +
                         (tick.Position == 0 ? -inset : tick.Position == 1 ? inset : 0);
        painter.drawText(QPointF(x - metrics.horizontalAdvance(tick.Text), y + metrics.ascent() / 2.0),
                         tick.Text);
    }
    painter.save();
    const QPointF middle = map.At(0, (top + bottom) / 2.0);
    // Translated to the legend's middle, then turned so that the name reads upwards, centred on
    // that point.
    painter.translate(nameX, middle.y());
    painter.rotate(-90);
    // A band's name is cut to the band's height, so that names of neighbours stay apart.
    const double room = inset > 0 ? map.At(0, bottom).y() - map.At(0, top).y() : 1e9;
    const QString shown = metrics.elidedText(name, Qt::ElideRight, static_cast<int>(room));
    painter.drawText(QPointF(-metrics.horizontalAdvance(shown) / 2.0, 0), shown);
    painter.restore();
}

void PaintLegendValues(QPainter& painter, const TResultAxes& axes, const TMapping& map,
                       QSize pictureSize)
{
    // Names stand 12 pixels in from the left edge of the margins.
    const double nameX = map.Target.left() - AxesMargins(axes).left() + 12;
    for (int k = 0; k < static_cast<int>(axes.BandLegends.size()); ++k) {
        const TResultAxes::TBandLegend& legend = axes.BandLegends[static_cast<std::size_t>(k)];
        const std::vector<TLegendTick> ticks = {{0.0, Number(legend.Lo)},
                                                {0.5, Number((legend.Lo + legend.Hi) / 2)},
                                                {1.0, Number(legend.Hi)}};
        // Each band's values stay inside it, clear of the next band's.
        PaintLegend(painter, map, BandRowInPicture(axes.Steps, k, 0),
                    BandRowInPicture(axes.Steps, k, axes.Steps), ticks, legend.Name, nameX,
                    QFontMetrics(painter.font()).ascent() / 2.0);
    }
    // The single legend of the whole picture is drawn only when there are no band legends.
    if (!axes.BandLegends.empty())
        return;
    const int height = pictureSize.height();
    const int bottom = height - 10;
    // The legend is 256 picture rows tall, ending 10 rows above the bottom. A shorter picture
    // takes it from row 10: a height of 200 gives rows 10 to 190.
    const int top = height - 256 >= 0 ? height - 256 : 10;
    // The number of ticks is chosen for the legend's height on screen.
    PaintLegend(painter, map, top, bottom, LegendTicks(axes.Scale, (bottom - top) * map.Sy),
                QuantityName(axes.OutputKind), nameX);
}

} // namespace

TResultAxes DescribeResult(const TDataTable& table, const TAnalysisParams& used,
                           const TOneDPower* power)
{
    TResultAxes axes;
    axes.Steps = used.Steps;
    axes.Samples = table.RowCount();
    axes.StepKind = used.StepKind;
    axes.OutputKind = used.OutputKind;
    axes.Wave = WaveletShapeOf(used);
    // Column 0 holds the labels, so series names start at column 1.
    for (int column = 1; column < table.ColumnCount(); ++column)
        axes.Names.push_back(table.ColumnName(column));
    axes.Labels = LabelValues(table);
    axes.LabelStep = LabelStepOf(axes.Labels, table.ColumnKind(0) == ckDate, table.FinestDigit(0));
    axes.Rows = RowAxes(used, axes.LabelStep);
    // The colour scale is always taken. The power is copied for the view only when a mask exists,
    // that is, when some series had its power made.
    if (power) {
        axes.Scale = power->Scale;
        if (power->Mask)
            axes.Power = std::make_shared<const TOneDPower>(*power);
    }
    return axes;
}

QString QuantityName(int outputKind)
{
    switch (outputKind) {
    case okLogRealPart: return QStringLiteral("логарифм Re, норм.");
    case okRealPart: return QStringLiteral("Re, норм.");
    case okPhase: return QStringLiteral("фаза, норм.");
    case okRealByStdDev: return QStringLiteral("Re/StdDev(Re), норм.");
    case okPower: return QStringLiteral("мощность / белый шум");
    case okAmplitude: return QStringLiteral("амплитуда, ед. данных");
    default: return QStringLiteral("норм.");
    }
}

QString LabelText(double label, bool dates, int decimals)
{
    if (dates) {
        // The label is floored to a whole day count, then written as year-month-day.
        const TCalendarDate d = DateOfDayCount(static_cast<long long>(std::floor(label)));
        return QString::asprintf("%04d-%02d-%02d", d.Year, d.Month, d.Day);
    }
    if (decimals >= 0)
        return QString::number(label, 'f', decimals);
    return QString::number(label, 'g', 6);
}

QString PeriodUnit(const TLabelStep& labels)
{
    if (!labels.Even)
        return QStringLiteral("отсч.");
    switch (labels.Unit) {
    case TLabelUnit::Days: return QStringLiteral("сут.");
    case TLabelUnit::Months: return QStringLiteral("мес.");
    case TLabelUnit::Years: return QStringLiteral("г.");
    default: return QStringLiteral("ед. метки");
    }
}

void PaintAxes(QPainter& painter, const TResultAxes& axes, const QRectF& target,
               QSize pictureSize)
{
    if (axes.Empty() || pictureSize.isEmpty() || target.isEmpty())
        return;
    painter.save();
    painter.setPen(kInk);
    // An 11-pixel font with a sans-serif fallback, so text keeps its size in picture pixels
    // whatever the screen.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    painter.setFont(font);
    const TMapping map = MappingOf(target, pictureSize);
    PaintScaleRulers(painter, axes, map);
    // The spectra plot sits 8 pixels clear of the scale ruler on its left and 8 pixels left of the
    // scale axis offset on its right.
    const double plotRight = map.Target.left() - kScaleAxisOffset - 8;
    PaintGlobalSpectra(painter, axes, target, map.Sy, plotRight - kGlobalPlotRoom + 16, plotRight);
    PaintLabelRuler(painter, axes, map);
    PaintLegendValues(painter, axes, map, pictureSize);
    painter.restore();
}

void PaintCone(QPainter& painter, const TResultAxes& axes, const QRectF& target,
               QSize pictureSize)
{
    if (axes.Empty() || pictureSize.isEmpty() || target.isEmpty())
        return;
    const TMapping map = MappingOf(target, pictureSize);
    QPainterPath cone;
    for (int k = 0; k < axes.Series(); ++k)
        for (int j = 0; j < axes.Steps && j < static_cast<int>(axes.Rows.size()); ++j) {
            // The cone's reach is capped at half the series, so the two sides meet at most in the
            // middle. `!(reach > 0)` also skips NaN.
            const double reach = std::min(axes.Rows[j].CoiSamples, axes.Samples / 2.0);
            if (!(reach > 0))
                continue;
            const double row = BandRowInPicture(axes.Steps, k, j);
            const QPointF leftTop = map.At(SampleColumnInPicture(0), row);
            const QPointF leftEnd = map.At(SampleColumnInPicture(0) + reach, row + 1);
            // Each row adds one rectangle from the left edge and one from the right edge.
            cone.addRect(QRectF(leftTop, leftEnd));
            const QPointF rightTop = map.At(SampleColumnInPicture(axes.Samples) - reach, row);
            const QPointF rightEnd = map.At(SampleColumnInPicture(axes.Samples), row + 1);
            cone.addRect(QRectF(rightTop, rightEnd));
        }
    // Winding fill paints overlapping rectangles as one area, with no holes where they cross.
    cone.setFillRule(Qt::WindingFill);
    painter.save();
    painter.setPen(Qt::NoPen);
    // A translucent white veil first, then a dark diagonal hatch over the same area.
    painter.setBrush(QColor(255, 255, 255, 120));
    painter.drawPath(cone);
    painter.setBrush(QBrush(QColor(0, 0, 0, 140), Qt::BDiagPattern));
    painter.drawPath(cone);
    painter.restore();
}

QMargins AxesMargins(bool hasGlobalSpectra)
{
    // The global spectra plot widens only the left margin.
    return kAxesMargins + QMargins(hasGlobalSpectra ? kGlobalPlotRoom : 0, 0, 0, 0);
}

QMargins AxesMargins(const TResultAxes& axes) { return AxesMargins(HasGlobalSpectra(axes)); }

QImage WhiteCanvas(QSize size)
{
    // Seven bytes a pixel: 4 for this RGB32 canvas and 3 for the RGB888 copy PictureWithAxes
    // returns.
    RequireMemory(CheckedMul(CheckedMul(static_cast<std::size_t>(size.width()),
                                        static_cast<std::size_t>(size.height()), "the picture"),
                             7, "the picture"), // drawn in 4 bytes a pixel, written in 3
                  "the picture");
    QImage out(size, QImage::Format_RGB32);
    // A null image means Qt could not allocate it.
    if (out.isNull())
        throw EOutOfMemory("Not enough memory for the picture");
    out.fill(Qt::white);
    return out;
}

QImage PictureWithAxes(const QImage& picture, const TResultAxes& axes, bool withAxes,
                       bool withCone, bool withSignificance)
{
    const QMargins margins = withAxes ? AxesMargins(axes) : QMargins();
    // Without axes there are no margins, and the canvas is the picture's size.
    QImage out = WhiteCanvas(picture.size().grownBy(margins));
    const QRectF target(QPointF(margins.left(), margins.top()), QSizeF(picture.size()));
    QPainter painter(&out);
    painter.drawImage(target.topLeft(), picture);
    if (withSignificance)
        PaintSignificance(painter, axes, picture, target);
    if (withCone)
        PaintCone(painter, axes, target, picture.size());
    if (withAxes)
        PaintAxes(painter, axes, target, picture.size());
    // Painting ends before the conversion, so the copy holds every drawn layer.
    painter.end();
    return out.convertToFormat(QImage::Format_RGB888);
}
