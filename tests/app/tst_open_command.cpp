// The open command with real files: text tables with and without a header, a failing line,
// an image; what the grid, the status bar and the result view show afterwards.
// Runs under Russian regional settings: comma decimals, day.month.year dates.

#include "tests/app/answering_dialogs.h"
#include "data/data_table.h"
#include "app/result_image.h"
#include "tests/app/window_driver.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTableView>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

QString Fixture(const char* name)
{
    // Fixture files live in the app subfolder of the fixtures directory.
    return QStringLiteral(TULVO_FIXTURES "/app/") + QString::fromLatin1(name);
}

// The grid as text: the title row first, then one line per row, cells joined by "|".
QStringList GridText(Tfm_main& window)
{
    // Reading through the model compares text as the grid displays it, regional formatting
    // included.
    const QAbstractItemModel* model = Control<QTableView>(window, "DBGrid1")->model();
    QStringList lines;
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    lines << titles.join(u'|');
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->data(model->index(r, c)).toString();
        lines << cells.join(u'|');
    }
    return lines;
}

void WriteLines(const QString& path, const QByteArray& header, int dataLines)
{
    QFile file(path);
    // A failing QVERIFY returns only from this helper, leaving the file short or empty.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(header);
    for (int i = 1; i <= dataLines; ++i)
        file.write(QByteArray::number(i) + '\t' + QByteArray::number(i % 7) + '\n');
}

} // namespace

class TestOpenCommand : public QObject {
    Q_OBJECT
    TAnsweringDialogs Dialogs;

    void Open(Tfm_main& window, const QString& fileName)
    {
        // OpenAnswer is the file name the fake dialog returns when the read command asks.
        Dialogs.OpenAnswer = fileName;
        QVERIFY(RunToEnd(window, [&] { window.DoReadData(); }));
    }

private slots:
    void init() { Dialogs = {}; }
    void asksWithTheOpenDialog();
    void textWithHeaderIsSortedAndShownRegionally();
    void textWithoutHeaderNamesItsColumns();
    void failedOpenKeepsTableResultAndReadout();
    void numberFormatFromTheDataOrAsChosen();
    void imageBecomesGreyTableAndPicture();
    void statusShowsTheLineCountsWhileLoading();
    void escapeStopsALoadAndKeepsTheTable();
    void fifoIsRefusedAtOnce();
    void droppedFileIsOpened();
    void statusBarNamesTheFileAndWarnsAboutTheData();
};

void TestOpenCommand::asksWithTheOpenDialog()
{
    Tfm_main window(Dialogs);
    // With no answer set the dialog counts as cancelled.
    window.DoReadData(); // cancelled: nothing changes
    QVERIFY(!window.Runner().IsRunning());
    QCOMPARE(Dialogs.OpenRequests.size(), 1);
    const TFileDialogSpec& first = Dialogs.OpenRequests[0];
    QCOMPARE(first.Title, u"Open data file (text or image)"_qs);
    QCOMPARE(first.Filters,
             (QStringList{u"Все поддерживаемые (*.txt *.csv *.tsv *.dat *.bmp *.gif *.jpg *.jpeg "
                          "*.png *.tif *.tiff)"_qs,
                          u"Text files (*.txt *.csv *.tsv *.dat)"_qs,
                          u"Image files (*.bmp *.gif *.jpg *.jpeg *.png *.tif *.tiff)"_qs,
                          u"All files (*)"_qs}));
    QCOMPARE(first.DefaultSuffix, u"TXT"_qs);
    QCOMPARE(first.ChoiceCaption, u"Формат чисел:"_qs);
    QCOMPARE(first.ChoiceItems, (QStringList{u"как в системе"_qs, u"точка"_qs, u"запятая"_qs}));
    // Index 0 is "как в системе", the system's own number format.
    QCOMPARE(first.ChoiceIndex, 0);
    // No name is proposed: one that is not there would grey out the dialog's Open button.
    QVERIFY(first.InitialFile.isEmpty());
    QVERIFY(first.Directory.isEmpty());

    Open(window, Fixture("header.txt"));
    Dialogs.OpenAnswer.clear();
    window.DoReadData();
    QVERIFY(Dialogs.OpenRequests.last().InitialFile.isEmpty());
    // After a successful open the next dialog starts in that file's folder, still without a
    // proposed name.
    QCOMPARE(Dialogs.OpenRequests.last().Directory, QFileInfo(Fixture("header.txt")).absolutePath());
    QVERIFY(window.Table().IsOpen());
}

void TestOpenCommand::textWithHeaderIsSortedAndShownRegionally()
{
    Tfm_main window(Dialogs);
    // A picture shown before the open, which a text table must clear.
    window.ShowResult(QImage(4, 4, QImage::Format_RGB32));
    Open(window, Fixture("header.txt"));
    QVERIFY(Dialogs.Boxes.isEmpty());
    // Rows are sorted by DATE, dates shown day.month.year, decimals with a comma; the missing cell
    // is shown empty.
    QCOMPARE(GridText(window), (QStringList{
                                   u"DATE|A|B"_qs,
                                   u"01.01.2020|2|0,3"_qs,
                                   u"02.01.2020|-0,25|1000"_qs,
                                   u"03.01.2020|1,5|"_qs,
                               }));
    auto* grid = Control<QTableView>(window, "DBGrid1");
    // The vertical header numbers rows from 1, so row index 2 shows 3.
    QCOMPARE(grid->model()->headerData(2, Qt::Vertical).toInt(), 3);
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable));
    // The grid's tooltip holds the absolute path of the loaded file.
    QCOMPARE(grid->toolTip(), QFileInfo(Fixture("header.txt")).absoluteFilePath());
    // The count includes the header line: 3 data rows plus the header give 4.
    QCOMPARE(window.StatusText(), u"4"_qs);
    QVERIFY(Control<TResultImage>(window, "iResult")->Picture().isNull());
}

void TestOpenCommand::textWithoutHeaderNamesItsColumns()
{
    Tfm_main window(Dialogs);
    Open(window, Fixture("no_header.txt"));
    QCOMPARE(GridText(window),
             (QStringList{u"V0000|V0001"_qs, u"1|10"_qs, u"2|20,5"_qs, u"3|30"_qs}));
    QCOMPARE(window.StatusText(), u"3"_qs);
}

// The table, its grid, the result and its readout stay as they were; the status bar names
// the file that failed, and the 1-D command still runs on the table that stayed.
void TestOpenCommand::failedOpenKeepsTableResultAndReadout()
{
    Tfm_main window(Dialogs);
    Open(window, Fixture("series.txt"));
    QVERIFY(RunToEnd(window, [&] { window.DoTulvo1D(); }));
    const QStringList grid = GridText(window);
    auto* image = Control<TResultImage>(window, "iResult");
    const QImage picture = image->Picture();
    QVERIFY(!picture.isNull());
    // A point inside the picture, used to take the readout before and after the failed open.
    const QPoint inBand(40, 30);
    // The pointer signals are emitted directly, standing for the mouse entering and leaving.
    emit image->pointerMoved(inBand);
    const QString readout = window.StatusText();
    QVERIFY(readout.contains(u"масштаб"_qs));
    emit image->pointerLeft();

    Open(window, Fixture("bad_line.txt"));
    QCOMPARE(Dialogs.Boxes.size(), 1);
    QCOMPARE(Dialogs.Boxes[0].Title, u"Error"_qs);
    QCOMPARE(Dialogs.Boxes[0].Button, QMessageBox::Cancel);
    QCOMPARE(Dialogs.Boxes[0].Text, u"Ошибка в строке :3 (column \"B\": \"x\" is not a number "
                                    "with the decimal separator ',')(Exception)"_qs);
    // The count of lines read before the failure, 3, comes first, then the name of the file that
    // failed.
    QCOMPARE(window.StatusText(), u"3  Not opened: bad_line.txt"_qs);
    QVERIFY(window.Table().IsOpen());
    QCOMPARE(GridText(window), grid);
    QCOMPARE(window.LoadedFileName(), u"series.txt"_qs);
    QCOMPARE(image->Picture(), picture);
    emit image->pointerMoved(inBand);
    QCOMPARE(window.StatusText(), readout);
    emit image->pointerLeft();
    QVERIFY(RunToEnd(window, [&] { window.DoTulvo1D(); }));
    // The run on the kept table gives the same picture as before.
    QCOMPARE(image->Picture(), picture);
}

void TestOpenCommand::imageBecomesGreyTableAndPicture()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"photo.PNG"_qs);
    QImage grey(3, 2, QImage::Format_Grayscale8);
    const uchar levels[2][3] = {{0, 128, 255}, {10, 20, 30}};
    for (int y = 0; y < 2; ++y)
        std::copy(levels[y], levels[y] + 3, grey.scanLine(y));
    QVERIFY(grey.save(path, "PNG"));

    Tfm_main window(Dialogs);
    Open(window, path);
    QVERIFY(Dialogs.Boxes.isEmpty());
    // Each pixel becomes its grey level in a cell, columns named V0000, V0001, V0002.
    QCOMPARE(GridText(window), (QStringList{u"V0000|V0001|V0002"_qs, u"0|128|255"_qs,
                                            u"10|20|30"_qs}));
    const QImage shown = Control<TResultImage>(window, "iResult")->Picture();
    QCOMPARE(shown.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            QCOMPARE(shown.pixel(x, y), qRgb(levels[y][x], levels[y][x], levels[y][x]));
    }
    // An image load leaves the status text empty.
    QVERIFY(window.StatusText().isEmpty());
}

void TestOpenCommand::statusShowsTheLineCountsWhileLoading()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"counts.txt"_qs);
    WriteLines(path, "N\tX\n", 250);
    Tfm_main window(Dialogs);
    QSignalSpy status(&window.Runner(), &TCommandRunner::statusText);
    Open(window, path);
    QStringList shown;
    for (const QList<QVariant>& emitted : status)
        shown << emitted.at(0).toString();
    // The count is posted every 100 lines and once at the end: 250 data lines plus the header give
    // 251.
    QCOMPARE(shown, (QStringList{u"100"_qs, u"200"_qs, u"251"_qs}));
    QCOMPARE(window.StatusText(), u"251"_qs);
    QCOMPARE(window.Table().RowCount(), 250);
}

void TestOpenCommand::escapeStopsALoadAndKeepsTheTable()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"long.txt"_qs);
    // 300000 lines keep the load running long enough for the cancel to catch it.
    WriteLines(path, "N\tX\n", 300000);
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] {
        window.OpenDataFile(path);
        window.CancelCommand();
    }));
    QVERIFY(Dialogs.Boxes.isEmpty());
    // With nothing loaded before, a cancelled load leaves no table open.
    QVERIFY(!window.Table().IsOpen()); // nothing was loaded before
    Open(window, Fixture("header.txt"));
    QVERIFY(RunToEnd(window, [&] {
        window.OpenDataFile(path);
        window.CancelCommand();
    }));
    QVERIFY(Dialogs.Boxes.isEmpty());
    // header.txt's 3 rows survive the cancelled second load.
    QCOMPARE(Control<QTableView>(window, "DBGrid1")->model()->rowCount(), 3);
    QVERIFY(window.StatusText().endsWith(u"Not opened: long.txt"_qs));
}

// Under Russian settings a file of decimal points is read as it is written, and the status
// bar says so; the number format chosen in the open dialog is not second-guessed.
void TestOpenCommand::numberFormatFromTheDataOrAsChosen()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"points.csv"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Decimal points and comma-separated fields, under a comma locale.
    file.write("t,x\n0.5,1.25\n1.5,2\n");
    file.close();
    Tfm_main window(Dialogs);
    Open(window, path);
    QVERIFY(Dialogs.Boxes.isEmpty());
    QCOMPARE(GridText(window), (QStringList{u"t|x"_qs, u"0,5|1,25"_qs, u"1,5|2"_qs}));
    QCOMPARE(window.StatusText(),
             u"3  read with the decimal separator '.', fields separated by ','"_qs);

    Dialogs.OpenChoice = 2; // запятая
    Open(window, path);
    QCOMPARE(Dialogs.Boxes.size(), 1);
    QVERIFY(Dialogs.Boxes[0].Text.startsWith(u"Ошибка в строке :2"_qs));
    // -1 leaves the dialog's choice untouched, exposing the index it proposes.
    Dialogs.OpenChoice = -1;
    Open(window, path); // the dialog proposes the last choice
    QCOMPARE(Dialogs.OpenRequests.last().ChoiceIndex, 2);
    Dialogs.OpenChoice = 1; // точка
    Open(window, path);
    // The second box comes from the open with the remembered comma; the open with the point adds
    // none.
    QCOMPARE(Dialogs.Boxes.size(), 2);
    // The status no longer mentions the separator, because the point was chosen explicitly.
    QCOMPARE(window.StatusText(), u"3  read with fields separated by ','"_qs);
}

// A FIFO with no writer blocked the open, and the load could not be stopped.
void TestOpenCommand::fifoIsRefusedAtOnce()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"pipe.txt"_qs);
    // mkfifo returns 0 on success; with no writer, opening the pipe for reading would block.
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    Tfm_main window(Dialogs);
    Open(window, path);
    QCOMPARE(Dialogs.Boxes.size(), 1);
    QCOMPARE(Dialogs.Boxes[0].Text,
             u"Cannot read file \""_qs + path + u"\": it is a FIFO, not a regular file(EFileError)"_qs);
    // Nothing was loaded before, so no table is open.
    QVERIFY(!window.Table().IsOpen());
}

void TestOpenCommand::droppedFileIsOpened()
{
    Tfm_main window(Dialogs);
    QMimeData dragged;
    dragged.setUrls({QUrl::fromLocalFile(Fixture("no_header.txt"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &enter);
    // The drag must be accepted on entry, or the drop would not be delivered.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QVERIFY(RunToEnd(window, [&] { QApplication::sendEvent(&window, &drop); }));
    // A dropped file is opened directly, without the open dialog.
    QVERIFY(Dialogs.OpenRequests.isEmpty());
    QCOMPARE(window.Table().ColumnName(0), std::string("V0000"));
}

void TestOpenCommand::statusBarNamesTheFileAndWarnsAboutTheData()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"weekly.txt"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The co2 column has two empty cells, and the labels 1, 2, 3, 7, 8 step by 1 and by 4.
    file.write("N\tco2\n1\t4\n2\t\n3\t5\n7\t\n8\t6\n");
    file.close();
    Tfm_main window(Dialogs);
    Open(window, path);
    auto* warnings = Control<QLabel>(window, "stWarnings");
    QCOMPARE(warnings->text(), u"Warnings: 2 empty cells (read as 0), uneven labels"_qs);
    QCOMPARE(warnings->toolTip(), u"column \"co2\": 2 empty cells, read as 0\n"
                                  u"labels unevenly spaced: steps from 1 to 4"_qs);
    // They say what the analyses will make of the empty cells.
    Control<QComboBox>(window, "cbGaps")->setCurrentIndex(gfInterpolate);
    QCOMPARE(warnings->text(), u"Warnings: 2 empty cells (interpolated), uneven labels"_qs);
    QVERIFY(warnings->toolTip().startsWith(
        u"column \"co2\": 2 empty cells, filled by interpolation\n"_qs));
    // Back to zero filling, the mode the earlier texts described.
    Control<QComboBox>(window, "cbGaps")->setCurrentIndex(gfZero);
    QCOMPARE(window.LoadedFileName(), u"weekly.txt"_qs);
    // The loaded file's name does not change the window title.
    QCOMPARE(window.windowTitle(), u"Tulvo1d v 1.1"_qs);
    // The values stay as they were read: an empty cell is 0.
    QCOMPARE(window.Table().CellAsNumber(2, 1), 0.0);

    // A clean table clears them; a failed load keeps the file loaded before.
    Open(window, Fixture("series.txt"));
    QVERIFY(warnings->text().isEmpty());
    QCOMPARE(window.LoadedFileName(), u"series.txt"_qs);
    Open(window, Fixture("bad_line.txt"));
    // The failed load keeps series.txt as the loaded file.
    QCOMPARE(window.LoadedFileName(), u"series.txt"_qs);
}

TULVO_WINDOW_TEST_MAIN(TestOpenCommand)
#include "tst_open_command.moc"
