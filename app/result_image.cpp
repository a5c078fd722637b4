/*
 * Shows a result picture in a widget, scaled to fit with its aspect kept and centred, or with the
 * widget sized to the picture when auto-size is on. PictureRect gives where the picture lands.
 * paintEvent draws only the whole picture pixels behind the exposed area, then lets an optional
 * overlay draw within the same exposed area. Mouse moves are mapped back to picture pixels and
 * reported as pointerMoved, or as pointerLeft off the picture. ZoomedSize turns a zoom position
 * into a picture size.
 */
#include "app/result_image.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

TResultImage::TResultImage(QWidget* parent) : QWidget(parent)
{
    // Zero size until a picture is set; mouse tracking delivers moves without a held button.
    resize(0, 0);
    setMouseTracking(true);
}

void TResultImage::SetPicture(const QImage& picture)
{
    FPicture = picture;
    // Without auto-size the widget keeps its size and the picture is scaled into it.
    if (FAutoSize)
        resize(FPicture.size());
    update();
}

void TResultImage::SetAutoSize(bool on)
{
    FAutoSize = on;
    if (on)
        resize(FPicture.size());
}

QRectF TResultImage::PictureRect() const
{
    if (FPicture.isNull() || width() <= 0 || height() <= 0)
        return {};
    QSize shown = FPicture.size();
    // Scaling is skipped when the sizes match, which keeps a 1:1 draw; otherwise, e.g., a 400x100
    // picture in a 200x200 widget becomes 200x50, placed at y = 75 by the integer halving below.
    if (shown != size())
        shown.scale(size(), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                  QSizeF(shown));
}

// Only the pixels that need painting, whole ones, so that every part of the picture lands on
// the same place however it is exposed: at 800 % of a long series the whole is huge.
QRect TResultImage::ExposedPixels(const QRectF& target, const QRect& exposed) const
{
    const double sx = FPicture.width() / target.width(), sy = FPicture.height() / target.height();
    const QRectF part = target.intersected(QRectF(exposed));
    // Floor on the start and ceil on the end widen the part to whole pixels; e.g. at 8x (sx 0.125)
    // an exposed span from 10 to 30 gives pixels 1 to 3.
    const int left = static_cast<int>(std::floor((part.left() - target.left()) * sx));
    const int top = static_cast<int>(std::floor((part.top() - target.top()) * sy));
    const int right = static_cast<int>(std::ceil((part.right() - target.left()) * sx));
    const int bottom = static_cast<int>(std::ceil((part.bottom() - target.top()) * sy));
    // A QRect built from corners includes both, hence the minus one; the intersection drops pixels
    // past the picture's edge.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(FPicture.rect());
}

QRectF TResultImage::ExposedPart(const QRectF& target, const QRect& exposed) const
{
    const QRect pixels = ExposedPixels(target, exposed);
    const double sx = target.width() / FPicture.width(), sy = target.height() / FPicture.height();
    // The destination is rebuilt from whole pixels, so it may reach a little beyond the exposed
    // rect; e.g. pixels 1 to 3 at 8x start at 8 and span 24.
    return QRectF(target.left() + pixels.left() * sx, target.top() + pixels.top() * sy,
                  pixels.width() * sx, pixels.height() * sy);
}

QPoint TResultImage::PixelAt(QPointF point) const
{
    const QRectF target = PictureRect();
    if (target.isEmpty() || !target.contains(point))
        return {-1, -1};
    // The conversion truncates; inside target both offsets are non-negative, so this acts as a
    // floor.
    const int x = static_cast<int>((point.x() - target.left()) * FPicture.width() / target.width());
    const int y = static_cast<int>((point.y() - target.top()) * FPicture.height() / target.height());
    // The right and bottom edges lie inside target but map to one past the last pixel.
    if (x >= FPicture.width() || y >= FPicture.height())
        return {-1, -1};
    return {x, y};
}

void TResultImage::SetOverlay(TOverlay overlay)
{
    FOverlay = std::move(overlay);
    update();
}

void TResultImage::paintEvent(QPaintEvent* event)
{
    const QRectF target = PictureRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    // Smoothing is used only when shrinking, so enlarged pixels stay sharp squares.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, target.width() < FPicture.width());
    painter.drawImage(ExposedPart(target, event->rect()), FPicture,
                      ExposedPixels(target, event->rect()));
    if (FOverlay) {
        painter.setClipRect(event->rect()); // an overlay may draw only what is exposed
        // The overlay receives the picture's rectangle and its size, from which it can map picture
        // coordinates.
        FOverlay(painter, target, FPicture.size());
    }
}

void TResultImage::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pixel = PixelAt(event->position());
    // x < 0 is PixelAt's mark for a point off the picture.
    if (pixel.x() < 0)
        emit pointerLeft();
    else
        emit pointerMoved(pixel);
    QWidget::mouseMoveEvent(event);
}

void TResultImage::leaveEvent(QEvent* event)
{
    emit pointerLeft();
    QWidget::leaveEvent(event);
}

QSize ZoomedSize(QSize natural, int position, int maximum)
{
    // position / maximum is the zoom factor; e.g. 3 of 2 gives 1.5, and a 101-pixel side becomes
    // ceil(151.5) = 152.
    const double factor = static_cast<double>(position) / maximum;
    const long double f = factor;
    const auto side = [f](int length) {
        return static_cast<int>(std::ceil(static_cast<long double>(length) * f));
    };
    return {side(natural.width()), side(natural.height())};
}
