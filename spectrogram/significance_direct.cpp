#include "spectrogram/significance_direct.h"

#include "spectrogram/power_bands.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

bool IsWhole(double value) { return value == std::floor(value); }

// The painter's image when what it draws reaches it unchanged: opaque, unblended, unscaled,
// unclipped. (Qt never shares an image while it is painted on, so writing its pixels writes
// the painter's.)
QImage* PlainImage(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image || painter.hasClipping() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    const bool rgb32 = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                       format == QImage::Format_ARGB32_Premultiplied;
    return rgb32 && image->devicePixelRatio() == 1.0 ? image : nullptr;
}

// Where the picture's top left pixel lands in `image`, when the picture lands whole, one to
// one, on whole pixels inside it, and its bands lie inside the picture.
std::optional<QPoint> PictureOrigin(const QPainter& painter, const QImage& image,
                                    const TResultAxes& axes, const QImage& picture,
                                    const QRectF& target)
{
    const QTransform transform = painter.combinedTransform();
    if (transform.type() > QTransform::TxTranslate || target.width() != picture.width() ||
        target.height() != picture.height())
        return std::nullopt;
    const double left = target.left() + transform.dx(), top = target.top() + transform.dy();
    if (!IsWhole(left) || !IsWhole(top))
        return std::nullopt;
    const QPoint origin(static_cast<int>(left), static_cast<int>(top));
    const bool bandsInside =
        SampleColumnInPicture(axes.Samples) <= picture.width() &&
        BandRowInPicture(axes.Steps, axes.Series() - 1, axes.Steps - 1) < picture.height();
    if (!bandsInside || !image.rect().contains(QRect(origin, picture.size())))
        return std::nullopt;
    return origin;
}

// The points of a band row (`here`) with a neighbour tested below its level: beside it in the
// row, or in the rows above and below (null where there is none). A neighbour off the row's
// ends or off the band is untested and does not count, so no contour runs along the edges.
void EdgeWords(const std::uint64_t* here, const std::uint64_t* above, const std::uint64_t* below,
               std::size_t samples, std::vector<std::uint64_t>& edges)
{
    const std::size_t words = edges.size();
    for (std::size_t w = 0; w < words; ++w) {
        const bool last = w + 1 == words;
        const std::size_t tail = last ? samples % 64 : 0;
        const std::uint64_t valid = tail != 0 ? (std::uint64_t{1} << tail) - 1 : ~std::uint64_t{0};
        const std::uint64_t word = here[w] & valid;
        // Each neighbour's bit: set where it is above its level or untested.
        const std::uint64_t leftIn = w == 0 ? 1 : here[w - 1] >> 63;
        const std::uint64_t rightIn = last ? 1 : here[w + 1] & 1;
        const std::uint64_t leftAbove = (word << 1) | leftIn;
        const std::uint64_t rightAbove = ((word | ~valid) >> 1) | (rightIn << 63);
        std::uint64_t belowNear = ~leftAbove | ~rightAbove;
        if (above != nullptr)
            belowNear |= ~above[w];
        if (below != nullptr)
            belowNear |= ~below[w];
        edges[w] = word & belowNear;
    }
}

// Writes the contour's colour at the points of `edges` on picture row `row`.
void WriteEdges(const std::vector<std::uint64_t>& edges, const QImage& picture, int row,
                QImage& image, QPoint origin, const std::array<QRgb, 256>& markOver)
{
    const std::uint8_t* levels = picture.constScanLine(row);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(origin.y() + row)) + origin.x();
    for (std::size_t w = 0; w < edges.size(); ++w)
        for (std::uint64_t bits = edges[w]; bits != 0; bits &= bits - 1) {
            const int column =
                SampleColumnInPicture(static_cast<int>(w * 64) + std::countr_zero(bits));
            const QRgb colour = markOver[levels[column]];
            if (qAlpha(colour) != 0)
                out[column] = colour;
        }
}

} // namespace

bool PaintSignificanceDirect(QPainter& painter, const TResultAxes& axes, const QImage& picture,
                             const QRectF& target, const std::array<QRgb, 256>& markOver)
{
    QImage* image = PlainImage(painter);
    if (image == nullptr || axes.Steps <= 0 || axes.Samples <= 0 || axes.Series() <= 0)
        return false;
    const std::optional<QPoint> origin = PictureOrigin(painter, *image, axes, picture, target);
    const TSignificanceMask& mask = *axes.Power->Mask;
    if (!origin || mask.Samples() < static_cast<std::size_t>(axes.Samples))
        return false;
    const auto samples = static_cast<std::size_t>(axes.Samples);
    std::vector<std::uint64_t> edges((samples + 63) / 64);
    for (int series = 0; series < axes.Series(); ++series) {
        if (!axes.Power->Has(static_cast<std::size_t>(series)))
            continue;
        const auto s = static_cast<std::size_t>(series);
        for (int row = 0; row < axes.Steps; ++row) {
            const auto r = static_cast<std::size_t>(row);
            EdgeWords(mask.Row(s, r), row > 0 ? mask.Row(s, r - 1) : nullptr,
                      row + 1 < axes.Steps ? mask.Row(s, r + 1) : nullptr, samples, edges);
            WriteEdges(edges, picture, BandRowInPicture(axes.Steps, series, row), *image,
                       *origin, markOver);
        }
    }
    return true;
}
