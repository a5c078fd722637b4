// Reading a result in the window: rulers around the 1-D picture, the readout under the
// pointer, the cone of influence, and the frames of a 2-D run.

#include "tests/app/answering_dialogs.h"
#include "app/frame_viewer.h"
#include "app/radio_group.h"
#include "app/result_image.h"
#include "app/result_rulers.h"
#include "cli/cli_options.h"
#include "engine/wavelet_periods.h"
#include "spectrogram/oned_command.h"
#include "spectrogram/power_bands.h"
#include "tests/app/window_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cmath>
#include <map>

namespace {

constexpr int kSamples = 240;
constexpr int kSteps = 30;

// Labels 0, 0.5, 1, ... (written with the comma of the tests' Russian settings); with `gaps`,
// B rises and has a few empty cells.
QString WriteSeries(const QTemporaryDir& folder, bool gaps = false)
{
    const QString path = folder.filePath(u"series.txt"_qs);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("T\tA\tB\n");
    for (int j = 0; j < kSamples; ++j) {
        const long b = (j * 37) % 101 + (gaps ? 3 * j : 0);
        file.write(QStringLiteral("%1\t%2\t%3\n")
                       .arg(QString::number(0.5 * j).replace(u'.', u','))
                       .arg(std::lround(1000 * std::sin(j * 0.3)))
                       .arg(gaps && j % 17 == 3 ? u"NaN"_qs : QString::number(b))
                       .toLatin1());
    }
    return path;
}

// The series opened and its 1-D result made with kSteps rows, the page's other settings as
// they are.
bool OpenAndRunOneD(Tfm_main& window, const QTemporaryDir& folder)
{
    if (!RunToEnd(window, [&] { window.OpenDataFile(WriteSeries(folder)); }))
        return false;
    Control<QSpinBox>(window, "teNumSteps")->setValue(kSteps);
    return RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo1d")->trigger(); });
}

// The matrices of a run of the window's own command, with the parameters as its controls
// give them on the worker thread.
bool RunInWindow(Tfm_main& window, TOneDObserver& observer)
{
    return RunToEnd(window, [&] {
        window.StartAnalysis([&observer](TParameterSource& parameters,
                                         TCommandProgress& progress, const TDataTable& table) {
            DoTulvo1D(table, parameters, progress, &observer);
            return TCommandRunner::TCompletion{};
        });
    });
}

class TKeep : public TOneDObserver {
public:
    std::map<int, std::vector<double>> Raw, Final, Powers;
    void RawCoefficients(int k, const std::vector<double>& c) override { Raw[k] = c; }
    void FinalCoefficients(int k, const std::vector<double>& c) override { Final[k] = c; }
    void Power(int k, const std::vector<double>& p) override { Powers[k] = p; }
};

// The number after the last blank of a readout's part.
double NumberIn(const QString& part)
{
    return part.section(u' ', -1).toDouble();
}

class TQuiet : public TCommandProgress {
public:
    void SetStatusText(const std::string&) override {}
    void ProcessPendingMessages() override {}
};

} // namespace

class TestResultReading : public QObject {
    Q_OBJECT
    TAnsweringDialogs Dialogs;

private slots:
    void init() { Dialogs = {}; }
    void oneDResultHasRulersAndAReadout();
    void seriesChoicesOfThePageAndTheBatchToolGiveTheSameMatrices_data();
    void seriesChoicesOfThePageAndTheBatchToolGiveTheSameMatrices();
    void readoutRecomputesTheSeriesAsTheRunPreparedIt();
    void coneShadesTheEndsOnly();
    void significanceIsMadeWhenAskedForAndShownBesideTheBands();
    void readoutShowsThePowerTheAmplitudeAndTheSignificance();
    void twentyDigitLabelsKeepTheRulersBounded();
    void twoDFramesAreShownWithTheirScales();
};

void TestResultReading::oneDResultHasRulersAndAReadout()
{
    QTemporaryDir folder;
    Tfm_main window(Dialogs);
    QVERIFY(OpenAndRunOneD(window, folder));
    auto* image = Control<TResultImage>(window, "iResult");
    const TResultAxes& axes = window.Rulers()->Axes();
    QCOMPARE(axes.Series(), 2);
    QCOMPARE(static_cast<int>(axes.Rows.size()), kSteps);
    QVERIFY(axes.LabelStep.Even);
    QCOMPARE(window.Rulers()->size(), image->size().grownBy(kAxesMargins));
    QCOMPARE(Control<QScrollArea>(window, "ScrollBox1")->widget(), window.Rulers());
    Control<QSlider>(window, "iImgScale")->setValue(40); // the rulers follow the zoom
    QCOMPARE(window.Rulers()->size(), image->size().grownBy(kAxesMargins));
    QCOMPARE(image->size(), ZoomedSize(image->Picture().size(), 40, 100));
    Control<QSlider>(window, "iImgScale")->setValue(100);

    // The same run outside the window, for the values the readout must show.
    TAnalysisParams params;
    params.Steps = kSteps;
    TFixedParameters source(params);
    TQuiet quiet;
    TKeep keep;
    QVERIFY(DoTulvo1D(window.Table(), source, quiet, &keep).has_value());

    const int series = 1, row = 7, sample = 40;
    const QString closing = window.StatusText();
    QVERIFY(closing.startsWith(u"O'k"_qs));
    emit image->pointerMoved(QPoint(25 + sample, 10 + series * (kSteps + 1) + row));
    const double period = FourierPeriod(TWaveletShape{}, axes.Rows[row].Scale);
    const std::size_t at = static_cast<std::size_t>(row) * kSamples + sample;
    const QStringList parts = window.StatusText().split(u"  |  "_qs);
    QCOMPARE(parts.size(), 6);
    QCOMPARE(parts[0], u"B"_qs);
    QCOMPARE(parts[1], u"метка 20"_qs);
    QCOMPARE(parts[2], u"масштаб "_qs + QString::number(axes.Rows[row].Scale, 'g', 6));
    QCOMPARE(parts[3], u"период "_qs + QString::number(period, 'g', 4) + u" отсч. = "_qs +
                           QString::number(period / 2, 'g', 4) + u" ед. метки"_qs);
    QVERIFY(parts[4].startsWith(u"норм. "_qs));
    QVERIFY(std::fabs(parts[4].mid(6).toDouble() - keep.Final[series][at]) <= 6e-5);
    QCOMPARE(parts[5], u"исх. "_qs + QString::number(keep.Raw[series][at], 'g', 6));

    // The separator row under a band and the legend tell nothing; the status comes back.
    emit image->pointerMoved(QPoint(25 + sample, 10 + kSteps));
    QCOMPARE(window.StatusText(), closing);
    emit image->pointerMoved(QPoint(10, 40));
    QCOMPARE(window.StatusText(), closing);

    // Another picture takes the rulers away.
    window.ShowResult(QImage(20, 20, QImage::Format_Indexed8));
    QVERIFY(window.Rulers()->Axes().Empty());
    QCOMPARE(window.Rulers()->size(), image->size());
}

void TestResultReading::seriesChoicesOfThePageAndTheBatchToolGiveTheSameMatrices_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("zeros") << u"cbPadding"_qs << 1 << QStringList{u"--pad"_qs, u"zero"_qs};
    QTest::newRow("mirror") << u"cbPadding"_qs << 2 << QStringList{u"--pad"_qs, u"mirror"_qs};
    QTest::newRow("mean") << u"cbDetrend"_qs << 1 << QStringList{u"--detrend"_qs, u"mean"_qs};
    QTest::newRow("line") << u"cbDetrend"_qs << 2 << QStringList{u"--detrend"_qs, u"linear"_qs};
    QTest::newRow("interpolated")
        << u"cbGaps"_qs << 1 << QStringList{u"--gaps"_qs, u"interpolate"_qs};
}

void TestResultReading::seriesChoicesOfThePageAndTheBatchToolGiveTheSameMatrices()
{
    QFETCH(QString, control);
    QFETCH(int, item);
    QFETCH(QStringList, options);
    QTemporaryDir folder;
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(WriteSeries(folder, true)); }));
    Control<QSpinBox>(window, "teNumSteps")->setValue(kSteps);
    TKeep plain, fromWindow, fromBatch;
    QVERIFY(RunInWindow(window, plain));
    window.findChild<QComboBox*>(control)->setCurrentIndex(item);
    QVERIFY(RunInWindow(window, fromWindow));

    std::vector<std::string> args = {"1d", "series.txt", "-o", "series.png", "--steps",
                                     std::to_string(kSteps)};
    for (const QString& option : options)
        args.push_back(option.toStdString());
    TFixedParameters batch(ParseCommandLine(args).Params);
    TQuiet quiet;
    QVERIFY(DoTulvo1D(window.Table(), batch, quiet, &fromBatch).has_value());
    QVERIFY(fromWindow.Raw == fromBatch.Raw);
    QVERIFY(fromWindow.Final == fromBatch.Final);
    QVERIFY(fromWindow.Raw != plain.Raw); // the choice was made
}

// The raw value under the pointer is recomputed from the series as the run prepared it:
// gaps interpolated, line taken off, mirrored.
void TestResultReading::readoutRecomputesTheSeriesAsTheRunPreparedIt()
{
    QTemporaryDir folder;
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(WriteSeries(folder, true)); }));
    Control<QSpinBox>(window, "teNumSteps")->setValue(kSteps);
    Control<QComboBox>(window, "cbPadding")->setCurrentIndex(pdMirror);
    Control<QComboBox>(window, "cbDetrend")->setCurrentIndex(dtLinear);
    Control<QComboBox>(window, "cbGaps")->setCurrentIndex(gfInterpolate);
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo1d")->trigger(); }));
    TAnalysisParams params;
    params.Steps = kSteps;
    params.Padding = pdMirror;
    params.Detrend = dtLinear;
    params.Gaps = gfInterpolate;
    TFixedParameters source(params);
    TQuiet quiet;
    TKeep keep;
    QVERIFY(DoTulvo1D(window.Table(), source, quiet, &keep).has_value());
    auto* image = Control<TResultImage>(window, "iResult");
    for (const int sample : {0, 3, 120, kSamples - 1}) {
        const int series = 1, row = kSteps - 2;
        emit image->pointerMoved(QPoint(25 + sample, 10 + series * (kSteps + 1) + row));
        const double raw = keep.Raw[series][static_cast<std::size_t>(row) * kSamples + sample];
        QCOMPARE(window.StatusText().split(u"  |  "_qs).last(),
                 u"исх. "_qs + QString::number(raw, 'g', 6));
    }
}

// «Значимость» over a result made without the power makes it again, keeping the power: the
// same picture, now with the global spectra beside the bands and the contour over them. The
// power output keeps it whatever the box says.
void TestResultReading::significanceIsMadeWhenAskedForAndShownBesideTheBands()
{
    QTemporaryDir folder;
    Tfm_main window(Dialogs);
    QVERIFY(OpenAndRunOneD(window, folder));
    auto* image = Control<TResultImage>(window, "iResult");
    const QImage plain = image->Picture();
    QVERIFY(!window.Rulers()->Axes().Power);
    QVERIFY(window.SignificanceBox()->isVisibleTo(&window));
    QVERIFY(RunToEnd(window, [&] { window.SignificanceBox()->setChecked(true); }));
    QCOMPARE(image->Picture(), plain);
    const TResultAxes& axes = window.Rulers()->Axes();
    QVERIFY(axes.Power && axes.Power->Mask && axes.Power->Has(0) && axes.Power->Has(1));
    QCOMPARE(window.Rulers()->size(), image->size().grownBy(AxesMargins(true)));
    QVERIFY(window.Rulers()->SignificanceShown());
    const QImage annotated = window.Rulers()->AnnotatedPictureMaker()(plain);
    QCOMPARE(annotated.size(), plain.size().grownBy(AxesMargins(true)));
    window.SignificanceBox()->setChecked(false); // a view only: nothing runs
    QVERIFY(!window.Runner().IsRunning());
    QVERIFY(window.Rulers()->AnnotatedPictureMaker()(plain) != annotated); // no contour

    Control<TRadioGroup>(window, "rg_phase")->setItemIndex(okPower);
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo1d")->trigger(); }));
    QVERIFY(window.Rulers()->Axes().Power && window.Rulers()->Axes().Power->Mask);
    QCOMPARE(window.Rulers()->Axes().Scale.OutputKind, okPower);
}

// Over a run that made the power, the readout adds P, sigma^2 P in the data's units, the
// amplitude of the amplitude output, the background's alpha, the point's level, and whether
// the point lies above it as the contour marks it.
void TestResultReading::readoutShowsThePowerTheAmplitudeAndTheSignificance()
{
    QTemporaryDir folder;
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(WriteSeries(folder)); }));
    Control<QSpinBox>(window, "teNumSteps")->setValue(kSteps);
    Control<QComboBox>(window, "cbWavelet")->setCurrentIndex(1);
    Control<TRadioGroup>(window, "rg_phase")->setItemIndex(okAmplitude);
    window.SignificanceBox()->setChecked(true);
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo1d")->trigger(); }));
    TAnalysisParams params;
    params.Steps = kSteps;
    params.WaveletKind = wkMorlet;
    params.OutputKind = okAmplitude;
    TFixedParameters source(params);
    TQuiet quiet;
    TKeep keep;
    const std::optional<TOneDResult> run =
        OneDAnalysis(window.Table(), source, quiet, TOneDOptions{true}, &keep);
    QVERIFY(run.has_value());
    // The variance of A as read (divisor N - 1).
    double mean = 0, variance = 0;
    for (int j = 0; j < kSamples; ++j)
        mean += std::lround(1000 * std::sin(j * 0.3)) / double(kSamples);
    for (int j = 0; j < kSamples; ++j)
        variance += std::pow(std::lround(1000 * std::sin(j * 0.3)) - mean, 2) / (kSamples - 1);

    auto* image = Control<TResultImage>(window, "iResult");
    const TSeriesPower& a = run->Power.Series[0];
    int above = 0;
    for (const int row : {3, 12, 20, 26})
        for (const int sample : {5, 60, 120, 200}) {
            emit image->pointerMoved(QPoint(25 + sample, 10 + row));
            const QStringList parts = window.StatusText().split(u"  |  "_qs);
            QCOMPARE(parts.size(), 10);
            const std::size_t at = static_cast<std::size_t>(row) * kSamples + sample;
            const double p = keep.Powers[0][at];
            QVERIFY2(std::fabs(NumberIn(parts[6]) - p) <= 1e-3 * p + 1e-12, qPrintable(parts[6]));
            QVERIFY(parts[7].startsWith(u"σ²P "_qs));
            QVERIFY(std::fabs(NumberIn(parts[7]) - p * variance) <= 1e-3 * p * variance + 1e-9);
            QVERIFY(parts[8].startsWith(u"амплитуда "_qs));
            QVERIFY(std::fabs(NumberIn(parts[8]) - keep.Raw[0][at]) <= 1e-3 * keep.Raw[0][at] + 1e-9);
            const bool significant = run->Power.Mask->At(0, row, sample);
            QCOMPARE(parts[9], u"α "_qs + QString::number(a.Alpha, 'f', 2) + u", порог P "_qs +
                                   QString::number(a.PointThresholds[row], 'g', 4) +
                                   (significant ? u"  (значима)"_qs : u"  (не значима)"_qs));
            above += significant;
        }
    QVERIFY(above > 0 && above < 16); // both kinds of points were read
}

void TestResultReading::coneShadesTheEndsOnly()
{
    QTemporaryDir folder;
    Tfm_main window(Dialogs);
    QVERIFY(OpenAndRunOneD(window, folder));
    auto* image = Control<TResultImage>(window, "iResult");
    const QImage plain = image->grab().toImage();
    QVERIFY(!Control<QCheckBox>(window, "cbCone")->isHidden());
    Control<QCheckBox>(window, "cbCone")->setChecked(true);
    QVERIFY(window.Rulers()->ConeShown());
    const QImage cone = image->grab().toImage();
    // Scale 100 reaches across all 240 samples, scale 1 only about one sample from each end.
    const int top = 10, bottom = 10 + kSteps - 1, middle = 25 + kSamples / 2;
    QVERIFY(cone.pixel(middle, top) != plain.pixel(middle, top));
    QCOMPARE(cone.pixel(middle, bottom), plain.pixel(middle, bottom));
    QVERIFY(cone.pixel(25, bottom) != plain.pixel(25, bottom));
    Control<QCheckBox>(window, "cbCone")->setChecked(false);
    QCOMPARE(image->grab().toImage(), plain);
}

// IDs past 2^53 look evenly spaced within rounding, but a ruler stepping by 1 there never
// advanced: the paint event grew a vector until the window aborted.
void TestResultReading::twentyDigitLabelsKeepTheRulersBounded()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"ids.txt"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ID\tA\n");
    for (int k = 1; k <= 5000; ++k)
        file.write(QStringLiteral("1000000000000000%1\t%2\n")
                       .arg(k, 4, 10, QChar(u'0'))
                       .arg(k % 7)
                       .toLatin1());
    file.close();
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(path); }));
    Control<QSpinBox>(window, "teNumSteps")->setValue(kSteps);
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo1d")->trigger(); }));
    QVERIFY(Dialogs.Boxes.isEmpty());
    QVERIFY(!window.Rulers()->Axes().LabelStep.Even);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!window.Rulers()->grab().isNull()); // runs the paint event
    QVERIFY(clock.elapsed() < 1000);
}

void TestResultReading::twoDFramesAreShownWithTheirScales()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"square.png"_qs);
    QImage square(12, 8, QImage::Format_Grayscale8);
    for (int y = 0; y < square.height(); ++y)
        for (int x = 0; x < square.width(); ++x)
            square.scanLine(y)[x] = uchar((x * 20 + y * 7) % 256);
    QVERIFY(square.save(path));
    Tfm_main window(Dialogs);
    QVERIFY(RunToEnd(window, [&] { window.OpenDataFile(path); }));
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo2d")->trigger(); }));
    TFrameViewer* frames = window.Frames();
    QVERIFY(!frames->isHidden());
    QVERIFY(Control<QCheckBox>(window, "cbCone")->isHidden()); // no 1-D bands to shade
    QCOMPARE(frames->FrameCount(), 32);
    const QString tiff = Dialogs.OpenedDocuments.value(0);
    QCOMPARE(window.StatusText(),
             u"O'k  "_qs + QDir::toNativeSeparators(QFileInfo(tiff).absolutePath()));
    // Default: Gaussian difference, logarithmic scales 1 to 100. Its 2-D spectrum peaks at
    // frequency 0, so it passes no wavelength to name.
    QCOMPARE(frames->Caption(), u"кадр 1 из 32  |  масштаб 1"_qs);
    frames->ShowFrame(31);
    QCOMPARE(frames->Caption(), u"кадр 32 из 32  |  масштаб 100"_qs);

    const QString text = frames->TextAt(QPoint(2, 3));
    QVERIFY2(text.startsWith(u"кадр 32  |  строка 4  |  столбец 3  |  уровень "_qs), qPrintable(text));

    Control<QComboBox>(window, "cbWavelet")->setCurrentIndex(1);
    QVERIFY(RunToEnd(window, [&] { Control<QAction>(window, "tbTulvo2d")->trigger(); }));
    QCOMPARE(frames->CurrentFrame(), 0);
    QCOMPARE(frames->Caption(), u"кадр 1 из 32  |  масштаб 1  |  длина волны 1.047 пикс."_qs);

    frames->ShowFrame(31);
    frames->SetPlaying(true);
    QVERIFY(frames->Playing());
    QTRY_COMPARE_WITH_TIMEOUT(frames->CurrentFrame(), 0, 2000); // wrapped round from the last
    frames->SetPlaying(false);
    QVERIFY(!frames->Playing());
}

TULVO_WINDOW_TEST_MAIN(TestResultReading)
#include "tst_result_reading.moc"
