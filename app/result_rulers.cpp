/*
 * Keeps the picture control inside margins sized from the axes and the band strips, paints the
 * rulers and strips in those margins, and gives the picture an overlay for the cone, the
 * significance contour and the band marks. Each setter rebuilds the overlay, and those that can
 * change the margins also call Relayout, which the resize filter on the picture calls too, so the
 * page always wraps the control. A left-button drag on the period ruler is tracked in FDragSeries,
 * FDragFrom and FDragTo, painted as a translucent band, and turned into a period range on release.
 * AnnotatedPictureMaker copies the current state into a standalone function.
 */
#include "app/result_rulers.h"

#include "app/result_image.h"
#include "spectrogram/significance_overlay.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// x of the scale ruler's line, left of the picture: everything left of it is the ruler.
constexpr double kRulerReach = 28;

// `value` rounded down (or up) to three significant digits.
double RoundedOutwards(double value, bool up)
{
    // Zero, negative and NaN values come back unchanged, since log10 needs a positive argument.
    if (!(value > 0))
        return value;
    // The unit is the power of ten of the third significant digit: for 1234.5, log10 is about
    // 3.09, so the unit is 10, giving 1230 down and 1240 up.
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - 2);
    return (up ? std::ceil(value / unit) : std::floor(value / unit)) * unit;
}

} // namespace

TResultRulers::TResultRulers(TResultImage* image, QWidget* parent)
    : QWidget(parent), FImage(image)
{
    // As the child, the control's position is in this widget's coordinates, which Target and
    // Relayout rely on.
    FImage->setParent(this);
    FImage->installEventFilter(this);
    Relayout();
}

void TResultRulers::SetAxes(TResultAxes axes)
{
    FAxes = std::move(axes);
    UpdateOverlay();
    Relayout();
    update();
}

void TResultRulers::SetConeShown(bool shown)
{
    FConeShown = shown;
    UpdateOverlay();
}

void TResultRulers::SetBand(TBandShown band)
{
    FBand = std::move(band);
    UpdateOverlay();
    Relayout(); // the strips take room under the label ruler
    update();
}

void TResultRulers::SetBandMarks(TBandMarks marks)
{
    FMarks = marks;
    UpdateOverlay();
}

void TResultRulers::SetSignificanceShown(bool shown)
{
    FSignificanceShown = shown;
    UpdateOverlay();
}

void TResultRulers::UpdateOverlay()
{
    // The cone and the contour need axes; the marks need a band and at least one kind of mark.
    // With none of them the overlay is cleared, so the control draws only the picture.
    const bool cone = FConeShown && !FAxes.Empty();
    const bool significance = FSignificanceShown && !FAxes.Empty();
    const bool marks = !FBand.Empty() && (FMarks.Reconstruction || FMarks.Ridge);
    if (!cone && !significance && !marks) {
        FImage->SetOverlay({});
        return;
    }
    // The flags are captured by value, but FAxes, FBand and FMarks are read at paint time through
    // `this`, so every setter must call UpdateOverlay to refresh the flags. The contour is drawn
    // first, then the cone, then the marks on top.
    FImage->SetOverlay([this, cone, significance, marks](QPainter& painter, const QRectF& target,
                                                         QSize pictureSize) {
        if (significance)
            PaintSignificance(painter, FAxes, FImage->Picture(), target);
        if (cone)
            PaintCone(painter, FAxes, target, pictureSize);
        if (marks)
            PaintBandMarks(painter, FAxes, FBand, FMarks, target, pictureSize);
    });
}

QRectF TResultRulers::Target() const
{
    // PictureRect is in the control's coordinates; shifting by the control's position gives this
    // widget's.
    return FImage->PictureRect().translated(FImage->pos());
}

int TResultRulers::RulerRowAt(QPointF point, int& series) const
{
    const QRectF target = Target();
    // Only points at or left of the ruler line count, and nothing counts without axes or a drawn
    // picture.
    if (FAxes.Empty() || target.isEmpty() || point.x() > target.left() - kRulerReach)
        return -1;
    for (int k = 0; k < FAxes.Series(); ++k) {
        const TBandPlace place = BandPlaceOf(FAxes, k, target, FImage->Picture().size());
        // Floor makes points above a band's first row negative, so they fail the range test; the
        // first series whose rows hold the point wins.
        const int row = static_cast<int>(std::floor((point.y() - place.RowTop) / place.Sy));
        if (row >= 0 && row < FAxes.Steps) {
            series = k;
            return row;
        }
    }
    return -1;
}

double TResultRulers::RulerPeriod(int row) const
{
    const double samples = FAxes.Rows[static_cast<std::size_t>(row)].PeriodSamples;
    // With an even label step, a row's period in samples times the step gives the ruler's units:
    // 40 samples at a step of 0.5 read as 20.
    return FAxes.LabelStep.Even ? samples * FAxes.LabelStep.Step : samples;
}

void TResultRulers::mousePressEvent(QMouseEvent* event)
{
    int series = -1;
    const int row = RulerRowAt(event->position(), series);
    // A non-left button, or a press off the ruler's rows, goes to the base handler and starts no
    // drag.
    if (event->button() != Qt::LeftButton || row < 0)
        return QWidget::mousePressEvent(event);
    FDragSeries = series;
    // Both ends start at the pressed row, so a release without moving is seen as a click.
    FDragFrom = FDragTo = row;
    update();
}

void TResultRulers::mouseMoveEvent(QMouseEvent* event)
{
    if (FDragSeries < 0)
        return QWidget::mouseMoveEvent(event);
    const TBandPlace place = BandPlaceOf(FAxes, FDragSeries, Target(), FImage->Picture().size());
    // The drag stays in the series it started in; rows past either end are clamped to 0..Steps-1,
    // so pulling beyond the band keeps its first or last row.
    const double row = std::floor((event->position().y() - place.RowTop) / place.Sy);
    FDragTo = static_cast<int>(std::clamp(row, 0.0, FAxes.Steps - 1.0));
    update();
}

void TResultRulers::mouseReleaseEvent(QMouseEvent* event)
{
    if (FDragSeries < 0)
        return QWidget::mouseReleaseEvent(event);
    const int from = FDragFrom, to = FDragTo;
    // The drag state is reset before the signal, so the repaint drops the highlight whatever the
    // slot does.
    FDragSeries = FDragFrom = FDragTo = -1;
    update();
    if (from == to)
        return; // a click picks no band
    const double a = RulerPeriod(from), b = RulerPeriod(to);
    // Ordering by min and max makes the drag direction irrelevant; rounding low down and high up
    // keeps both rows' periods inside the range.
    emit periodsDragged(RoundedOutwards(std::min(a, b), false),
                        RoundedOutwards(std::max(a, b), true));
}

bool TResultRulers::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on, not consumed, so the control still handles its own resize.
    if (watched == FImage && event->type() == QEvent::Resize)
        Relayout();
    return QWidget::eventFilter(watched, event);
}

QMargins TResultRulers::Margins() const
{
    // The band strips sit under the label ruler, so their room is added to the bottom margin only.
    return FAxes.Empty() ? QMargins()
                         : AxesMargins(FAxes) + QMargins(0, 0, 0, BandStripsRoom(FBand));
}

std::function<QImage(const QImage&)> TResultRulers::AnnotatedPictureMaker() const
{
    if (FAxes.Empty())
        return {};
    // Everything is captured by value, so the function does not depend on this widget once made.
    return [axes = FAxes, cone = FConeShown, significance = FSignificanceShown, band = FBand,
            marks = FMarks](const QImage& picture) {
        const QImage out = PictureWithAxes(picture, axes, true, cone, significance);
        // The band is placed by the size of the bare picture, not of the one with axes around it.
        return band.Empty() ? out : PictureWithBand(out, axes, band, marks, picture.size());
    };
}

void TResultRulers::Relayout()
{
    const QMargins margins = Margins();
    FImage->move(margins.left(), margins.top());
    // This page is the control's size grown by the margins: a 400×300 control with margins 60, 10,
    // 10, 40 gives 470×350.
    resize(FImage->size().grownBy(margins));
}

void TResultRulers::paintEvent(QPaintEvent*)
{
    // Without axes the margins are zero, so there is nothing around the picture to paint.
    if (FAxes.Empty() || FImage->Picture().isNull())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white); // the picture's own background, for the rulers
    const QRectF target = Target();
    PaintAxes(painter, FAxes, target, FImage->Picture().size());
    PaintBandStrips(painter, FAxes, FBand, target, FImage->Picture().size());
    if (FDragSeries >= 0) {
        const TBandPlace place =
            BandPlaceOf(FAxes, FDragSeries, target, FImage->Picture().size());
        const int top = std::min(FDragFrom, FDragTo), bottom = std::max(FDragFrom, FDragTo);
        // The highlight runs from the left edge to the ruler line, from the top row's top to below
        // the bottom row: rows 3 to 5 with RowTop 10 and Sy 4 cover y 22 to 34.
        painter.fillRect(QRectF(QPointF(0, place.RowTop + top * place.Sy),
                                QPointF(target.left() - kRulerReach,
                                        place.RowTop + (bottom + 1) * place.Sy)),
                         QColor(0, 90, 255, 60));
    }
}
