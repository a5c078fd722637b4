// The contour written straight into the painter's image draws the pixels the strips drawn
// through the painter do, and is refused wherever the picture's pixels do not land one to one.
#include "picture/palette.h"
#include "spectrogram/power_bands.h"
#include "spectrogram/significance_direct.h"
#include "spectrogram/significance_overlay.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int kSteps = 5;

// Three series, the middle one without its power, their masks random (rows of `samples`).
TResultAxes RandomAxes(int samples, unsigned seed)
{
    auto mask = std::make_shared<TSignificanceMask>(3, kSteps, samples);
    std::mt19937_64 random(seed);
    const std::size_t words = (static_cast<std::size_t>(samples) + 63) / 64;
    for (std::size_t series = 0; series < 3; ++series)
        for (std::size_t row = 0; row < kSteps; ++row)
            for (std::size_t w = 0; w < words; ++w)
                mask->Row(series, row)[w] = random() & random(); // a quarter above: many edges
    // A whole word above its level, so its middle has no edge.
    mask->Row(0, 2)[0] = mask->Row(0, 1)[0] = mask->Row(0, 3)[0] = ~std::uint64_t{0};
    auto power = std::make_shared<TOneDPower>();
    power->Series.resize(3);
    power->Series[0].Levels.resize(kSteps);
    power->Series[2].Levels.resize(kSteps);
    power->Mask = mask;
    TResultAxes axes;
    axes.Steps = kSteps;
    axes.Samples = samples;
    axes.Names = {"A", "B", "C"};
    axes.Rows.resize(kSteps);
    axes.Power = power;
    return axes;
}

// Dark and light levels in stripes, so both of the contour's colours are drawn.
QImage StripedPicture(int samples)
{
    QImage picture(SampleColumnInPicture(samples) + 3, BandRowInPicture(kSteps, 3, 0) + 4,
                   QImage::Format_Indexed8);
    picture.setColorTable(MakePalette66(PaletteGrey));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x / 7 + y) % 2 == 0 ? 0 : 63);
    return picture;
}

QImage Canvas(QSize size)
{
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    return canvas;
}

// The picture with its contour on a canvas with margins, drawn as the batch tool draws it;
// through the general strips when `clip` is set.
QImage Drawn(const TResultAxes& axes, const QImage& picture, QPoint offset, bool clip)
{
    QImage out = Canvas(picture.size() + QSize(11, 9));
    QPainter painter(&out);
    painter.translate(offset.x(), 0); // part of the offset in the painter's transform
    const QRectF target(QPointF(0, offset.y()), QSizeF(picture.size()));
    painter.drawImage(target.topLeft(), picture);
    if (clip)
        painter.setClipRect(QRect(QPoint(0, 0), out.size()));
    PaintSignificance(painter, axes, picture, target);
    return out;
}

TEST(SignificanceDirect, DrawsWhatTheStripsDraw)
{
    // Rows of one word exactly, of two and a bit, of two exactly, shorter than a word.
    for (const int samples : {64, 130, 128, 7}) {
        const TResultAxes axes = RandomAxes(samples, static_cast<unsigned>(samples));
        const QImage picture = StripedPicture(samples);
        const QPoint offset(6, 4);
        const QImage general = Drawn(axes, picture, offset, true);
        const QImage direct = Drawn(axes, picture, offset, false);
        QImage plain = Canvas(general.size());
        QPainter(&plain).drawImage(offset, picture);
        EXPECT_NE(general, plain) << samples << " samples: no contour drawn";
        EXPECT_EQ(direct, general) << samples << " samples";
    }
}

TEST(SignificanceDirect, RefusedWherePixelsDoNotLandOneToOne)
{
    const TResultAxes axes = RandomAxes(70, 1);
    const QImage picture = StripedPicture(70);
    const std::array<QRgb, 256> marks{};
    const QRectF whole(QPointF(2, 3), QSizeF(picture.size()));
    struct TCase {
        const char* Name;
        QRectF Target;
        bool Clipped;
        QPointF Shift;
    } cases[] = {
        {"one to one", whole, false, {0, 0}},
        {"zoomed", QRectF(whole.topLeft(), whole.size() * 2), false, {0, 0}},
        {"half-pixel offset", whole.translated(0.5, 0), false, {0, 0}},
        {"half-pixel translation", whole, false, {0, 0.5}},
        {"clipped", whole, true, {0, 0}},
        {"off the image", whole.translated(-3, 0), false, {0, 0}},
    };
    for (const TCase& c : cases) {
        QImage canvas = Canvas(picture.size() * 3);
        QPainter painter(&canvas);
        painter.translate(c.Shift);
        if (c.Clipped)
            painter.setClipRect(canvas.rect());
        const bool drawn = PaintSignificanceDirect(painter, axes, picture, c.Target, marks);
        EXPECT_EQ(drawn, c.Name == std::string("one to one")) << c.Name;
    }
}

} // namespace
