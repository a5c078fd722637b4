#pragma once
// The scroll area's page around the result picture: it keeps the picture control at its
// place inside the margins and draws the rulers of a 1-D result there, outside the picture.

#include "spectrogram/band_view.h"
#include "spectrogram/result_axes.h"

#include <QWidget>

#include <functional>

class TResultImage;

class TResultRulers : public QWidget {
    Q_OBJECT
public:
    // Takes `image` as its child.
    explicit TResultRulers(TResultImage* image, QWidget* parent = nullptr);

    // Axes of the shown picture; empty ones (another picture, or none) take the margins away.
    void SetAxes(TResultAxes axes);
    const TResultAxes& Axes() const { return FAxes; }
    void SetConeShown(bool shown);
    bool ConeShown() const { return FConeShown; }
    // The band of periods of the shown result (empty: none) and what is drawn over the bands.
    void SetBand(TBandShown band);
    void SetBandMarks(TBandMarks marks);
    const TBandShown& Band() const { return FBand; }
    // The significance contour over the bands whose series have their power.
    void SetSignificanceShown(bool shown);
    bool SignificanceShown() const { return FSignificanceShown; }
    // Follows the picture control's size (also while hidden, when no resize event comes).
    void Relayout();
    // The room around the picture control: the rulers', or none without axes.
    QMargins Margins() const;
    // What makes a picture with everything drawn around and on it now (rulers, legend values
    // and global spectra, the cone and the contour when shown, the band's strips and marks),
    // by the maker the batch tool's --axes, --coi, --signif and --band use; it keeps what it needs, so it can run on another
    // thread. Empty without axes.
    std::function<QImage(const QImage&)> AnnotatedPictureMaker() const;

signals:
    // A drag along the period ruler of a band, from one row's period to another's (in the
    // ruler's units, rounded outwards to three significant digits).
    void periodsDragged(double low, double high);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // What is drawn over the picture: the cone and the band's marks, as they are asked for.
    void UpdateOverlay();
    QRectF Target() const; // where the picture is, in this widget
    // The band row of a point on the period ruler, and its series; -1 off the ruler's bands.
    int RulerRowAt(QPointF point, int& series) const;
    double RulerPeriod(int row) const;

    TResultImage* FImage;
    TResultAxes FAxes;
    bool FConeShown = false;
    TBandShown FBand;
    TBandMarks FMarks;
    // A drag along the period ruler: its series and the rows it started at and reached.
    int FDragSeries = -1, FDragFrom = -1, FDragTo = -1;
    bool FSignificanceShown = false;
};
