#pragma once
// The global wavelet spectrum beside each band: G(s), the time mean of the power relative to
// white noise, against the band's rows (sharing the scale and period rulers), with its
// significance level and the red-noise background, on one log2 axis for all bands so they
// compare. Its powers of two are written above the first band.

#include "spectrogram/result_axes.h"

#include <QPainter>

// Whether the axes hold a global spectrum to plot (a series whose power the run made).
bool HasGlobalSpectra(const TResultAxes& axes);

// Plots the spectra between the screen columns `left` and `right`, beside the bands of a
// picture shown in `target` at `rowPixels` screen pixels a picture row.
void PaintGlobalSpectra(QPainter& painter, const TResultAxes& axes, const QRectF& target,
                        double rowPixels, double left, double right);
