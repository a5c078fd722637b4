#include "spectrogram/significance_overlay.h"

#include "picture/palette.h"
#include "spectrogram/power_bands.h"
#include "spectrogram/significance_direct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A strip of the contour is drawn in an image of at most this many pixels, so that a whole
// long picture (the batch tool's) never needs one the size of the picture.
constexpr int kStripPixels = 1 << 20;

// What a screen pixel shows of the power: nothing tested (off the bands, or a series without
// its power), below its level, or above.
enum TTest : std::uint8_t { kUntested, kBelow, kAbove };

// Where the screen pixels of an area fall in the picture.
struct TPixelMap {
    const TResultAxes& Axes;
    const TSignificanceMask& Mask;
    QRectF Target;
    QSize PictureSize;

    int Column(int x) const
    {
        return static_cast<int>(std::floor((x + 0.5 - Target.left()) * PictureSize.width() /
                                           Target.width()));
    }
    int Row(int y) const
    {
        return static_cast<int>(std::floor((y + 0.5 - Target.top()) * PictureSize.height() /
                                           Target.height()));
    }
    // The tests of screen row y at the screen columns of `columns` (picture columns).
    void Tests(int y, const std::vector<int>& columns, std::vector<std::uint8_t>& out) const
    {
        std::fill(out.begin(), out.end(), kUntested);
        const int offset = Row(y) - BandRowInPicture(Axes.Steps, 0, 0);
        if (offset < 0)
            return;
        const int series = offset / (Axes.Steps + 1), row = offset % (Axes.Steps + 1);
        if (series >= Axes.Series() || row >= Axes.Steps ||
            !Axes.Power->Has(static_cast<std::size_t>(series)))
            return;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int sample = columns[i] - SampleColumnInPicture(0);
            if (sample >= 0 && sample < Axes.Samples)
                out[i] = Mask.At(static_cast<std::size_t>(series), static_cast<std::size_t>(row),
                                 static_cast<std::size_t>(sample))
                             ? kAbove
                             : kBelow;
        }
    }
};

// The contour's pixels in `strip` (screen pixels), transparent elsewhere.
QImage ContourStrip(const TPixelMap& map, const QImage& picture, const QRect& strip,
                    const std::array<QRgb, 256>& markOver)
{
    QImage marks(strip.size(), QImage::Format_ARGB32_Premultiplied);
    marks.fill(Qt::transparent);
    const auto width = static_cast<std::size_t>(strip.width());
    std::vector<int> columns(width);
    for (std::size_t i = 0; i < width; ++i)
        columns[i] = std::clamp(map.Column(strip.left() + static_cast<int>(i)), 0,
                                map.PictureSize.width() - 1);
    std::vector<std::uint8_t> above(width), here(width), below(width);
    map.Tests(strip.top() - 1, columns, above);
    map.Tests(strip.top(), columns, here);
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        map.Tests(y + 1, columns, below);
        const int pictureRow = std::clamp(map.Row(y), 0, map.PictureSize.height() - 1);
        const std::uint8_t* levels = picture.constScanLine(pictureRow);
        auto* out = reinterpret_cast<QRgb*>(marks.scanLine(y - strip.top()));
        for (std::size_t i = 0; i < width; ++i) {
            if (here[i] != kAbove)
                continue;
            // A neighbour tested below its level makes an edge; one untested does not, so the
            // contour does not run along the bands' edges.
            const bool edge = above[i] == kBelow || below[i] == kBelow ||
                              (i > 0 && here[i - 1] == kBelow) ||
                              (i + 1 < width && here[i + 1] == kBelow);
            if (edge)
                out[i] = markOver[levels[columns[i]]];
        }
        std::swap(above, here);
        std::swap(here, below);
    }
    return marks;
}

} // namespace

void PaintSignificance(QPainter& painter, const TResultAxes& axes, const QImage& picture,
                       const QRectF& target)
{
    if (!axes.Power || !axes.Power->Mask || picture.isNull() || target.isEmpty() ||
        picture.format() != QImage::Format_Indexed8)
        return;
    QRectF area = target;
    if (painter.hasClipping())
        area &= painter.clipBoundingRect();
    const QRect pixels = area.toAlignedRect() & target.toAlignedRect();
    if (pixels.isEmpty())
        return;
    std::array<QRgb, 256> markOver{};
    for (int index = 0; index < picture.colorCount() && index < 256; ++index) {
        const QRgb c = picture.color(index);
        const TRgb colour{static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                          static_cast<std::uint8_t>(qBlue(c))};
        markOver[static_cast<std::size_t>(index)] =
            MarkIsWhiteOver(colour) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    if (PaintSignificanceDirect(painter, axes, picture, target, markOver))
        return;
    const TPixelMap map{axes, *axes.Power->Mask, target, picture.size()};
    const int rows = std::max(1, kStripPixels / std::max(1, pixels.width()));
    for (int top = pixels.top(); top <= pixels.bottom(); top += rows) {
        const QRect strip(pixels.left(), top, pixels.width(),
                          std::min(rows, pixels.bottom() + 1 - top));
        painter.drawImage(strip.topLeft(), ContourStrip(map, picture, strip, markOver));
    }
}
