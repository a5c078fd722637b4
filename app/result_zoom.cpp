/*
 * Turns zoom percentages into the picture control's size and keeps the rulers' page around it. The
 * slider position is the zoom in per cent; Apply sizes the control from it and relayouts the
 * rulers. Ctrl+wheel over the viewport is counted in whole notches, and ZoomAt moves the slider,
 * then scrolls so that the picture point under the pointer returns under it. FitWidth picks the
 * greatest zoom whose width, with the rulers' margins, fits the view.
 */
#include "app/result_zoom.h"

#include "app/result_image.h"
#include "app/result_rulers.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// A wheel's notch, in eighths of a degree.
constexpr int kNotch = 120;
constexpr double kWheelFactor = 1.25;

} // namespace

int WheelZoom(int position, int notches)
{
    // Each notch in is at least one per cent: 1 gives max(2, 1) = 2, and 100 gives 125.
    for (; notches > 0; --notches)
        position = std::max(position + 1, static_cast<int>(std::lround(position * kWheelFactor)));
    // Each notch out is at least one per cent less: 100 gives 80, and 2 gives min(1, 2) = 1.
    for (; notches < 0; ++notches)
        position = std::min(position - 1, static_cast<int>(std::lround(position / kWheelFactor)));
    return std::clamp(position, kLeastZoom, kGreatestZoom);
}

int FittingZoom(int width, int room)
{
    if (width <= 0)
        return kNaturalZoom;
    // Products are formed in long long to avoid overflow; a negative room counts as 0. A width of
    // 1000 in a room of 733 gives 73 per cent.
    const long long exact = static_cast<long long>(std::max(room, 0)) * kNaturalZoom / width;
    int zoom = static_cast<int>(std::clamp<long long>(exact, kLeastZoom, kGreatestZoom));
    // The shown width is a ceiling: one per cent less where it would pass the room by a pixel.
    while (zoom > kLeastZoom && ZoomedSize({width, 1}, zoom, kNaturalZoom).width() > room)
        --zoom;
    return zoom;
}

TResultZoom::TResultZoom(QSlider* slider, QLabel* percent, QScrollArea* view,
                         TResultImage* image, TResultRulers* rulers)
    : QObject(slider), FSlider(slider), FPercent(percent), FView(view), FImage(image),
      FRulers(rulers)
{
    FSlider->setRange(kLeastZoom, kGreatestZoom);
    FView->viewport()->installEventFilter(this);
}

void TResultZoom::Apply()
{
    const int position = FSlider->value();
    FPercent->setText(QString::number(position) + QStringLiteral(" %"));
    // At the natural zoom the control follows the picture's own size again, even for pictures set
    // later.
    if (position == kNaturalZoom) {
        FImage->SetAutoSize(true);
    } else {
        FImage->SetAutoSize(false);
        FImage->resize(ZoomedSize(FImage->Picture().size(), position, kNaturalZoom));
    }
    // Called directly, because the rulers get no resize event while hidden.
    FRulers->Relayout();
}

void TResultZoom::FitWidth()
{
    const QSize picture = FImage->Picture().size();
    // With no picture there is no width to fit, and the slider keeps its position.
    if (picture.isEmpty())
        return;
    const QMargins margins = FRulers->Margins();
    // The viewport's size without scroll bars, from which room for the scroll bar is taken only
    // when it will show.
    const QSize view = FView->maximumViewportSize();
    int room = view.width() - margins.left() - margins.right();
    int zoom = FittingZoom(picture.width(), room);
    // Taller than the view, it gets a vertical scroll bar, which takes from the width.
    if (ZoomedSize(picture, zoom, kNaturalZoom).height() + margins.top() + margins.bottom() >
        view.height()) {
        // The zoom is fitted again to the narrower room once, without checking whether the new
        // height still needs the bar.
        room -= FView->verticalScrollBar()->sizeHint().width();
        zoom = FittingZoom(picture.width(), room);
    }
    FSlider->setValue(zoom);
}

void TResultZoom::ZoomAt(QPointF viewportPoint, int notches)
{
    const QRectF before = FImage->PictureRect();
    // An empty picture rectangle has no point to keep, and would divide by zero below.
    if (before.isEmpty())
        return;
    const QPointF onImage = viewportPoint - QPointF(FImage->mapTo(FView->viewport(), QPoint()));
    // The pointer's place as a share of the picture: the middle of the left edge is (0, 0.5).
    const QPointF share((onImage.x() - before.left()) / before.width(),
                        (onImage.y() - before.top()) / before.height());
    FSlider->setValue(WheelZoom(FSlider->value(), notches));
    const QRectF after = FImage->PictureRect();
    // The same share of the picture, in the scrolled page's coordinates.
    const QPointF there = QPointF(FImage->mapTo(FRulers, QPoint())) + after.topLeft() +
                          QPointF(share.x() * after.width(), share.y() * after.height());
    // The scroll position puts that share under the pointer; QScrollBar limits out-of-range values
    // to its range, so near the edges the point can move.
    FView->horizontalScrollBar()->setValue(static_cast<int>(std::lround(there.x() - viewportPoint.x())));
    FView->verticalScrollBar()->setValue(static_cast<int>(std::lround(there.y() - viewportPoint.y())));
}

bool TResultZoom::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false; // scrolls as usual
    // The remainder is kept with its sign, so fine-step wheels add up: 180 gives one notch and
    // leaves 60, −180 gives −1 and leaves −60.
    FWheelAngle += wheel->angleDelta().y();
    const int notches = FWheelAngle / kNotch;
    FWheelAngle %= kNotch;
    if (notches != 0)
        ZoomAt(wheel->position(), notches);
    // Ctrl+wheel is consumed even below a whole notch, so the view never scrolls during a zoom.
    return true;
}
