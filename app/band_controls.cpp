/*
 * Builds the band-of-periods controls (a caption, two period boxes and two check boxes) and
 * inserts them into an existing horizontal bar just before its last item, hidden at first. Leaving
 * a box after typing in it raises bandChosen, and so does every SetBand call; toggling either
 * check box raises marksChanged. Choice parses both boxes in the system locale's regional format
 * and yields nothing while either box is blank, so a half-typed band never reaches the caller.
 * Marks reports the two check boxes.
 */
#include "app/band_controls.h"

#include "app/parameter_controls.h"
#include "app/regional_text.h"
#include "front/regional_format_qt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {

QLineEdit* PeriodBox(const QString& name, const QString& hint)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setPlaceholderText(hint);
    box->setMaximumWidth(70);
    box->setToolTip(QStringLiteral("A period of the band, in the units of the period ruler; "
                                   "or drag along the period ruler"));
    return box;
}

QCheckBox* MarkBox(const QString& name, const QString& caption, const QString& tip)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    box->setToolTip(tip);
    return box;
}

} // namespace

TBandControls::TBandControls(QHBoxLayout* bar, QObject* parent)
    : QObject(parent), FCaption(new QLabel(QStringLiteral("Полоса периодов:"))),
      FLow(PeriodBox(QStringLiteral("edBandLow"), QStringLiteral("от"))),
      FHigh(PeriodBox(QStringLiteral("edBandHigh"), QStringLiteral("до"))),
      FReconstruction(MarkBox(QStringLiteral("cbReconstruction"), QStringLiteral("Реконструкция"),
                              QStringLiteral("The series as the band's rows hold it, over each band"))),
      FRidge(MarkBox(QStringLiteral("cbRidge"), QStringLiteral("Гребень"),
                     QStringLiteral("At each sample the band's row of largest amplitude")))
{
    // Before the stretch that ends the bar.
    int at = bar->count() - 1;
    // Incrementing `at` keeps the five widgets in this order, all before the item that was last;
    // e.g. a bar of 3 items gives at = 2, the widgets go to 2 to 6 and the old last item moves to
    // 7.
    for (QWidget* widget : std::initializer_list<QWidget*>{FCaption, FLow, FHigh, FReconstruction,
                                                           FRidge})
        bar->insertWidget(at++, widget);
    SetShown(false);
    for (QLineEdit* box : {FLow, FHigh})
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            // editingFinished also fires when focus merely leaves an unchanged box; the modified
            // flag filters those out, and clearing it keeps a second leave without typing silent.
            if (box->isModified()) {
                box->setModified(false);
                emit bandChosen();
            }
        });
    for (QCheckBox* box : {FReconstruction, FRidge})
        connect(box, &QCheckBox::toggled, this, &TBandControls::marksChanged);
}

void TBandControls::SetShown(bool shown)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{FCaption, FLow, FHigh, FReconstruction,
                                                           FRidge})
        widget->setVisible(shown);
}

std::optional<TBandChoice> TBandControls::Choice() const
{
    // Until both boxes are filled there is no band yet: the user is still typing.
    if (FLow->text().trimmed().isEmpty() || FHigh->text().trimmed().isEmpty())
        return std::nullopt;
    // The format is read from the system locale on each call; ReadWaveletNumber throws
    // EConvertError for a box without a number, and blank boxes never get that far because of the
    // check above.
    const RegionalFormat format = RegionalFormatFromLocale(QLocale::system());
    TBandChoice choice;
    choice.Low = ReadWaveletNumber(FLow->text(), format);
    choice.High = ReadWaveletNumber(FHigh->text(), format);
    return choice;
}

void TBandControls::SetBand(double low, double high)
{
    // setText clears the box's modified flag, so a later focus loss raises no second bandChosen;
    // the one signal comes from the emit below.
    FLow->setText(RegionalNumberText(low));
    FHigh->setText(RegionalNumberText(high));
    emit bandChosen();
}

TBandMarks TBandControls::Marks() const
{
    return {FReconstruction->isChecked(), FRidge->isChecked()};
}
