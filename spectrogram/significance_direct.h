#pragma once
// The significance contour drawn straight into the painter's image where the picture's pixels
// land one to one on the image's (the batch tool's pictures, Save at 100 %): the mask is tested
// a word at a time and only the contour's pixels are written, with no strip to composite.

#include "spectrogram/result_axes.h"

#include <QImage>
#include <QPainter>

#include <array>

// Draws the contour over `picture` shown in `target` and returns true when the painter writes
// the picture's pixels unchanged onto whole pixels of its image; else draws nothing and returns
// false. `markOver` is the contour's colour over each of the picture's levels (transparent:
// none).
bool PaintSignificanceDirect(QPainter& painter, const TResultAxes& axes, const QImage& picture,
                             const QRectF& target, const std::array<QRgb, 256>& markOver);
