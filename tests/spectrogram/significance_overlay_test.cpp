// The significance contour: the edge of the points above their level, in black over light
// colours and white over dark ones, nothing inside a region, nothing along a band's edges.
#include "picture/palette.h"
#include "spectrogram/power_bands.h"
#include "spectrogram/significance_overlay.h"

#include <gtest/gtest.h>

namespace {

TEST(SignificanceOverlay, OutlinesTheSignificantPointsOnly)
{
    const int steps = 6, samples = 9;
    auto mask = std::make_shared<TSignificanceMask>(1, steps, samples);
    // A 3 x 3 block of rows 1..3, samples 2..4, and the band's top row at samples 7..8.
    for (int row = 1; row <= 3; ++row)
        mask->Row(0, row)[0] = 0b11100;
    mask->Row(0, 0)[0] = 0b110000000;
    auto power = std::make_shared<TOneDPower>();
    power->Series.resize(1);
    power->Series[0].Levels.resize(steps);
    power->Mask = mask;
    TResultAxes axes;
    axes.Steps = steps;
    axes.Samples = samples;
    axes.Names = {"A"};
    axes.Rows.resize(steps);
    axes.Power = power;
    // The picture: samples 0..3 dark (level 0 of the grey palette), 4.. light (level 63).
    QImage picture(SampleColumnInPicture(samples) + 5, BandRowInPicture(steps, 1, 0) + 19,
                   QImage::Format_Indexed8);
    picture.setColorTable(MakePalette66(PaletteGrey));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, x < SampleColumnInPicture(4) ? 0 : 63);
    QImage drawn(picture.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    PaintSignificance(painter, axes, picture, QRectF(QPointF(0, 0), QSizeF(picture.size())));
    painter.end();
    for (int row = 0; row < steps; ++row)
        for (int sample = 0; sample < samples; ++sample) {
            const bool inBlock = row >= 1 && row <= 3 && sample >= 2 && sample <= 4;
            // The block's middle has no neighbour below its level; the top row's points have
            // none beside or under them but those of the block's row.
            const bool edge = (inBlock && !(row == 2 && sample == 3)) ||
                              (row == 0 && (sample == 7 || sample == 8));
            const QRgb pixel =
                drawn.pixel(SampleColumnInPicture(sample), BandRowInPicture(steps, 0, row));
            if (!edge) {
                EXPECT_EQ(qAlpha(pixel), 0) << "row " << row << " sample " << sample;
                continue;
            }
            const QRgb expected = sample < 4 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            EXPECT_EQ(pixel, expected) << "row " << row << " sample " << sample;
        }
}

} // namespace
