// The coherence command in the window: the lists of the loaded series, the refusal of the
// Gaussian difference, the two bands with their rulers, and the readout of each band.

#include "tests/app/answering_dialogs.h"
#include "app/result_image.h"
#include "app/result_rulers.h"
#include "tests/app/window_driver.h"

#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr int kSamples = 300;
constexpr int kSteps = 30;

// Three series: X, X delayed by 5 samples, and noise-like values.
QString WriteSeries(const QTemporaryDir& folder)
{
    QString text = u"N\tX\tLate\tOther\n"_qs;
    for (int j = 0; j < kSamples; ++j) {
        const auto x = [](int t) { return std::lround(1000 * std::sin(t * 0.2)); };
        text += QStringLiteral("%1\t%2\t%3\t%4\n").arg(j).arg(x(j)).arg(x(j - 5)).arg(j * 37 % 101);
    }
    return WriteFixture(folder.path(), u"pair.txt"_qs, text);
}

} // namespace

class TestCoherence : public QObject {
    Q_OBJECT
    TAnsweringDialogs Dialogs;

private slots:
    void init() { Dialogs = {}; }
    void pairFromTheListsGivesTwoBandsWithReadouts();
};

void TestCoherence::pairFromTheListsGivesTwoBandsWithReadouts()
{
    QTemporaryDir folder;
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(WriteSeries(folder)); }));
    auto* x = Control<QComboBox>(window, "cbSeriesX");
    auto* y = Control<QComboBox>(window, "cbSeriesY");
    QCOMPARE(x->count(), 3);
    QCOMPARE(x->currentText(), u"X"_qs);
    QCOMPARE(y->currentText(), u"Late"_qs);
    Control<QSpinBox>(window, "teNumSteps")->setValue(kSteps);
    auto* coherence = Control<QAction>(window, "tbCoherence");

    // The window starts with the Gaussian difference: refused, with the reason, and nothing shown.
    QVERIFY(RunToEnd(window, [&] { coherence->trigger(); }));
    QCOMPARE(Dialogs.Boxes.size(), 1);
    QVERIFY(Dialogs.Boxes[0].Text.contains(u"Morlet"_qs));
    auto* image = Control<TResultImage>(window, "iResult");
    QVERIFY(image->Picture().isNull());

    Control<QComboBox>(window, "cbWavelet")->setCurrentIndex(wkMorlet);
    // Esc stops it among the Monte Carlo pairs (the only work it counts), and shows nothing.
    const QMetaObject::Connection stop = connect(
        &window.Runner(), &TCommandRunner::workProgress, &window, [&] { window.CancelCommand(); });
    QVERIFY(RunToEnd(window, [&] { coherence->trigger(); }));
    disconnect(stop);
    QVERIFY(image->Picture().isNull());
    QCOMPARE(window.StatusText(), u"Cancelled"_qs);
    QCOMPARE(Dialogs.Boxes.size(), 1);

    QVERIFY(RunToEnd(window, [&] { coherence->trigger(); }));
    QCOMPARE(Dialogs.Boxes.size(), 1);
    const TResultAxes& axes = window.Rulers()->Axes();
    QCOMPARE(axes.Series(), 2);
    QCOMPARE(axes.BandLegends.size(), std::size_t{2});
    QCOMPARE(image->Picture().width(), kSamples + 30);
    QVERIFY(window.StatusText().startsWith(u"O'k"_qs));

    // Over the cross power its value and threshold; over the coherence R², its level and the
    // phase: Late is X delayed by 5 samples, so at the row of the sine's period X leads by 5.
    int row = 0;
    const double period = 2 * std::acos(-1.0) / 0.2;
    for (int j = 0; j < kSteps; ++j)
        if (std::fabs(std::log(axes.Rows[j].PeriodSamples / period)) <
            std::fabs(std::log(axes.Rows[row].PeriodSamples / period)))
            row = j;
    const int sample = kSamples / 2;
    emit image->pointerMoved(QPoint(25 + sample, 10 + row));
    QVERIFY(window.StatusText().contains(u"взаимная мощность"_qs));
    QVERIFY(window.StatusText().contains(u"порог"_qs));
    emit image->pointerMoved(QPoint(25 + sample, 10 + kSteps + 1 + row));
    const QStringList parts = window.StatusText().split(u"  |  "_qs);
    QVERIFY2(parts.size() == 7, qPrintable(window.StatusText()));
    QVERIFY(parts[4].startsWith(u"R² "_qs));
    QVERIFY(parts[5].startsWith(u"уровень "_qs));
    QVERIFY(parts[6].startsWith(u"фаза "_qs));
    const QString lag = parts[6].section(u"сдвиг "_qs, 1).section(u' ', 0, 0);
    QVERIFY2(std::fabs(lag.toDouble() - 5) < 0.6, qPrintable(parts[6]));

    // A 1-D run afterwards reads as 1-D again.
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo1d")->trigger(); }));
    QCOMPARE(window.Rulers()->Axes().Series(), 3);
    QVERIFY(window.Rulers()->Axes().BandLegends.empty());
}

TULVO_WINDOW_TEST_MAIN(TestCoherence)
#include "tst_coherence.moc"
