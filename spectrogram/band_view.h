#pragma once
// What the result view draws of a band of periods, per series: in a strip under its band the
// scale-averaged variance with its level of significance dashed, over the band the
// reconstruction as a curve and the ridge as a thin line. Drawn at any zoom, outside or over
// the picture, so that the picture itself stays what Save writes.

#include "inference/band_analysis.h"
#include "spectrogram/result_axes.h"

#include <QImage>
#include <QPainter>
#include <QRectF>

#include <vector>

// The band of a run, for the view: its rows and each series' analysis.
struct TBandShown {
    std::vector<std::size_t> Rows;
    std::vector<TBandResult> Series;
    bool Empty() const { return Series.empty(); }
};

// What is drawn over the bands besides the strips.
struct TBandMarks {
    bool Reconstruction = false;
    bool Ridge = false;
};

// Where one series is on the screen.
struct TBandPlace {
    double Left = 0;   // the left edge of sample 0
    double Sx = 1;     // screen pixels per sample
    double RowTop = 0; // the top edge of band row 0
    double Sy = 1;     // screen pixels per band row
    int Steps = 0;     // rows in the band
    QRectF Strip;      // under the band
    double X(double sample) const { return Left + (sample + 0.5) * Sx; }
    double RowY(double row) const { return RowTop + (row + 0.5) * Sy; }
};

// The strip's height in screen pixels, the same at every zoom, and the room above each.
inline constexpr int kBandStripHeight = 44;
inline constexpr int kBandStripGap = 12;

// The room the strips of `band` take under the label ruler: one strip per series, stacked
// in the bands' order, or none when the band has no variance.
int BandStripsRoom(const TBandShown& band);

// The variance curve from 0 at the strip's foot, the dashed level, and the values of the
// strip's top and of the level beside it on the left, in the data's units squared.
void PaintVarianceStrip(QPainter& painter, const TBandPlace& place, const TBandResult& band);

// The reconstruction over the band, centred on its middle, its largest swing reaching
// nearly to the band's edges.
void PaintReconstruction(QPainter& painter, const TBandPlace& place, const TBandResult& band);

// The ridge: a thin line through the middle of each sample's ridge row, broken where it jumps
// by more than a few rows or has no point.
void PaintRidge(QPainter& painter, const TBandPlace& place, const TBandResult& band);

// Where series k of a picture of `pictureSize` drawn into `target` is; its strip lies under
// the label ruler, below the strips of the series before it, across the series' samples.
TBandPlace BandPlaceOf(const TResultAxes& axes, int series, const QRectF& target,
                       QSize pictureSize);

// The marks `marks` asks for over every band of the picture.
void PaintBandMarks(QPainter& painter, const TResultAxes& axes, const TBandShown& band,
                    const TBandMarks& marks, const QRectF& target, QSize pictureSize);
// Every series' variance strip under the label ruler, its name on the left.
void PaintBandStrips(QPainter& painter, const TResultAxes& axes, const TBandShown& band,
                     const QRectF& target, QSize pictureSize);

// `annotated`, a picture of `pictureSize` with the rulers of `axes` around it (PictureWithAxes),
// made taller by the strips of `band`, with the strips and the marks `marks` drawn.
QImage PictureWithBand(const QImage& annotated, const TResultAxes& axes, const TBandShown& band,
                       const TBandMarks& marks, QSize pictureSize);

// What the band holds at `sample` of series `series`, for the status bar; empty without it.
QString BandReadout(const TResultAxes& axes, const TBandShown& band, int series, int sample);
