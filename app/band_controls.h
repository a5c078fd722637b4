#pragma once
// The band of periods above a 1-D result: two boxes for its periods (in the period ruler's
// units, written in the regional format; an empty box: no band), and the check boxes of what is
// drawn over the bands besides the variance strips.

#include "inference/period_band.h"
#include "spectrogram/band_view.h"

#include <QObject>

#include <optional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

class TBandControls : public QObject {
    Q_OBJECT
public:
    // Puts its controls into `bar`, hidden until SetShown(true).
    TBandControls(QHBoxLayout* bar, QObject* parent);

    void SetShown(bool shown);
    // The band the boxes name: nothing while either is empty. Throws EConvertError for a box
    // that holds no number.
    std::optional<TBandChoice> Choice() const;
    // Writes both periods into the boxes (a drag along the period ruler) and says so.
    void SetBand(double low, double high);
    TBandMarks Marks() const;

signals:
    void bandChosen();   // a box was edited and left, or SetBand wrote them
    void marksChanged(); // «Реконструкция» or «Гребень» changed

private:
    QLabel* FCaption;
    QLineEdit* FLow;
    QLineEdit* FHigh;
    QCheckBox* FReconstruction;
    QCheckBox* FRidge;
};
