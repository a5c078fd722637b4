// The band of periods over a 1-D result in the window: chosen by its boxes or by a drag along
// the period ruler, analysed for every series, drawn over the bands when asked, refused with
// the grid's period range when the grid cannot give it.

#include "tests/app/answering_dialogs.h"
#include "app/result_image.h"
#include "app/result_rulers.h"
#include "tests/app/window_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr int kSamples = 400;
constexpr int kSteps = 40;

// Labels 0, 0.5, 1, ...; A: a sine over 40 samples (20 label units), B: over 8.
QString WriteSeries(const QTemporaryDir& folder)
{
    constexpr double kTwoPi = 6.283185307179586;
    QString text = u"T\tA\tB\n"_qs;
    for (int j = 0; j < kSamples; ++j)
        text += QStringLiteral("%1\t%2\t%3\n")
                    .arg(QString::number(0.5 * j).replace(u'.', u','))
                    .arg(std::lround(1000 * std::sin(j * kTwoPi / 40)))
                    .arg(std::lround(500 * std::sin(j * kTwoPi / 8)));
    return WriteFixture(folder.path(), u"series.txt"_qs, text);
}

// Types a period into a band box and leaves it, as the user does.
void Type(Tfm_main& window, const char* box, const QString& text)
{
    auto* edit = Control<QLineEdit>(window, box);
    edit->setText(text);
    edit->setModified(true);
    emit edit->editingFinished();
}

// Waits for the command started by the last step, if one was.
bool Settle(Tfm_main& window)
{
    QSignalSpy finished(&window.Runner(), &TCommandRunner::finished);
    QCoreApplication::processEvents(); // a queued start
    return !window.Runner().IsRunning() || finished.wait(60000);
}

} // namespace

class TestBandView : public QObject {
    Q_OBJECT
    TAnsweringDialogs Dialogs;

private slots:
    void init() { Dialogs = {}; }
    void boxesAndRulerDragChooseTheBandOfEverySeries();
    void bandTheGridCannotGiveIsRefusedWithItsRange();
};

void TestBandView::boxesAndRulerDragChooseTheBandOfEverySeries()
{
    QTemporaryDir folder;
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(WriteSeries(folder)); }));
    Control<QComboBox>(window, "cbWavelet")->setCurrentIndex(1); // Morlet
    Control<QSpinBox>(window, "teNumSteps")->setValue(kSteps);
    Control<QSpinBox>(window, "teWaveMaxScale")->setValue(60);
    // Chosen before the run: the run shows it when it ends.
    Type(window, "edBandLow", u"10"_qs);
    Type(window, "edBandHigh", u"40"_qs);
    QVERIFY(window.Rulers()->Band().Empty());
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo1d")->trigger(); }));
    QVERIFY(Settle(window));
    QVERIFY(Dialogs.Boxes.isEmpty());
    // The run's closing words stay, the grid's reconstruction level follows them, once.
    const QString status = window.StatusText();
    QVERIFY2(status.startsWith(u"O'k"_qs) && status.count(u"(reconstruction level "_qs) == 1,
             qPrintable(status));
    const TBandShown& band = window.Rulers()->Band();
    QCOMPARE(static_cast<int>(band.Series.size()), 2);
    const TResultAxes& axes = window.Rulers()->Axes();
    for (const std::size_t row : band.Rows) {
        const double period = axes.Rows[row].PeriodLabel;
        QVERIFY(period >= 10 && period <= 40);
    }
    // A's sine (20 label units, amplitude 1000) is in the band, B's (4 units) is not.
    const TBandResult& a = band.Series[0];
    const TBandResult& b = band.Series[1];
    QCOMPARE(static_cast<int>(a.Ridge.size()), kSamples);
    QVERIFY(std::fabs(a.Ridge[kSamples / 2].Amplitude - 1000) < 50);
    QVERIFY(std::fabs(a.Reconstruction[kSamples / 2] -
                      1000 * std::sin(kSamples / 2 * 6.283185307179586 / 40)) < 50);
    QVERIFY(a.BandVariance[kSamples / 2] > 100 * b.BandVariance[kSamples / 2]);

    // The readout names what the band holds under the pointer: A's ridge at its sine.
    auto* image = Control<TResultImage>(window, "iResult");
    const int row = static_cast<int>(band.Rows[band.Rows.size() / 2]);
    emit image->pointerMoved(QPoint(SampleColumnInPicture(kSamples / 2),
                                    BandRowInPicture(kSteps, 0, row)));
    const QStringList parts = window.StatusText().split(u"  |  "_qs);
    QCOMPARE(parts.size(), 9);
    QVERIFY2(parts[6].startsWith(u"σ² полосы "_qs), qPrintable(parts[6]));
    QVERIFY(parts[7].startsWith(u"реконстр. "_qs));
    const TRidgePoint& point = a.Ridge[kSamples / 2];
    QVERIFY2(parts[8].startsWith(u"гребень "_qs +
                                 QString::number(axes.Rows[point.Row].PeriodLabel, 'g', 3) +
                                 u" ед. метки, ампл. "_qs),
             qPrintable(parts[8]));

    // The marks over the bands come and go with their check boxes.
    const QImage plain = image->grab().toImage();
    Control<QCheckBox>(window, "cbRidge")->setChecked(true);
    const QImage ridge = image->grab().toImage();
    QVERIFY(ridge != plain);
    Control<QCheckBox>(window, "cbReconstruction")->setChecked(true);
    QVERIFY(image->grab().toImage() != ridge);
    Control<QCheckBox>(window, "cbRidge")->setChecked(false);
    Control<QCheckBox>(window, "cbReconstruction")->setChecked(false);
    QCOMPARE(image->grab().toImage(), plain);

    // A drag along the period ruler of B's band, from row 30 up to row 12.
    const QRectF target = image->PictureRect().translated(image->pos());
    const TBandPlace place = BandPlaceOf(axes, 1, target, image->Picture().size());
    const auto at = [&](int row) {
        return QPoint(static_cast<int>(target.left()) - 60, static_cast<int>(place.RowY(row)));
    };
    QTest::mousePress(window.Rulers(), Qt::LeftButton, {}, at(30));
    QTest::mouseMove(window.Rulers(), at(12));
    QTest::mouseRelease(window.Rulers(), Qt::LeftButton, {}, at(12));
    QVERIFY(Settle(window));
    const auto boxValue = [&](const char* name) {
        return Control<QLineEdit>(window, name)->text().replace(u',', u'.').toDouble();
    };
    const double low = boxValue("edBandLow"), high = boxValue("edBandHigh");
    QVERIFY(low <= axes.Rows[30].PeriodLabel && low > 0.99 * axes.Rows[30].PeriodLabel);
    QVERIFY(high >= axes.Rows[12].PeriodLabel && high < 1.01 * axes.Rows[12].PeriodLabel);
    QCOMPARE(window.Rulers()->Band().Rows.front(), std::size_t{12});
    QCOMPARE(window.Rulers()->Band().Rows.back(), std::size_t{30});
    QCOMPARE(window.StatusText().count(u"(reconstruction level "_qs), 1);
}

void TestBandView::bandTheGridCannotGiveIsRefusedWithItsRange()
{
    QTemporaryDir folder;
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(WriteSeries(folder)); }));
    Control<QSpinBox>(window, "teNumSteps")->setValue(kSteps);
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo1d")->trigger(); }));
    Type(window, "edBandLow", u"2000"_qs);
    Type(window, "edBandHigh", u"3000"_qs);
    QVERIFY(Settle(window));
    QCOMPARE(Dialogs.Boxes.size(), 1);
    QVERIFY2(Dialogs.Boxes[0].Text.contains(u"lies outside the grid; the grid's periods run from"_qs),
             qPrintable(Dialogs.Boxes[0].Text));
    QVERIFY(window.Rulers()->Band().Empty());
    Type(window, "edBandHigh", u"abc"_qs);
    QCOMPARE(Dialogs.Boxes.size(), 2);
    QVERIFY(Dialogs.Boxes[1].Text.startsWith(u"'abc' is not a valid floating point value"_qs));
}

TULVO_WINDOW_TEST_MAIN(TestBandView)
#include "tst_band_view.moc"
