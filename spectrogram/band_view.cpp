/*
 * Paints a band's results over an annotated spectrogram with QPainter. For each series,
 * BandPlaceOf maps sample columns and picture rows into the target rectangle and places that
 * series' variance strip below the axes. PaintBandMarks lays the reconstruction and the ridge over
 * the picture, and PaintBandStrips draws the strips with their names. PictureWithBand combines
 * them on a canvas made taller by BandStripsRoom. BandReadout gives the text for one sample of one
 * series, and every number shown goes through Number.
 */
#include "spectrogram/band_view.h"

#include <QFontMetrics>
#include <QStringList>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// A ridge that moves by more rows than this from one sample to the next has jumped to
// another peak: the line breaks there rather than draw a wall.
constexpr int kRidgeJump = 3;

// The scale-averaged variance, as the strips and the readout name it.
const QString kVarianceName = QStringLiteral("σ² полосы");

// The points of the curve values[j] at place.X(j), y(values[j]): every sample where samples
// lie a pixel or more apart, else the first, least, largest and last value of each pixel
// column, so that a long series draws as fast as the screen is wide and loses no peak.
QPolygonF CurvePoints(const std::vector<double>& values, const TBandPlace& place,
                      const std::function<double(double)>& y)
{
    QPolygonF points;
    const std::size_t n = values.size();
    // When samples lie a pixel or more apart, every sample becomes a point and nothing is merged.
    if (place.Sx >= 1) {
        for (std::size_t j = 0; j < n; ++j)
            points << QPointF(place.X(static_cast<double>(j)), y(values[j]));
        return points;
    }
    std::size_t j = 0;
    while (j < n) {
        // Samples whose x falls in the same whole pixel column form one group. The loop below
        // always takes at least sample j, so j advances.
        const double column = std::floor(place.X(static_cast<double>(j)));
        double least = values[j], largest = values[j], last = values[j];
        const double first = values[j];
        for (; j < n && std::floor(place.X(static_cast<double>(j))) == column; ++j) {
            least = std::min(least, values[j]);
            largest = std::max(largest, values[j]);
            last = values[j];
        }
        // Four points at the column's centre keep the line's entry, its full vertical range and
        // its exit. For example, values 3, 7, 1, 4 in one column give 3, 1, 7, 4, however many
        // samples the column holds.
        for (const double v : {first, least, largest, last})
            points << QPointF(column + 0.5, y(v));
    }
    return points;
}

// A line of `width` screen pixels in `inner` over one of `width` + 2 in `outer`, so that it
// shows on every colour of every palette.
void DrawHaloed(QPainter& painter, const QPolygonF& line, const QColor& inner,
                const QColor& outer, double width)
{
    // The wide outer stroke goes first, so the inner one lies on top of it and leaves a one-pixel
    // rim on each side.
    QPen pen(outer, width + 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPolyline(line);
    pen.setColor(inner);
    pen.setWidthF(width);
    painter.setPen(pen);
    painter.drawPolyline(line);
}

// Three significant digits, without an exponent between 1e-4 and 1e6.
QString Number(double value)
{
    // Zero, NaN and infinities have no decade, so they print as QString::number gives them.
    if (!(std::isfinite(value) && value != 0))
        return QString::number(value);
    // unit is a hundredth of the value's decade, so rounding to it keeps three digits. For 12345
    // the decade is 10^4 and the unit 100, giving 12300.
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(value))) - 2);
    return QString::number(std::round(value / unit) * unit, 'g', 6);
}

void DrawRightAligned(QPainter& painter, double right, double y, const QString& text)
{
    const QFontMetrics metrics(painter.font());
    // The baseline moves down by half the ascent, so the digits sit centred on y.
    painter.drawText(QPointF(right - metrics.horizontalAdvance(text), y + metrics.ascent() / 2.0 - 1),
                     text);
}

} // namespace

void PaintVarianceStrip(QPainter& painter, const TBandPlace& place, const TBandResult& band)
{
    const QRectF& strip = place.Strip;
    if (band.BandVariance.empty() || strip.isEmpty())
        return;
    // The scale starts at the threshold, so its dashed line stays inside the strip even when every
    // variance lies below it. Non-finite values don't raise it.
    double top = band.BandThreshold;
    for (const double v : band.BandVariance)
        if (std::isfinite(v))
            top = std::max(top, v);
    painter.save();
    painter.setPen(QPen(QColor(128, 128, 128), 0));
    painter.drawLine(strip.bottomLeft(), strip.bottomRight());
    painter.drawLine(strip.bottomLeft(), strip.topLeft());
    // With no positive variance or threshold only the axes are drawn, since y would divide by top.
    if (top > 0) {
        top *= 1.1; // room above the highest peak
        // Maps a variance to a y in the strip: 0 at its bottom and top at its top, so the highest
        // peak reaches about 91% of the height.
        const auto y = [&](double v) { return strip.bottom() - v / top * strip.height(); };
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 0));
        painter.drawPolyline(CurvePoints(band.BandVariance, place, y));
        QPen dashed(Qt::black, 0, Qt::DashLine);
        painter.setPen(dashed);
        const double level = y(band.BandThreshold);
        painter.drawLine(QPointF(strip.left(), level), QPointF(strip.right(), level));
        painter.setPen(Qt::black);
        const double right = strip.left() - 4;
        DrawRightAligned(painter, right, strip.top() + 5, Number(top));
        // The level's value beside its line, kept clear of the top value and the strip's foot.
        const double levelText = std::clamp(level, strip.top() + 14, strip.bottom() - 6);
        DrawRightAligned(painter, right, levelText, Number(band.BandThreshold) + " - -");
        // The 0 at the strip's foot is drawn only when the level's text lies more than 16 pixels
        // above it, so the two never overlap.
        if (strip.bottom() - levelText > 16)
            DrawRightAligned(painter, right, strip.bottom() - 4, QStringLiteral("0"));
    }
    painter.restore();
}

void PaintReconstruction(QPainter& painter, const TBandPlace& place, const TBandResult& band)
{
    if (band.Reconstruction.empty() || place.Steps <= 0)
        return;
    // The largest finite magnitude sets a scale that is symmetric about the band's middle.
    double swing = 0;
    for (const double v : band.Reconstruction)
        if (std::isfinite(v))
            swing = std::max(swing, std::fabs(v));
    // This also returns for a reconstruction that is all zero or all non-finite, which leaves
    // nothing to scale by.
    if (!(swing > 0))
        return;
    const double height = place.Steps * place.Sy;
    const double middle = place.RowTop + height / 2;
    // ±swing reaches 45% of the band's height on either side of the middle. For example, with 40
    // steps at Sy 2 the height is 80, and a value of swing lands 36 pixels above the middle.
    const auto y = [&](double v) { return middle - v / swing * (height * 0.45); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    DrawHaloed(painter, CurvePoints(band.Reconstruction, place, y), Qt::black, Qt::white, 1.2);
    painter.restore();
}

void PaintRidge(QPainter& painter, const TBandPlace& place, const TBandResult& band)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF line;
    // A run is drawn only with two or more points, since a lone point makes no line. It is then
    // cleared for the next run.
    const auto flush = [&] {
        if (line.size() > 1)
            DrawHaloed(painter, line, Qt::white, Qt::black, 1);
        line.clear();
    };
    int previous = -1;
    for (std::size_t j = 0; j < band.Ridge.size(); ++j) {
        const int row = band.Ridge[j].Row;
        // A sample without a ridge (row below 0), or a move of more than kRidgeJump rows, ends the
        // current line. Rows 10, 12, 17 give a line through 10 and 12 and start a new one at 17.
        if (row < 0 || (previous >= 0 && std::abs(row - previous) > kRidgeJump))
            flush();
        if (row >= 0)
            line << QPointF(place.X(static_cast<double>(j)), place.RowY(row));
        previous = row;
    }
    // The last run has no break after it, so it is drawn here.
    flush();
    painter.restore();
}

TBandPlace BandPlaceOf(const TResultAxes& axes, int series, const QRectF& target,
                       QSize pictureSize)
{
    TBandPlace place;
    // Sx and Sy are target pixels per picture pixel, and every place below is scaled by them.
    place.Sx = target.width() / pictureSize.width();
    place.Sy = target.height() / pictureSize.height();
    place.Left = target.left() + SampleColumnInPicture(0) * place.Sx;
    place.RowTop = target.top() + BandRowInPicture(axes.Steps, series, 0) * place.Sy;
    place.Steps = axes.Steps;
    // Strips stack below the axes' bottom margin, one per series, each kBandStripHeight high with
    // kBandStripGap before it. Each spans the samples' width.
    const double top = target.bottom() + AxesMargins(axes).bottom() + kBandStripGap +
                       series * (kBandStripHeight + kBandStripGap);
    place.Strip = QRectF(QPointF(place.Left, top),
                         QPointF(place.Left + axes.Samples * place.Sx, top + kBandStripHeight));
    return place;
}

int BandStripsRoom(const TBandShown& band)
{
    // Room is made only when the first series has a variance curve. Every series then gets a strip
    // and a gap, plus one closing gap.
    const bool strips = !band.Empty() && !band.Series.front().BandVariance.empty();
    return strips ? static_cast<int>(band.Series.size()) * (kBandStripHeight + kBandStripGap) +
                        kBandStripGap
                  : 0;
}

void PaintBandMarks(QPainter& painter, const TResultAxes& axes, const TBandShown& band,
                    const TBandMarks& marks, const QRectF& target, QSize pictureSize)
{
    if (axes.Empty() || pictureSize.isEmpty() || target.isEmpty())
        return;
    // Only series present in both the axes and the band are painted.
    for (int k = 0; k < axes.Series() && k < static_cast<int>(band.Series.size()); ++k) {
        const TBandPlace place = BandPlaceOf(axes, k, target, pictureSize);
        if (marks.Reconstruction)
            PaintReconstruction(painter, place, band.Series[k]);
        if (marks.Ridge)
            PaintRidge(painter, place, band.Series[k]);
    }
}

void PaintBandStrips(QPainter& painter, const TResultAxes& axes, const TBandShown& band,
                     const QRectF& target, QSize pictureSize)
{
    if (axes.Empty() || pictureSize.isEmpty() || target.isEmpty())
        return;
    painter.save();
    const QFontMetrics metrics(painter.font());
    for (int k = 0; k < axes.Series() && k < static_cast<int>(band.Series.size()); ++k) {
        const TBandPlace place = BandPlaceOf(axes, k, target, pictureSize);
        PaintVarianceStrip(painter, place, band.Series[k]);
        // The series' name where the band's period ruler is, left of the strip's values.
        const int room = static_cast<int>(place.Strip.left()) - 60;
        if (band.Series[k].BandVariance.empty() || room < 20)
            continue;
        painter.setPen(Qt::black);
        const double middle = place.Strip.center().y();
        painter.drawText(QPointF(4, middle - 2),
                         metrics.elidedText(QString::fromStdString(axes.Names[k]), Qt::ElideRight,
                                            room));
        painter.setPen(QColor(96, 96, 96));
        painter.drawText(QPointF(4, middle + metrics.height() - 2),
                         metrics.elidedText(kVarianceName, Qt::ElideRight, room));
    }
    painter.restore();
}

QImage PictureWithBand(const QImage& annotated, const TResultAxes& axes, const TBandShown& band,
                       const TBandMarks& marks, QSize pictureSize)
{
    // The canvas is as wide as the annotated picture and taller by the strips' room. The picture
    // goes at its top-left, and the marks and strips are painted over it in that order.
    QImage out = WhiteCanvas(annotated.size() + QSize(0, BandStripsRoom(band)));
    const QMargins margins = AxesMargins(axes);
    // The spectrogram's rectangle lies inside the axes' margins, at its own picture size.
    const QRectF target(QPointF(margins.left(), margins.top()), QSizeF(pictureSize));
    QPainter painter(&out);
    painter.drawImage(QPointF(0, 0), annotated);
    PaintBandMarks(painter, axes, band, marks, target, pictureSize);
    PaintBandStrips(painter, axes, band, target, pictureSize);
    painter.end();
    return out.convertToFormat(QImage::Format_RGB888);
}

QString BandReadout(const TResultAxes& axes, const TBandShown& band, int series, int sample)
{
    // A series out of range or a negative sample gives an empty string. Each part below is added
    // only where that sample has a value.
    if (series < 0 || series >= static_cast<int>(band.Series.size()) || sample < 0)
        return {};
    const TBandResult& result = band.Series[static_cast<std::size_t>(series)];
    const auto j = static_cast<std::size_t>(sample);
    QStringList parts;
    if (j < result.BandVariance.size())
        parts << (kVarianceName + QStringLiteral(" %1 (уровень %2)"))
                     .arg(Number(result.BandVariance[j]), Number(result.BandThreshold));
    if (j < result.Reconstruction.size())
        parts << QStringLiteral("реконстр. %1").arg(Number(result.Reconstruction[j]));
    if (j < result.Ridge.size() && result.Ridge[j].Row >= 0) {
        const TRidgePoint& point = result.Ridge[j];
        const TRowAxis& row = axes.Rows[static_cast<std::size_t>(point.Row)];
        // The ridge's period is in label units when the labels step evenly, else in samples,
        // matching PeriodUnit.
        const double period = axes.LabelStep.Even ? row.PeriodLabel : row.PeriodSamples;
        parts << QStringLiteral("гребень %1 %2, ампл. %3, фаза %4°")
                     .arg(Number(period), PeriodUnit(axes.LabelStep), Number(point.Amplitude),
                          QString::number(point.Phase * 180 / 3.141592653589793, 'f', 0));
    }
    return parts.join(QStringLiteral("  |  "));
}
