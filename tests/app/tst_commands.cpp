// Commands run on a worker thread: parameters read live from the controls, progress in the
// status bar, cancelling, refusing a second command, and how failures reach the user.

#include "tests/app/answering_dialogs.h"
#include "app/error_report.h"
#include "engine/errors.h"
#include "app/result_image.h"
#include "app/spin_edit.h"
#include "app/status_progress.h"
#include "tests/app/window_driver.h"
#include "tests/sanitized.h"

#include <QAction>
#include <QTabWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

const QString kSeries = QStringLiteral(TULVO_FIXTURES "/app/series.txt");

// An analysis that stands at its checkpoint until cancelled, for at most a few seconds; if it
// ever ends normally, its completion sets `completed`.
Tfm_main::TAnalysis WaitForCancel(bool& completed)
{
    // The loop's only contact with the runner is ProcessPendingMessages, so a cancel has to end
    // the analysis through that call; the returned completion is reached only if ten seconds pass
    // without one.
    return [&completed](TParameterSource&, TCommandProgress& progress, const TDataTable&) {
        // The deadline bounds the wait, so a test whose cancel never arrives still ends after 10 s
        // instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            progress.ProcessPendingMessages();
            // Yielding keeps the busy loop from holding a core while the GUI thread delivers the
            // key press or click that cancels.
            std::this_thread::yield();
        }
        // The flag is set only when the returned completion is invoked, so a false `completed`
        // after a run shows that the completion was dropped, not merely that the body stopped.
        return [&completed] { completed = true; };
    };
}

// A table of `rows` numbered samples and `series` series, written into `folder`.
QString WriteLongTable(const QTemporaryDir& folder, int rows, int series)
{
    // The name is fixed, so a second call with the same folder overwrites the first table.
    const QString path = folder.filePath(u"long.txt"_qs);
    QFile file(path);
    // On an open failure an empty path is returned and the caller's later open is what fails.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Header row: "N" followed by S0 … S(series-1), tab-separated.
    QByteArray text = "N";
    for (int k = 0; k < series; ++k)
        text += "\tS" + QByteArray::number(k);
    text += '\n';
    for (int i = 1; i <= rows; ++i) {
        text += QByteArray::number(i);
        for (int k = 0; k < series; ++k)
            text += '\t' + QByteArray::number((i * (k + 3)) % 97);
        text += '\n';
    }
    // The whole table is built in memory and written in one call.
    file.write(text);
    return path;
}

} // namespace

// One TAnsweringDialogs serves every test; init resets it, so boxes and answers never carry over
// from one test or data row to the next.
class TestCommands : public QObject {
    Q_OBJECT
    TAnsweringDialogs Dialogs;

    // A failing QVERIFY returns only from this helper, not from the calling test, which then goes
    // on with whatever was loaded.
    void LoadSeries(Tfm_main& window)
    {
        QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(kSeries); }));
        QVERIFY(window.Table().IsOpen());
    }

private slots:
    // QTest calls init before each test function and each data row, which clears recorded boxes
    // and callbacks such as WhileBoxShows.
    void init() { Dialogs = {}; }
    void fullStopRule_data();
    void fullStopRule();
    void oneDimensionalRunShowsItsPicture();
    void conversionFailureStopsTheCommand_data();
    void conversionFailureStopsTheCommand();
    void ruleBreachTurnsTheBoxRedAndRefusesTheRun();
    void twoDimensionalRunOpensItsTiff();
    void commandReadsTheControlsLive();
    void escapeCancelsSilently();
    void cancelEndsALongRunQuicklyAndKeepsTheOldResult_data();
    void cancelEndsALongRunQuicklyAndKeepsTheOldResult();
    void progressBarCountsTheRowsOfTheRun();
    void otherCommandsAreRefusedWhileOneRuns();
    void closingWaitsForTheCommandToStop();
};

void TestCommands::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << u"abc"_qs << u"abc."_qs;
    QTest::newRow("full stop") << u"abc."_qs << u"abc."_qs;
    // '!' sits below '.' in code order and is kept as an ending; '/' sits just above and gets the
    // stop, so these two rows pin the boundary.
    QTest::newRow("below the full stop") << u"abc!"_qs << u"abc!"_qs;
    QTest::newRow("slash, just above") << u"a/"_qs << u"a/."_qs;
    QTest::newRow("cyrillic") << u"Ошибка"_qs << u"Ошибка."_qs;
    // An empty message stays empty; no lone full stop is produced.
    QTest::newRow("empty") << QString() << QString();
}

void TestCommands::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // The round trip goes through UTF-8 std::string, so the Cyrillic row checks that a multibyte
    // last character still gets the stop.
    QCOMPARE(QString::fromStdString(WithFullStop(message.toStdString())), shown);
}

void TestCommands::oneDimensionalRunShowsItsPicture()
{
    Tfm_main window(Dialogs);
    LoadSeries(window);
    // K0 belongs to the hidden Morlet frame: it is never read.
    Control<QLineEdit>(window, "wvK0")->setText(u"abc"_qs);
    QVERIFY(RunToEnd(window, [&] { Control<QPushButton>(window, "btProcess")->click(); }));
    // No box appears, showing the invalid K0 text was never parsed.
    QVERIFY(Dialogs.Boxes.isEmpty());
    QVERIFY(!Control<TResultImage>(window, "iResult")->Picture().isNull());
    // The series is short for the default largest scale: the run says so, and goes on.
    QCOMPARE(window.StatusText(), u"O'k  Warning: 43 of 100 rows: wholly inside the cone of "
                                  "influence, shaped by the ends of the series"_qs);
    // A successful run switches the page to the result tab.
    QCOMPARE(Control<QTabWidget>(window, "page")->currentWidget()->objectName(), u"tsResult"_qs);
}

void TestCommands::conversionFailureStopsTheCommand_data()
{
    QTest::addColumn<int>("wavelet");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    // Index 0 is the wavelet whose frame holds Alpha and index 1 the one holding SIGMA; "1x"
    // checks that a valid prefix with a trailing character is refused as a whole.
    QTest::newRow("Alpha of letters") << 0 << u"wvAlpha"_qs << u"abc"_qs;
    QTest::newRow("empty Alpha") << 0 << u"wvAlpha"_qs << QString();
    QTest::newRow("Sigma with a tail") << 1 << u"wvSIGMA"_qs << u"1x"_qs;
}

void TestCommands::conversionFailureStopsTheCommand()
{
    QFETCH(int, wavelet);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    Tfm_main window(Dialogs);
    LoadSeries(window);
    Control<QComboBox>(window, "cbWavelet")->setCurrentIndex(wavelet);
    // findChild takes the object name as char*, hence the conversion.
    Control<QLineEdit>(window, edit.toLatin1().constData())->setText(text);
    bool barHidden = false;
    // The callback runs while the fake box is up, recording whether the progress bar was already
    // hidden at that moment.
    Dialogs.WhileBoxShows = [&] { barHidden = Control<QProgressBar>(window, "pbWork")->isHidden(); };

    // The toolbar action is triggered here instead of the button, covering the second way into the
    // same command.
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo1d")->trigger(); }));
    QCOMPARE(Dialogs.Boxes.size(), 1);
    QVERIFY(barHidden); // no busy bar animating behind the box
    QCOMPARE(Dialogs.Boxes[0].Title, u"1d Tulvo"_qs);
    QCOMPARE(Dialogs.Boxes[0].Button, QMessageBox::Ok);
    // The message quotes the raw text, so the empty row expects "''".
    QCOMPARE(Dialogs.Boxes[0].Text, u"'"_qs + text + u"' is not a valid floating point value."_qs);
    QVERIFY(Control<TResultImage>(window, "iResult")->Picture().isNull());
    // After the failure the command is enabled again and the loaded table is kept.
    QVERIFY(Control<QAction>(window, "tbTulvo1d")->isEnabled());
    QVERIFY(window.Table().IsOpen());
}

// A value the analyses cannot compute turns its box red at once, and a run is refused with
// the rule before it starts; the box of the hidden wavelet is never read.
void TestCommands::ruleBreachTurnsTheBoxRedAndRefusesTheRun()
{
    Tfm_main window(Dialogs);
    LoadSeries(window);
    auto* alpha = Control<QLineEdit>(window, "wvAlpha");
    alpha->setText(u"-1"_qs);
    // Validation happens on each text change, before any run is asked for.
    QCOMPARE(alpha->palette().color(QPalette::Base), QColor(Qt::red));
    QCOMPARE(alpha->toolTip(), u"Alpha must lie above 1 up to 1e50 in magnitude"_qs);
    Control<QLineEdit>(window, "wvK0")->setText(u"0"_qs);
    // Each refusal happens synchronously inside trigger, so no RunToEnd is needed and the runner
    // never starts.
    for (const char* command : {"tbTulvo1d", "tbTulvo2d"}) {
        Control<QAction>(window, command)->trigger();
        QVERIFY(!window.Runner().IsRunning());
    }
    QCOMPARE(Dialogs.Boxes.size(), 2);
    QCOMPARE(Dialogs.Boxes[1].Title, u"1d Tulvo"_qs);
    // The box text is the tooltip's rule with a full stop added, as WithFullStop does.
    QCOMPARE(Dialogs.Boxes[1].Text, u"Alpha must lie above 1 up to 1e50 in magnitude."_qs);
    QVERIFY(Control<TResultImage>(window, "iResult")->Picture().isNull());

    // -2 has magnitude 2, above 1, so it passes, while -1 had magnitude exactly 1 and was refused.
    alpha->setText(u"-2"_qs);
    QVERIFY(alpha->palette().color(QPalette::Base) != QColor(Qt::red));
    QVERIFY(alpha->toolTip().isEmpty());
    // With Morlet chosen K0 is read, and its "0" falls below the lower bound 1e-50.
    Control<QComboBox>(window, "cbWavelet")->setCurrentIndex(wkMorlet);
    Control<QAction>(window, "tbTulvo1d")->trigger();
    QCOMPARE(Dialogs.Boxes.size(), 3);
    QCOMPARE(Dialogs.Boxes[2].Text, u"K0 must lie between 1e-50 and 1e50."_qs);
    // Back on Gaussian, K0 is no longer read, so the run goes through and no third box is added.
    Control<QComboBox>(window, "cbWavelet")->setCurrentIndex(wkGaussian);
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo1d")->trigger(); }));
    QCOMPARE(Dialogs.Boxes.size(), 3);
}

void TestCommands::twoDimensionalRunOpensItsTiff()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"square.png"_qs);
    // A 12×8 grey gradient of (x·20 + y·7) mod 256; for example pixel (11, 7) is 269 mod 256 = 13.
    QImage square(12, 8, QImage::Format_Grayscale8);
    for (int y = 0; y < square.height(); ++y) {
        for (int x = 0; x < square.width(); ++x)
            square.scanLine(y)[x] = uchar((x * 20 + y * 7) % 256);
    }
    QVERIFY(square.save(path));
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(path); }));
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo2d")->trigger(); }));
    QVERIFY(Dialogs.Boxes.isEmpty());
    // The result is handed to the desktop through the fake dialogs, which record the path instead
    // of opening it.
    QCOMPARE(Dialogs.OpenedDocuments.size(), 1);
    QVERIFY(Dialogs.OpenedDocuments[0].endsWith(u"RESULT.TIFF"_qs));
    QVERIFY(QFileInfo::exists(Dialogs.OpenedDocuments[0]));
    // The folder of the results is shown whether or not the desktop opens the TIFF.
    QCOMPARE(window.StatusText(),
             u"O'k  "_qs + QDir::toNativeSeparators(QFileInfo(Dialogs.OpenedDocuments[0]).absolutePath()));
}

void TestCommands::commandReadsTheControlsLive()
{
    Tfm_main window(Dialogs);
    // Atomic because the test thread sets it while the analysis on the worker reads it.
    std::atomic<bool> changed{false};
    int before = 0;
    int after = 0;
    QSignalSpy status(&window.Runner(), &TCommandRunner::statusText);
    QSignalSpy finished(&window.Runner(), &TCommandRunner::finished);
    window.StartAnalysis([&](TParameterSource& parameters, TCommandProgress& progress,
                             const TDataTable&) {
        before = parameters.Steps();
        progress.SetStatusText("read once");
        // The analysis keeps serving messages while it waits, so the GUI thread can change the
        // spin edit in the meantime.
        while (!changed)
            progress.ProcessPendingMessages();
        after = parameters.Steps();
        return TCommandRunner::TCompletion();
    });
    // Waiting for the status signal guarantees the first read has happened before the value
    // changes.
    QVERIFY(status.wait());
    QCOMPARE(window.StatusText(), u"read once"_qs);
    Control<TSpinEdit>(window, "teNumSteps")->setValue(200);
    // Set only after setValue, so the second read must see 200 if the controls are read live.
    changed = true;
    QVERIFY(finished.wait());
    // 100 is the default step count, 200 the value set during the run.
    QCOMPARE(before, 100);
    QCOMPARE(after, 200);
}

void TestCommands::escapeCancelsSilently()
{
    Tfm_main window(Dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    bool completed = false;
    QVERIFY(RunToEnd(window, [&] {
        window.StartAnalysis(WaitForCancel(completed));
        // Escape is sent right after the start, while the analysis waits at its checkpoint.
        QTest::keyClick(&window, Qt::Key_Escape);
    }));
    QVERIFY(Dialogs.Boxes.isEmpty());
    QVERIFY(!completed);
    QCOMPARE(window.StatusText(), u"Cancelled"_qs);

    // The status bar's button does the same.
    QVERIFY(RunToEnd(window, [&] {
        window.StartAnalysis(WaitForCancel(completed));
        // The cancel button is found as the status bar's only QToolButton; it is visible only
        // while a command runs, as the last check shows.
        auto* button = window.statusBar()->findChild<QToolButton*>();
        QVERIFY(button && button->isVisible());
        button->click();
    }));
    QVERIFY(!completed);
    QVERIFY(!window.statusBar()->findChild<QToolButton*>()->isVisible());
}

void TestCommands::cancelEndsALongRunQuicklyAndKeepsTheOldResult_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("series");
    // 4000 rows × 30 series gives many transforms, so the cancel falls between series; 100000 rows
    // × 1 series gives one long transform that must notice the cancel from inside.
    QTest::newRow("between series") << 4000 << 30;
    QTest::newRow("inside a series") << 100000 << 1;
}

// The run is stopped 50 ms into its first transform; it must end within 0.2 s of that (more
// with the sanitizers' checks).
void TestCommands::cancelEndsALongRunQuicklyAndKeepsTheOldResult()
{
    QFETCH(int, rows);
    QFETCH(int, series);
    QTemporaryDir folder;
    const QString path = WriteLongTable(folder, rows, series);
    Tfm_main window(Dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(path); }));
    // A one-colour 8×8 picture that the run could not produce, compared whole after the cancel.
    QImage old(8, 8, QImage::Format_Indexed8);
    old.setColorTable({qRgb(1, 2, 3)});
    old.fill(0);
    window.ShowResult(old);
    Control<TSpinEdit>(window, "teNumSteps")->setValue(300);

    QSignalSpy status(&window.Runner(), &TCommandRunner::statusText);
    // Both spies are attached before the command starts, so no early emission is missed.
    QSignalSpy finished(&window.Runner(), &TCommandRunner::finished);
    window.DoTulvo1D();
    // 20 s allows for a slow start before the first status text.
    QVERIFY(status.wait(20000)); // "Current dataset : 0": the first transform starts
    QTest::qWait(50);
    // If the run had already finished, the latency below would measure nothing.
    QVERIFY(window.Runner().IsRunning());
    QElapsedTimer sinceCancel;
    // The timer starts before the key press, so the latency includes delivering the Escape.
    sinceCancel.start();
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(finished.wait(60000));
    const qint64 latency = sinceCancel.elapsed();

    QVERIFY(Dialogs.Boxes.isEmpty());
    QCOMPARE(window.StatusText(), u"Cancelled"_qs);
    QCOMPARE(Control<TResultImage>(window, "iResult")->Picture(), old);
    // kSlowdown scales the 200 ms budget for builds with sanitizer checks.
    QVERIFY2(latency <= 200 * kSlowdown, qPrintable(QString::number(latency) + u" ms"_qs));
}

void TestCommands::progressBarCountsTheRowsOfTheRun()
{
    Tfm_main window(Dialogs);
    auto* bar = Control<QProgressBar>(window, "pbWork");
    // halfShown keeps the analysis alive until the bar has been checked, so it cannot be hidden
    // before the check.
    std::atomic<bool> halfShown{false};
    QSignalSpy progress(&window.Runner(), &TCommandRunner::workProgress);
    QSignalSpy finished(&window.Runner(), &TCommandRunner::finished);
    window.StartAnalysis([&](TParameterSource&, TCommandProgress& run, const TDataTable&) {
        // Two threads share the rows, as a transform's pool does.
        std::thread other([&run] {
            // 250 units here plus 250 on this thread make 500 of 1000, the bar value expected
            // below.
            for (int row = 0; row < 250; ++row)
                run.WorkDone(1, 1000);
        });
        for (int row = 0; row < 250; ++row)
            run.WorkDone(1, 1000);
        other.join();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        run.WorkDone(0, 1000); // past the posting interval: the count so far is posted
        // Waiting through CheckCancelled keeps the run cancellable while it stays alive.
        while (!halfShown)
            run.CheckCancelled();
        return TCommandRunner::TCompletion();
    });
    // QTRY_COMPARE polls, since the count reaches the bar only through a queued post.
    QTRY_COMPARE(bar->value(), 500);
    // The window is never shown in this test, so visibility is checked only if it is.
    QVERIFY(bar->isVisible() || !window.isVisible());
    // At most 3 posts for 501 WorkDone calls shows the count is posted at intervals rather than
    // per row.
    QVERIFY(progress.size() <= 3); // not one post per row
    halfShown = true;
    QVERIFY(finished.wait());
    // Once the command finishes the bar is hidden again.
    QVERIFY(bar->isHidden());
}

void TestCommands::otherCommandsAreRefusedWhileOneRuns()
{
    Tfm_main window(Dialogs);
    bool completed = false;
    QVERIFY(RunToEnd(window, [&] {
        window.StartAnalysis(WaitForCancel(completed));
        // While a command runs, reading, saving and processing are disabled.
        QVERIFY(!Control<QAction>(window, "tbReadData")->isEnabled());
        QVERIFY(!Control<QAction>(window, "tbSaveImage")->isEnabled());
        QVERIFY(!Control<QPushButton>(window, "btProcess")->isEnabled());
        // The read command is refused before any dialog is shown, so no open request is recorded.
        window.DoReadData();
        QVERIFY(Dialogs.OpenRequests.isEmpty());
        // A second analysis is refused with false while the first keeps running.
        QVERIFY(!window.StartAnalysis(WaitForCancel(completed)));
        // The cancel lets RunToEnd return instead of waiting the 10 s out.
        window.CancelCommand();
    }));
    QVERIFY(Control<QAction>(window, "tbReadData")->isEnabled());
}

void TestCommands::closingWaitsForTheCommandToStop()
{
    Tfm_main window(Dialogs);
    window.show();
    QSignalSpy finished(&window.Runner(), &TCommandRunner::finished);
    bool completed = false;
    window.StartAnalysis(WaitForCancel(completed));
    window.close();
    // The close is deferred while a command runs: the window stays up until the command has
    // finished.
    QVERIFY(window.isVisible());
    QVERIFY(finished.wait());
    QVERIFY(!window.isVisible());
    QVERIFY(Dialogs.Boxes.isEmpty());
    // finished.wait gives up after 5 s by default, less than the 10 s deadline, so a true wait
    // here plus no completion shows the close cancelled the analysis.
    QVERIFY(!completed);
}

TULVO_WINDOW_TEST_MAIN(TestCommands)
#include "tst_commands.moc"
