#pragma once
// The significance contour over a 1-D picture: in every band whose series has its power, the
// edge of the points whose power lies above their row's level (the run's one bit a point), a
// line one pixel wide in black over light colours and white over dark ones. It is drawn over
// the picture at any zoom, like the cone of influence, so the picture stays what Save writes.

#include "spectrogram/result_axes.h"

#include <QImage>
#include <QPainter>

// Draws the contour over `picture` shown in `target`, only where the painter's clip (when it
// has one) lets it.
void PaintSignificance(QPainter& painter, const TResultAxes& axes, const QImage& picture,
                       const QRectF& target);
