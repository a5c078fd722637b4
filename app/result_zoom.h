#pragma once
// The zoom of the result view, from 1 % to 800 % of the picture's own size: the slider beside
// the view with its percentage, Ctrl+wheel over the view (at the pointer: the picture point
// under it stays there), and «По ширине», which fits the picture's width to the view. The
// zoom changes only what is shown; the picture, and what Save writes, keep their size.

#include <QObject>
#include <QPointF>
#include <QSize>

class QLabel;
class QScrollArea;
class QSlider;
class QToolButton;
class TResultImage;
class TResultRulers;

inline constexpr int kLeastZoom = 1;     // per cent
inline constexpr int kNaturalZoom = 100; // the picture's own size
inline constexpr int kGreatestZoom = 800;

class TResultZoom : public QObject {
    Q_OBJECT
public:
    // Takes the slider's range; `view` shows `rulers`, which hold `image`.
    TResultZoom(QSlider* slider, QLabel* percent, QScrollArea* view, TResultImage* image,
                TResultRulers* rulers);

    // Sizes the picture control from the slider's position.
    void Apply();
    // The greatest zoom at which the picture's width, with its rulers, fits the view.
    void FitWidth();
    // Zooms by `notches` wheel steps (positive: in) keeping the picture point at
    // `viewportPoint` (in the view's viewport) where it is.
    void ZoomAt(QPointF viewportPoint, int notches);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSlider* FSlider;
    QLabel* FPercent;
    QScrollArea* FView;
    TResultImage* FImage;
    TResultRulers* FRulers;
    int FWheelAngle = 0; // a wheel's eighths of a degree not yet a whole notch
};

// The zoom one wheel notch away from `position`: a quarter more (or less), at least one per
// cent, within kLeastZoom..kGreatestZoom.
int WheelZoom(int position, int notches);

// The greatest zoom at which a picture `width` pixels wide is at most `room` pixels wide
// (ZoomedSize's width), within kLeastZoom..kGreatestZoom.
int FittingZoom(int width, int room);
