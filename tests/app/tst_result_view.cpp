// The result view's zoom and the export of the displayed picture through the image library.

#include "tests/app/answering_dialogs.h"
#include "app/graphic_export.h"
#include "app/result_image.h"
#include "app/result_zoom.h"
#include "tests/app/window_driver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// An 8-bit picture with the 66 entries of a spectrogram's colour table.
QImage PalettePicture(int width, int height)
{
    // Builds an indexed picture whose 66-entry colour table is filled below and whose index is set
    // for every pixel, so each pixel maps to a colour in the table.
    QImage picture(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    // For i from 0 to 65, red i*3 runs up to 195 and green 255 - i*3 down to 60, so every channel
    // stays within 0..255.
    for (int i = 0; i < 66; ++i)
        colours << qRgb(i * 3, 255 - i * 3, (i * 37) % 256);
    picture.setColorTable(colours);
    // The index (x + 2y) % 66 never leaves the table; x = 65, y = 1 gives 67 % 66 = 1.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, (x + 2 * y) % 66);
    }
    return picture;
}

// QVERIFY and QCOMPARE inside this void helper record a failure and return from the helper only,
// so the calling test goes on after a failed write.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as an empty array, so a later comparison with expected
// contents fails instead of reading a missing file.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Every slot builds its own window around the one shared Dialogs object, which records the save
// requests and message boxes and holds the answers.
class TestResultView : public QObject {
    Q_OBJECT
    TAnsweringDialogs Dialogs;

private slots:
    // Reset before each slot so that answers and recorded requests from one test never reach the
    // next.
    void init() { Dialogs = {}; }
    void zoomSizesTheControl_data();
    void zoomSizesTheControl();
    void newResultIsShownAtTheCurrentZoom();
    void wheelAndFitZoomSteps();
    void controlWheelZoomsAtThePointer();
    void fitWidthFillsTheView();
    void enlargedPixelsStaySharp();
    void gifExtensionReplacesTheLastOne_data();
    void gifExtensionReplacesTheLastOne();
    void saveBeforeAnyPictureShowsNoDialog();
    void saveWritesTheDisplayedPictureAsGif();
    void saveProposesAFormatThatHoldsThePicture_data();
    void saveProposesAFormatThatHoldsThePicture();
    void saveRefusesToOverwriteTheLoadedInput();
    void failedExportIsReported();
};

// The control is the picture times position/100, rounded up: 542 at 33 gives 178.86, so 179; 120
// at 1 gives 1.2, so 2. At 10, 100 pixels give 11, so the factor for 10 rounds past exactly 10
// pixels.
void TestResultView::zoomSizesTheControl_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("position");
    QTest::addColumn<QSize>("control");
    QTest::newRow("half") << QSize(542, 120) << 50 << QSize(271, 60);
    QTest::newRow("a third") << QSize(542, 120) << 33 << QSize(179, 40);
    QTest::newRow("smallest") << QSize(542, 120) << 1 << QSize(6, 2);
    QTest::newRow("back to full size") << QSize(542, 120) << 100 << QSize(542, 120);
    QTest::newRow("factor just above a tenth") << QSize(100, 100) << 10 << QSize(11, 11);
    QTest::newRow("two and a half times") << QSize(542, 120) << 250 << QSize(1355, 300);
    QTest::newRow("largest") << QSize(542, 120) << 800 << QSize(4336, 960);
}

// Moving to 40 first makes the final setValue a real change, so the resize runs even when position
// equals the value the slider already held.
void TestResultView::zoomSizesTheControl()
{
    QFETCH(QSize, picture);
    QFETCH(int, position);
    QFETCH(QSize, control);
    Tfm_main window(Dialogs);
    window.ShowResult(PalettePicture(picture.width(), picture.height()));
    auto* zoom = Control<QSlider>(window, "iImgScale");
    zoom->setValue(40);
    zoom->setValue(position);
    QCOMPARE(Control<TResultImage>(window, "iResult")->size(), control);
    // Only the control is scaled; the picture it holds keeps its own size.
    QCOMPARE(Control<TResultImage>(window, "iResult")->Picture().size(), picture);
}

void TestResultView::newResultIsShownAtTheCurrentZoom()
{
    Tfm_main window(Dialogs);
    // The zoom is set while no result exists; the later picture takes it: 542 * 0.25 = 135.5
    // rounds up to 136, and 120 * 0.25 = 30.
    Control<QSlider>(window, "iImgScale")->setValue(25);
    window.ShowResult(PalettePicture(542, 120));
    QCOMPARE(Control<TResultImage>(window, "iResult")->size(), QSize(136, 30));
}

// A wheel notch is a quarter more or less, at least a step of one per cent, within 1..800; the
// fit is the greatest zoom whose (ceiling) width stays within the room.
void TestResultView::wheelAndFitZoomSteps()
{
    // 100 + 1 notch = 125 and 100 - 1 = 80 (a factor of 1.25 either way); two notches give 156.25,
    // so 156; from 1 and 2 the step is at least one; 700 + 1 = 875 is held to 800.
    const struct {
        int Position, Notches, Zoom;
    } wheel[] = {{100, 1, 125}, {100, -1, 80}, {100, 2, 156}, {1, 1, 2},    {2, -1, 1},
                 {1, -3, 1},    {700, 1, 800}, {800, 1, 800}, {800, -1, 640}};
    for (const auto& w : wheel)
        QCOMPARE(WheelZoom(w.Position, w.Notches), w.Zoom);
    // 2078 at 48 % is 997.44, so 998 ≤ 1000, while 49 % needs 1019. For 100 in a room of 11 the
    // answer is 10, by the same rounding that makes 100 at 10 % take 11 pixels.
    const struct {
        int Width, Room, Zoom;
    } fit[] = {{2078, 1000, 48}, {100, 11, 10}, {1000, 990, 99},
               {100, 5000, 800}, {100000, 900, 1}, {300, 300, 100}};
    for (const auto& f : fit) {
        QCOMPARE(FittingZoom(f.Width, f.Room), f.Zoom);
        // Zoom 1 is let through: 100000 at 1 % is still 1000, wider than the room of 900.
        QVERIFY(ZoomedSize({f.Width, 1}, f.Zoom, kNaturalZoom).width() <= f.Room || f.Zoom == 1);
    }
}

// Ctrl+wheel over the view zooms in steps, and the picture pixel under the pointer stays under
// it (the picture is larger than the view, so that it can be scrolled there); the wheel alone
// scrolls and leaves the zoom.
void TestResultView::controlWheelZoomsAtThePointer()
{
    Tfm_main window(Dialogs);
    window.resize(900, 700);
    window.show();
    // The window must be shown and exposed so the scroll area has a real viewport and scroll
    // range.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // 1500×900 is larger than the viewport, so the scroll bars can move to 400 and 300.
    window.ShowResult(PalettePicture(1500, 900));
    Control<QTabWidget>(window, "page")->setCurrentWidget(Control<QWidget>(window, "tsResult"));
    auto* view = Control<QScrollArea>(window, "ScrollBox1");
    auto* image = Control<TResultImage>(window, "iResult");
    auto* zoom = Control<QSlider>(window, "iImgScale");
    view->horizontalScrollBar()->setValue(400);
    view->verticalScrollBar()->setValue(300);
    // 120 angle units make one standard notch; the event goes to the viewport, where the scroll
    // area handles the wheel.
    const auto wheel = [&](QPointF at, Qt::KeyboardModifiers modifiers, int notches) {
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), {}, {0, 120 * notches},
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    };
    // A point at a pixel's middle keeps the pixel under it unambiguous after zooming, where a
    // point on a boundary could round to a neighbour.
    const QPointF at(300.5, 70.5); // the middle of a pixel at 100 %
    const auto pixelUnder = [&] {
        // Subtracting the image's offset in the viewport turns the viewport point into image
        // coordinates before PixelAt maps it to a picture pixel.
        return image->PixelAt(at - QPointF(image->mapTo(view->viewport(), QPoint())));
    };
    const QPoint pixel = pixelUnder();
    // At 100 % the pixel is the point plus the scroll: 300 + 400 = 700 and 70 + 300 = 370.
    QCOMPARE(pixel, QPoint(700, 370));
    // The steps follow WheelZoom: 100, 125, 156, 195.
    for (const int expected : {125, 156, 195}) {
        wheel(at, Qt::ControlModifier, 1);
        QCOMPARE(zoom->value(), expected);
        QCOMPARE(pixelUnder(), pixel);
    }
    QCOMPARE(Control<QLabel>(window, "stZoom")->text(), u"195 %"_qs);
    // Two notches back from 195: 156, then 124.8, which gives 125.
    wheel(at, Qt::ControlModifier, -2);
    QCOMPARE(zoom->value(), 125);
    // Without Ctrl the wheel scrolls the view, and the zoom stays 125.
    wheel(at, Qt::NoModifier, -1);
    QCOMPARE(zoom->value(), 125);
}

// «По ширине»: the whole width in view, at the greatest zoom that does that, for a picture far
// wider than the view and for one far narrower.
void TestResultView::fitWidthFillsTheView()
{
    Tfm_main window(Dialogs);
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Control<QTabWidget>(window, "page")->setCurrentWidget(Control<QWidget>(window, "tsResult"));
    auto* view = Control<QScrollArea>(window, "ScrollBox1");
    auto* image = Control<TResultImage>(window, "iResult");
    // The wide picture forces the zoom far down; the narrow one may reach the greatest zoom, where
    // no larger zoom is tried.
    for (const QSize picture : {QSize(20000, 40), QSize(100, 60)}) {
        window.ShowResult(PalettePicture(picture.width(), picture.height()));
        Control<QToolButton>(window, "tbFitWidth")->click();
        // The viewport's width with no scroll bars shown is the room the fit must respect.
        const int room = view->maximumViewportSize().width();
        const int zoom = Control<QSlider>(window, "iImgScale")->value();
        QVERIFY(image->width() <= room);
        if (zoom < kGreatestZoom)
            QVERIFY(ZoomedSize(picture, zoom + 1, kNaturalZoom).width() > room);
        // A range of 0 means the whole width is visible with nothing left to scroll.
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    }
}

// Above 100 % each picture pixel becomes a block of one colour: no smoothing between them.
void TestResultView::enlargedPixelsStaySharp()
{
    Tfm_main window(Dialogs);
    const QImage picture = PalettePicture(40, 12);
    window.ShowResult(picture);
    // 400 % makes 40×12 into 160×48: each picture pixel becomes a 4×4 block.
    Control<QSlider>(window, "iImgScale")->setValue(400);
    auto* image = Control<TResultImage>(window, "iResult");
    QCOMPARE(image->size(), QSize(160, 48));
    const QImage shown = image->grab().toImage();
    // Two opposite corners and an inner point of each block are read; smoothing would blend
    // colours near the edges of a block.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            for (const QPoint inside : {QPoint(0, 0), QPoint(3, 3), QPoint(1, 2)})
                QCOMPARE(shown.pixel(4 * x + inside.x(), 4 * y + inside.y()), picture.pixel(x, y));
}

void TestResultView::gifExtensionReplacesTheLastOne_data()
{
    QTest::addColumn<QString>("dataFile");
    QTest::addColumn<QString>("proposed");
    // Only the last suffix of the file name is replaced; a point in a folder name is no extension,
    // so /d.v2/meas just gains .GIF.
    QTest::newRow("plain") << u"meas.txt"_qs << u"meas.GIF"_qs;
    QTest::newRow("two points") << u"/d/a.b.txt"_qs << u"/d/a.b.GIF"_qs;
    QTest::newRow("point only in the folder") << u"/d.v2/meas"_qs << u"/d.v2/meas.GIF"_qs;
}

void TestResultView::gifExtensionReplacesTheLastOne()
{
    QFETCH(QString, dataFile);
    QFETCH(QString, proposed);
    QCOMPARE(WithExtension(dataFile, u".GIF"_qs), proposed);
}

void TestResultView::saveBeforeAnyPictureShowsNoDialog()
{
    Tfm_main window(Dialogs);
    // With no picture shown the save returns before asking for a name or starting a run.
    Control<QAction>(window, "tbSaveImage")->trigger();
    QVERIFY(Dialogs.SaveRequests.isEmpty());
    QVERIFY(!window.Runner().IsRunning());
}

void TestResultView::saveWritesTheDisplayedPictureAsGif()
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    WriteFile(dir.filePath(u"meas.txt"_qs), "1\t2\n");
    // A file with this name already in the folder must come through the export unchanged, and no
    // other file may be added.
    WriteFile(dir.filePath(u"$$$temp.bmp"_qs), "not ours");
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(dir.filePath(u"meas.txt"_qs)); }));
    const QImage picture = PalettePicture(70, 30);
    window.ShowResult(picture);
    // The view is at 30 %, yet the file is written at the picture's 70×30.
    Control<QSlider>(window, "iImgScale")->setValue(30); // the zoom does not shrink the file

    Dialogs.SaveAnswer = dir.filePath(u"result.GIF"_qs);
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbSaveImage")->trigger(); }));
    QVERIFY(Dialogs.Boxes.isEmpty());
    QCOMPARE(Dialogs.SaveRequests.size(), 1);
    QCOMPARE(Dialogs.SaveRequests[0].Title, u"Save results"_qs);
    // The filters are offered in the order GIF, PNG, BMP, and the name proposed is the data file's
    // name with .GIF.
    QCOMPARE(Dialogs.SaveRequests[0].Filters,
             (QStringList{u"Gif image (*.gif)"_qs, u"PNG image (*.png)"_qs,
                          u"BMP image (*.bmp)"_qs}));
    QCOMPARE(Dialogs.SaveRequests[0].SelectedFilter, u"Gif image (*.gif)"_qs);
    QCOMPARE(Dialogs.SaveRequests[0].DefaultSuffix, u"gif"_qs);
    QCOMPARE(Dialogs.SaveRequests[0].InitialFile, dir.filePath(u"meas.GIF"_qs));
    // No wait cursor may remain once the export has finished.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(window.StatusText(), u"Saved "_qs + QDir::toNativeSeparators(Dialogs.SaveAnswer));

    QImageReader reader(Dialogs.SaveAnswer);
    QCOMPARE(reader.format(), QByteArray("gif"));
    const QImage written = reader.read();
    QCOMPARE(written.size(), picture.size());
    // GIF holds up to 256 colours, so each of the 66 colours must come back exactly.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            QCOMPARE(written.pixel(x, y), picture.pixel(x, y));
    }
    QCOMPARE(ReadFile(dir.filePath(u"$$$temp.bmp"_qs)), QByteArray("not ours"));
    // Hidden files are listed too, so any leftover from the export would show here.
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"$$$temp.bmp"_qs, u"meas.txt"_qs, u"result.GIF"_qs}));
}

// The first of GIF, PNG and BMP that can hold the picture, under the data file's name unless
// that would be the data file itself.
void TestResultView::saveProposesAFormatThatHoldsThePicture_data()
{
    QTest::addColumn<QString>("dataFile");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("proposed");
    // GIF stores each side in 16 bits, so 65535 fits and 65536 in either direction moves the
    // proposal to PNG; past 1000000 wide the proposal is BMP.
    QTest::newRow("widest GIF") << u"long.txt"_qs << QSize(65535, 2) << u"gif"_qs << u"long.GIF"_qs;
    QTest::newRow("a pixel too wide") << u"long.txt"_qs << QSize(65536, 2) << u"png"_qs
                                      << u"long.png"_qs;
    QTest::newRow("a pixel too high") << u"long.txt"_qs << QSize(2, 65536) << u"png"_qs
                                      << u"long.png"_qs;
    QTest::newRow("too wide for PNG") << u"long.txt"_qs << QSize(1000001, 2) << u"bmp"_qs
                                      << u"long.bmp"_qs;
    // When the data file is itself a picture the proposal adds _spectrogram, so it never names the
    // input; the GIF case keeps the upper-case .GIF although the input ends in .gif.
    QTest::newRow("the input picture as PNG")
        << u"tall.png"_qs << QSize(2, 999971) << u"png"_qs << u"tall_spectrogram.png"_qs;
    QTest::newRow("the input picture as GIF, in other case")
        << u"small.gif"_qs << QSize(3, 2) << u"gif"_qs << u"small_spectrogram.GIF"_qs;
}

void TestResultView::saveProposesAFormatThatHoldsThePicture()
{
    QFETCH(QString, dataFile);
    QFETCH(QSize, picture);
    QFETCH(QString, suffix);
    QFETCH(QString, proposed);
    QTemporaryDir folder;
    const QDir dir(folder.path());
    // The input is made by its suffix: a text table, a copy of the grey GIF fixture, or a PNG
    // written from PalettePicture.
    if (dataFile.endsWith(u".txt"_qs))
        WriteFile(dir.filePath(dataFile), "1\t2\n");
    else if (dataFile.endsWith(u".gif"_qs))
        QVERIFY(QFile::copy(QStringLiteral(TULVO_FIXTURES "/imaging/grey_3x2.gif"),
                            dir.filePath(dataFile)));
    else
        QVERIFY(PalettePicture(3, 2).save(dir.filePath(dataFile)));
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(dir.filePath(dataFile)); }));
    window.ShowResult(PalettePicture(picture.width(), picture.height()));
    window.tbSaveImageClick(); // cancelled in the dialog
    QCOMPARE(Dialogs.SaveRequests.size(), 1);
    const TFileDialogSpec& spec = Dialogs.SaveRequests[0];
    QCOMPARE(spec.DefaultSuffix, suffix);
    // The selected filter and the default suffix must name the same format.
    QCOMPARE(FilterSuffix(spec.SelectedFilter), suffix);
    QCOMPARE(spec.InitialFile, dir.filePath(proposed));
}

// The dialog asks before replacing a file, but the loaded input is never one to replace:
// not by its name, nor through a link to it.
void TestResultView::saveRefusesToOverwriteTheLoadedInput()
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString input = dir.filePath(u"tall.png"_qs);
    QVERIFY(PalettePicture(3, 2).save(input));
    const QByteArray original = ReadFile(input);
    // link.png points at the input, so the refusal must see through the link, not only compare
    // names.
    QVERIFY(QFile::link(input, dir.filePath(u"link.png"_qs)));
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(input); }));
    window.ShowResult(PalettePicture(70, 30));
    for (const QString& answer : {input, dir.filePath(u"link.png"_qs)}) {
        // Boxes is cleared on each pass, so exactly one box is counted for each refused answer.
        Dialogs.Boxes.clear();
        Dialogs.SaveAnswer = answer;
        window.tbSaveImageClick();
        // The refusal comes before any run starts, and the input's bytes stay as they were.
        QVERIFY(!window.Runner().IsRunning());
        QCOMPARE(Dialogs.Boxes.size(), 1);
        QCOMPARE(Dialogs.Boxes[0].Title, u"1d Tulvo"_qs);
        QVERIFY2(Dialogs.Boxes[0].Text.contains(u"not saved over the loaded data file"_qs),
                 qPrintable(Dialogs.Boxes[0].Text));
        QCOMPARE(ReadFile(input), original);
    }
    // A different name is saved normally, which shows the refusal is kept for the input alone.
    Dialogs.SaveAnswer = dir.filePath(u"other.png"_qs);
    QVERIFY(RunToEnd(window, [&] { window.tbSaveImageClick(); }));
    QCOMPARE(QImage(Dialogs.SaveAnswer).size(), QSize(70, 30));
}

void TestResultView::failedExportIsReported()
{
    QTemporaryDir folder;
    Tfm_main window(Dialogs);
    window.ShowResult(PalettePicture(8, 8));
    // The folder missing does not exist, so writing into it fails.
    Dialogs.SaveAnswer = folder.filePath(u"missing/result.gif"_qs);
    QVERIFY(RunToEnd(window, [&] { window.tbSaveImageClick(); }));
    QCOMPARE(Dialogs.Boxes.size(), 1);
    QCOMPARE(Dialogs.Boxes[0].Title, u"1d Tulvo"_qs);
    QCOMPARE(Dialogs.Boxes[0].Button, QMessageBox::Ok);
    // After the failure the box is shown, the cursor is restored and the temporary folder stays
    // empty.
    QVERIFY(Dialogs.Boxes[0].Text.endsWith(u'.'));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(QDir(folder.path()).isEmpty());
}

TULVO_WINDOW_TEST_MAIN(TestResultView)
#include "tst_result_view.moc"
