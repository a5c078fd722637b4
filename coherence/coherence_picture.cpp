/*
 * Draws a coherence run as an indexed picture of two bands of scale rows. ComposeCoherencePicture
 * frames the picture and draws the legends. It then paints the cross-power band (log2 mapped onto
 * LogLo..LogHi) and the coherence band (values used directly as colour positions), draws grid
 * lines, then significance contours, phase arrows, captions and sample labels. Contours and arrows
 * choose black or white from the palette index already painted under them, so both bands must be
 * painted before any mark is drawn.
 */
#include "coherence/coherence_picture.h"

#include "engine/stats.h"
#include "spectrogram/common_scale.h"
#include "spectrogram/oned_estimate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Each band takes steps + 1 rows, one of which separates it from the next. For example, with 100
// steps band 1 starts at row 101.
int BandTop(int steps, int band) { return band * (steps + 1); }

// Black over light colours, white over dark ones; over black or white the other.
int MarkIndex(const TPalette64& palette, int level)
{
    // Indices of 64 or more lie past the 64 palette entries and get a black mark; everything else
    // depends on how light its palette colour is.
    if (level == kBlackIndex)
        return kWhiteIndex;
    if (level >= 64)
        return kBlackIndex;
    return MarkIsWhiteOver(palette[static_cast<std::size_t>(level)]) ? kWhiteIndex : kBlackIndex;
}

void PaintCrossBand(const TIndexedCanvas& canvas, const TCoherenceBands& b)
{
    const std::size_t w = static_cast<std::size_t>(b.Samples);
    // If the range collapses, a width of 1 avoids dividing by zero. Non-positive power takes the
    // lowest colour. For example, LogLo = -2, LogHi = 4 and a power of 2 give (1 + 2) / 6 = 0.5.
    const double span = b.LogHi > b.LogLo ? b.LogHi - b.LogLo : 1.0;
    std::vector<double> positions(w);
    for (int j = 0; j < b.Steps; ++j) {
        const double* row = b.CrossPower + j * w;
        for (std::size_t c = 0; c < w; ++c)
            positions[c] = row[c] > 0 ? (std::log2(row[c]) - b.LogLo) / span : 0.0;
        ColorIndices(positions.data(), w, canvas.Row(BandTop(b.Steps, kCrossBand) + j));
    }
}

void PaintCoherenceBand(const TIndexedCanvas& canvas, const TCoherenceBands& b)
{
    const std::size_t w = static_cast<std::size_t>(b.Samples);
    // Coherence already lies in [0, 1] and is passed as colour positions without a copy.
    for (int j = 0; j < b.Steps; ++j)
        ColorIndices(b.Coherence + j * w, w, canvas.Row(BandTop(b.Steps, kCoherenceBand) + j));
}

// The edge of the points above each row's threshold: those above with a neighbour that is not.
template <class Above>
void DrawContour(const TIndexedCanvas& canvas, const TPalette64& palette, int top, int steps,
                 int width, Above above)
{
    // Only the four direct neighbours count, and a missing neighbour at the band's edge does not
    // make a point an edge. above() reads the data, not the pixels, so marks already written do
    // not change later tests.
    for (int j = 0; j < steps; ++j) {
        std::uint8_t* row = canvas.Row(top + j);
        for (int c = 0; c < width; ++c) {
            if (!above(j, c))
                continue;
            const bool edge = (c > 0 && !above(j, c - 1)) || (c + 1 < width && !above(j, c + 1)) ||
                              (j > 0 && !above(j - 1, c)) || (j + 1 < steps && !above(j + 1, c));
            if (edge)
                row[c] = static_cast<std::uint8_t>(MarkIndex(palette, row[c]));
        }
    }
}

void DrawSegment(const TIndexedCanvas& canvas, int top, int rows, double x0, double y0,
                 double x1, double y1, int index)
{
    // Takes one point per pixel along the longer axis. A zero-length segment draws its start point
    // once. Points outside the canvas width or outside the band's rows are dropped, and y is
    // relative to top.
    const int steps = static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0))));
    for (int i = 0; i <= steps; ++i) {
        const double t = steps > 0 ? static_cast<double>(i) / steps : 0.0;
        const int x = static_cast<int>(std::lround(x0 + t * (x1 - x0)));
        const int y = static_cast<int>(std::lround(y0 + t * (y1 - y0)));
        if (x >= 0 && x < canvas.Width() && y >= 0 && y < rows)
            canvas.Row(top + y)[x] = static_cast<std::uint8_t>(index);
    }
}

// An arrow through (x, y) at `angle` (radians, counter-clockwise from the right) with its head
// at the end it points to.
void DrawArrow(const TIndexedCanvas& canvas, int top, int rows, int x, int y, double angle,
               int index)
{
    // With a spacing of 12, the shaft runs 4.5 pixels each side of the lattice point and the barbs
    // are 3 pixels long.
    const double half = (kArrowSpacing - 3) / 2.0, head = 3.0;
    const double dx = std::cos(angle), dy = -std::sin(angle); // rows run downwards
    const double tipX = x + half * dx, tipY = y + half * dy;
    DrawSegment(canvas, top, rows, x - half * dx, y - half * dy, tipX, tipY, index);
    for (const double side : {-1.0, 1.0}) {
        // atan2(-dy, -dx) points back along the shaft from the tip; turning it by ±0.5 radian
        // gives the two barbs.
        const double a = std::atan2(-dy, -dx) + side * 0.5; // 30 degrees off the shaft
        DrawSegment(canvas, top, rows, tipX, tipY, tipX + head * std::cos(a),
                    tipY + head * std::sin(a), index);
    }
}

void DrawPhaseArrows(const TIndexedCanvas& canvas, const TPalette64& palette,
                     const TCoherenceBands& b)
{
    const int top = BandTop(b.Steps, kCoherenceBand);
    const std::size_t w = static_cast<std::size_t>(b.Samples);
    // Lattice points start 6 pixels in and repeat every 12 rows and columns.
    for (int y = kArrowSpacing / 2; y < b.Steps; y += kArrowSpacing) {
        const double level = (*b.Levels)[static_cast<std::size_t>(y)];
        const std::size_t reach = (*b.ConeReach)[static_cast<std::size_t>(y)];
        for (std::size_t x = kArrowSpacing / 2; x < w; x += kArrowSpacing) {
            const std::size_t at = static_cast<std::size_t>(y) * w + x;
            // A NaN level makes the comparison false, so its row gets no arrows. The cone test
            // leaves only reach <= x < w - reach. For example, with w = 100 and reach = 20,
            // columns 30 through 78 of the lattice qualify.
            if (!(b.Coherence[at] > level) || x < reach || x + reach >= w)
                continue;
            const int index = MarkIndex(palette, canvas.Row(top + y)[x]);
            // Passing b.Steps as the row limit clips each arrow to the coherence band.
            DrawArrow(canvas, top, b.Steps, static_cast<int>(x), y, b.Phase[at], index);
        }
    }
}

// Each caption sits 4 rows below its band's top at x = 5. Pictures wider than 500 pixels repeat it
// at half width.
void DrawCaptions(const TIndexedCanvas& canvas, int steps, int width,
                  const std::vector<std::string>& captions)
{
    TCaptionWriter names(SeriesNameFont(), kBlackIndex, kWhiteIndex);
    for (int band = 0; band < 2; ++band) {
        const int y = BandTop(steps, band) + 4;
        DrawSeriesName(names, canvas, y, 5, captions[static_cast<std::size_t>(band)]);
        if (width > 500)
            DrawSeriesName(names, canvas, y, width / 2, captions[static_cast<std::size_t>(band)]);
    }
}

} // namespace

std::string CrossBandCaption(const std::string& nameX, const std::string& nameY)
{
    return nameX + " × " + nameY + ": взаимная мощность";
}

std::string CoherenceBandCaption(const std::string& nameX, const std::string& nameY)
{
    return nameX + " × " + nameY + ": когерентность";
}

// The logs buffer is reused for every row and holds only that row's positive finite values; each
// row's statistics merge into one total before the colour scale is derived.
std::pair<double, double> CrossPowerScale(const double* values, std::size_t rows,
                                          std::size_t samples)
{
    // The power output's rule, row by row: log2 of the positive values, their statistics.
    TBlockStats all;
    std::vector<double> logs(samples);
    for (std::size_t k = 0; k < rows; ++k) {
        std::size_t count = 0;
        for (const double* v = values + k * samples; v != values + (k + 1) * samples; ++v)
            if (*v > 0 && std::isfinite(*v))
                logs[count++] = std::log2(*v);
        all.Merge(BlockStatsOf(logs.data(), count, true));
    }
    const TColourScale scale = ColourScaleOf(okPower, all);
    // Whole numbers with a whole middle, so that the legend's three values are exact.
    const double from = std::floor(scale.Lo);
    double to = std::ceil(scale.Hi);
    if (to <= from)
        to = from + 2;
    if (std::fmod(to - from, 2.0) != 0)
        to += 1;
    return {from, to};
}

std::size_t CoherencePictureHeight(int steps)
{
    // The height is two bands of steps + 1 rows each, plus the label rows.
    return 2 * (static_cast<std::size_t>(steps) + 1) + kOneDLabelRows;
}

QImage ComposeCoherencePicture(const TCoherenceBands& b, const TPalette64& palette,
                               const std::string& nameX, const std::string& nameY,
                               const TSampleMarks& marks)
{
    const int height = static_cast<int>(CoherencePictureHeight(b.Steps));
    QImage framed = NewFramedPicture(b.Samples, height, palette, false);
    for (const int band : {kCrossBand, kCoherenceBand})
        DrawBandLegend(framed, palette, BandTop(b.Steps, band), b.Steps);
    const TIndexedCanvas canvas = SpectrogramCanvas(framed);
    PaintCrossBand(canvas, b);
    PaintCoherenceBand(canvas, b);
    // Grid lines are capped at the label row so they never run into the sample labels.
    const int labelRow = height - kOneDLabelRows - 1;
    for (const int band : {kCrossBand, kCoherenceBand})
        DrawGridLines(canvas, marks, BandTop(b.Steps, band),
                      std::min(BandTop(b.Steps, band) + b.Steps + 1, labelRow));
    const std::size_t w = static_cast<std::size_t>(b.Samples);
    DrawContour(canvas, palette, BandTop(b.Steps, kCrossBand), b.Steps, b.Samples,
                [&](int j, int c) {
                    // Each row is compared with its own threshold, so the contour follows
                    // significance scale by scale.
                    return b.CrossPower[static_cast<std::size_t>(j) * w + c] >
                           (*b.CrossThresholds)[static_cast<std::size_t>(j)];
                });
    DrawContour(canvas, palette, BandTop(b.Steps, kCoherenceBand), b.Steps, b.Samples,
                [&](int j, int c) {
                    return b.Coherence[static_cast<std::size_t>(j) * w + c] >
                           (*b.Levels)[static_cast<std::size_t>(j)];
                });
    DrawPhaseArrows(canvas, palette, b);
    DrawCaptions(canvas, b.Steps, b.Samples,
                 {CrossBandCaption(nameX, nameY), CoherenceBandCaption(nameX, nameY)});
    DrawSampleLabels(canvas, marks, labelRow);
    return framed;
}
