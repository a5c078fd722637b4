// Save «с осями и подписями»: the picture with what the view draws around and on it, the same
// pixels the batch tool writes with --axes (and --coi when the cone is shown, --band and
// --ridge when a band is chosen and its ridge shown).

#include "tests/app/answering_dialogs.h"
#include "app/result_image.h"
#include "tests/app/window_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cmath>

namespace {

const QString kPngWithAxes = QStringLiteral("PNG image с осями и подписями (*.png)");

// Whole numbers only, so that the window and the batch tool read it alike anywhere.
QString WriteSeries(const QDir& dir)
{
    const QString path = dir.filePath(u"series.txt"_qs);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("N\tA\tB\n");
    for (int j = 1; j <= 300; ++j)
        file.write(QStringLiteral("%1\t%2\t%3\n")
                       .arg(j)
                       .arg(std::lround(1000 * std::sin(j * 0.2)))
                       .arg((j * 37) % 101)
                       .toLatin1());
    return path;
}

QImage BatchPicture(const QString& input, const QString& output, const QStringList& options)
{
    const int status = QProcess::execute(QStringLiteral(TULVO_CLI),
                                         QStringList{u"1d"_qs, input, u"-o"_qs, output,
                                                     u"--steps"_qs, u"40"_qs, u"--quiet"_qs} +
                                             options);
    if (status != 0)
        qWarning("the batch tool ended with %d", status);
    return QImage(output).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestSaveWithAxes : public QObject {
    Q_OBJECT
    TAnsweringDialogs Dialogs;

private slots:
    void init() { Dialogs = {}; }
    void savedPictureIsTheBatchToolsWithTheSameOptions();
    void theBarePictureStaysTheDefaultAndTheDialogFollowsTheLastSave();
};

void TestSaveWithAxes::savedPictureIsTheBatchToolsWithTheSameOptions()
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString input = WriteSeries(dir);
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(input); }));
    Control<QSpinBox>(window, "teNumSteps")->setValue(40);
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo1d")->trigger(); }));
    // The cone shown; then not; then a band with its ridge, whose strip goes under the label
    // ruler and whose ridge over the bands.
    struct TCase {
        const char* Name;
        bool Cone;
        bool Band;
        QStringList Batch;
    };
    const QString ridge = dir.filePath(u"ridge.csv"_qs);
    const TCase cases[] = {
        {"with the cone", true, false, {u"--axes"_qs, u"--coi"_qs}},
        {"without the cone", false, false, {u"--axes"_qs}},
        {"with a band", false, true,
         {u"--axes"_qs, u"--band"_qs, u"20:60"_qs, u"--ridge"_qs, ridge}},
    };
    for (const TCase& c : cases) {
        Control<QCheckBox>(window, "cbCone")->setChecked(c.Cone);
        if (c.Band) {
            Control<QLineEdit>(window, "edBandLow")->setText(u"20"_qs);
            auto* high = Control<QLineEdit>(window, "edBandHigh");
            high->setText(u"60"_qs);
            high->setModified(true);
            QVERIFY(RunToEnd(window, [&] { emit high->editingFinished(); }));
            Control<QCheckBox>(window, "cbRidge")->setChecked(true);
        }
        Dialogs.SaveAnswer = dir.filePath(QString::fromLatin1(c.Name) + u".png"_qs);
        Dialogs.SaveFilterAnswer = kPngWithAxes;
        QVERIFY(RunToEnd(window, [&] { window.tbSaveImageClick(); }));
        QVERIFY(Dialogs.Boxes.isEmpty());
        QVERIFY(Dialogs.SaveRequests.last().Filters.contains(kPngWithAxes));
        const QImage saved = QImage(Dialogs.SaveAnswer).convertToFormat(QImage::Format_RGB32);
        const QImage batch = BatchPicture(input, dir.filePath(u"batch.png"_qs), c.Batch);
        QVERIFY(!saved.isNull());
        QCOMPARE(saved.size(), batch.size());
        QVERIFY2(saved == batch, c.Name);
    }
    // The band's strip made the picture taller than the rulers alone.
    QVERIFY(QImage(Dialogs.SaveAnswer).height() >
            QImage(dir.filePath(u"without the cone.png"_qs)).height());
    // Full colour, which a GIF cannot hold: refused, as the batch tool refuses --axes to a GIF.
    Dialogs.SaveAnswer = dir.filePath(u"window.gif"_qs);
    window.tbSaveImageClick();
    QVERIFY(!window.Runner().IsRunning());
    QCOMPARE(Dialogs.Boxes.size(), 1);
    QVERIFY2(Dialogs.Boxes[0].Text.contains(u"GIF cannot hold"_qs), qPrintable(Dialogs.Boxes[0].Text));
    QVERIFY(!QFile::exists(Dialogs.SaveAnswer));
}

void TestSaveWithAxes::theBarePictureStaysTheDefaultAndTheDialogFollowsTheLastSave()
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString input = WriteSeries(dir);
    QVERIFY(dir.mkdir(u"pictures"_qs));
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(input); }));
    Control<QSpinBox>(window, "teNumSteps")->setValue(40);
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo1d")->trigger(); }));
    const QImage shown = Control<TResultImage>(window, "iResult")->Picture();

    Dialogs.SaveAnswer = dir.filePath(u"pictures/bare.png"_qs);
    QVERIFY(RunToEnd(window, [&] { window.tbSaveImageClick(); }));
    const TFileDialogSpec first = Dialogs.SaveRequests.last();
    QCOMPARE(first.SelectedFilter, u"Gif image (*.gif)"_qs);
    QCOMPARE(first.InitialFile, dir.filePath(u"series.GIF"_qs)); // beside the data file
    QCOMPARE(QImage(Dialogs.SaveAnswer).convertToFormat(QImage::Format_RGB32),
             shown.convertToFormat(QImage::Format_RGB32)); // the bare picture

    Dialogs.SaveAnswer.clear(); // cancelled: only the proposal is looked at
    window.tbSaveImageClick();
    QCOMPARE(Dialogs.SaveRequests.last().InitialFile, dir.filePath(u"pictures/series.GIF"_qs));
}

TULVO_WINDOW_TEST_MAIN(TestSaveWithAxes)
#include "tst_save_with_axes.moc"
