// The main window's start-up state and the rules that tie its parameter controls together.

#include "tests/app/answering_dialogs.h"
#include "app/radio_group.h"
#include "app/spin_edit.h"
#include "engine/errors.h"
#include "front/parameter_texts.h"
#include "tests/app/window_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QToolBar>

#include <cmath>

namespace {
// The three step kinds in order: linear, quadratic, logarithmic.
const QStringList kAllStepKinds = {u"Линейный"_qs, u"Квадратичный"_qs, u"Логарифмический"_qs};

QString Regional(const char* number)
{
    // Only '.' is replaced, so "1.25" becomes "1,25" under a comma locale and stays as it is under
    // a point locale.
    return QString::fromLatin1(number).replace(u'.', QLocale::system().decimalPoint());
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
    TAnsweringDialogs Dialogs;

private slots:
    void startsWithTheDefaults();
    void toolbarHoldsTheCommandsInOrder();
    void minimumScaleOfZeroDropsTheLogarithmicStep();
    void impossibleScaleRangeTurnsTheBoxesRed_data();
    void impossibleScaleRangeTurnsTheBoxesRed();
    void pageKeysStepByThirtyWithinTheRange_data();
    void pageKeysStepByThirtyWithinTheRange();
    void spinEditsCannotBeTypedInto();
    void waveletChoiceSwitchesFramesAndKeepsTheirTexts();
    void formHoldsTheParameterSchema();
    void backgroundBoxTakesAutoOrACoefficient();
    void captionsAreWholeAndNothingOverlapsAtTheMinimumSize();
};

void TestMainWindow::startsWithTheDefaults()
{
    Tfm_main window(Dialogs);
    QCOMPARE(window.windowTitle(), u"Tulvo1d v 1.1"_qs);

    auto* steps = Control<TRadioGroup>(window, "rg_steptp");
    QCOMPARE(steps->Items(), kAllStepKinds);
    QCOMPARE(steps->Columns(), 3);
    // Index 2, the logarithmic step, is the default.
    QCOMPARE(steps->ItemIndex(), 2);
    QCOMPARE(Control<TRadioGroup>(window, "rg_phase")->ItemIndex(), 0);

    QCOMPARE(Control<TSpinEdit>(window, "teWaveMaxScale")->value(), 100);
    QCOMPARE(Control<TSpinEdit>(window, "teWaveMinScale")->value(), 1);
    QCOMPARE(Control<TSpinEdit>(window, "teNumSteps")->value(), 100);
    QVERIFY(!Control<TSpinEdit>(window, "teWaveMaxScale")->Warning());
    QVERIFY(!Control<TSpinEdit>(window, "teWaveMinScale")->Warning());

    QCOMPARE(Control<QComboBox>(window, "cbWavelet")->currentText(), u"1.Gaussian"_qs);
    QVERIFY(Control<QLineEdit>(window, "wvAlpha")->isVisibleTo(&window));
    // The Morlet frame with K0 is hidden at start, since Gaussian is chosen.
    QVERIFY(!Control<QLineEdit>(window, "wvK0")->isVisibleTo(&window));
    QCOMPARE(Control<QLineEdit>(window, "wvAlpha")->text(), Regional("1.25"));
    // ReadAlpha parses the regional text back to 1.25.
    QCOMPARE(window.Parameters().ReadAlpha(), 1.25);

    QVERIFY(Control<QCheckBox>(window, "cb_mscale")->isChecked());
    QVERIFY(!Control<QCheckBox>(window, "cbGaussZ")->isChecked());
    // The Gauss checkbox is left out of the Tab chain.
    QVERIFY(!(Control<QCheckBox>(window, "cbGaussZ")->focusPolicy() & Qt::TabFocus));
    QCOMPARE(Control<QComboBox>(window, "cb_palette")->currentIndex(), 0);
    QCOMPARE(Control<QComboBox>(window, "cb_numcolors")->currentText(), u"16 цветов"_qs);

    QCOMPARE(Control<QTabWidget>(window, "page")->currentWidget()->objectName(), u"tsParams"_qs);
    // Keyboard focus starts in the wavelet combo.
    QCOMPARE(window.focusWidget(), Control<QComboBox>(window, "cbWavelet"));
    // Three quarters of the screen, unless that is below the size at which nothing overlaps.
    const QSize screen = window.screen()->geometry().size();
    // expandedTo takes the larger value per dimension; for example a 1920×1080 screen gives
    // 1440×810 unless the minimum size is wider or taller.
    QCOMPARE(window.size(), QSize(screen.width() * 3 / 4, screen.height() * 3 / 4)
                                .expandedTo(window.minimumSize()));
    QVERIFY(!window.Table().IsOpen());
    QVERIFY(window.StatusText().isEmpty());
}

void TestMainWindow::toolbarHoldsTheCommandsInOrder()
{
    Tfm_main window(Dialogs);
    QStringList hints;
    // Only actions with both a tooltip and an icon are counted; separators and other actions are
    // skipped.
    for (QAction* action : Control<QToolBar>(window, "ToolBar1")->actions()) {
        if (!action->isSeparator() && !action->toolTip().isEmpty() && !action->icon().isNull())
            hints << action->toolTip();
    }
    QCOMPARE(hints, (QStringList{u"Open file"_qs, u"1D transform"_qs, u"Coherence"_qs,
                                 u"2D transform"_qs, u"Save"_qs, u"Information"_qs}));
}

void TestMainWindow::minimumScaleOfZeroDropsTheLogarithmicStep()
{
    Tfm_main window(Dialogs);
    auto* minScale = Control<TSpinEdit>(window, "teWaveMinScale");
    auto* steps = Control<TRadioGroup>(window, "rg_steptp");

    minScale->setValue(0);
    QCOMPARE(steps->Items(), kAllStepKinds.mid(0, 2));
    QCOMPARE(steps->Columns(), 2);
    // Selection moves from logarithmic (2) to quadratic (1), the last item left.
    QCOMPARE(steps->ItemIndex(), 1);

    // The logarithmic choice does not come back by itself.
    minScale->setValue(1);
    QCOMPARE(steps->Items(), kAllStepKinds);
    QCOMPARE(steps->Columns(), 3);
    // The list is rebuilt with three items, but the selection stays on quadratic.
    QCOMPARE(steps->ItemIndex(), 1);

    // A linear choice survives both rebuilds.
    steps->setItemIndex(0);
    minScale->setValue(-5);
    minScale->setValue(2);
    // -5 also drops the logarithmic step and 2 restores it; the linear choice stays at index 0
    // throughout.
    QCOMPARE(steps->ItemIndex(), 0);
}

void TestMainWindow::impossibleScaleRangeTurnsTheBoxesRed_data()
{
    QTest::addColumn<int>("maxScale");
    QTest::addColumn<int>("minScale");
    QTest::addColumn<bool>("red");
    // Only a maximum below the minimum is flagged; an equal range and a far negative minimum below
    // the maximum are accepted.
    QTest::newRow("max below min") << 5 << 6 << true;
    QTest::newRow("equal") << 6 << 6 << false;
    QTest::newRow("negative minimum") << 1 << -10000 << false;
}

void TestMainWindow::impossibleScaleRangeTurnsTheBoxesRed()
{
    QFETCH(int, maxScale);
    QFETCH(int, minScale);
    QFETCH(bool, red);
    Tfm_main window(Dialogs);
    auto* maxEdit = Control<TSpinEdit>(window, "teWaveMaxScale");
    auto* minEdit = Control<TSpinEdit>(window, "teWaveMinScale");
    // The minimum is set first, so setting the maximum completes the pair; both edits must carry
    // the same flag.
    minEdit->setValue(minScale);
    maxEdit->setValue(maxScale);
    QCOMPARE(maxEdit->Warning(), red);
    QCOMPARE(minEdit->Warning(), red);
    // The red base colour is the visible sign of the warning flag.
    QCOMPARE(maxEdit->palette().color(QPalette::Base) == QColor(Qt::red), red);
}

void TestMainWindow::pageKeysStepByThirtyWithinTheRange_data()
{
    QTest::addColumn<QString>("editName");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    // 99990 + 30 is clamped to the maximum 100000; 40 − 30 = 10 is clamped to the step count's
    // minimum 30; the minimum scale may go below zero, to −20.
    QTest::newRow("up to the top") << u"teWaveMaxScale"_qs << 99990 << int(Qt::Key_PageUp) << 100000;
    QTest::newRow("up by 30") << u"teWaveMaxScale"_qs << 100 << int(Qt::Key_PageUp) << 130;
    QTest::newRow("down to the bottom") << u"teNumSteps"_qs << 40 << int(Qt::Key_PageDown) << 30;
    QTest::newRow("down below zero") << u"teWaveMinScale"_qs << 10 << int(Qt::Key_PageDown) << -20;
    QTest::newRow("arrow steps by 1") << u"teNumSteps"_qs << 40 << int(Qt::Key_Up) << 41;
}

void TestMainWindow::pageKeysStepByThirtyWithinTheRange()
{
    QFETCH(QString, editName);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    Tfm_main window(Dialogs);
    auto* edit = Control<TSpinEdit>(window, editName.toLatin1().constData());
    edit->setValue(start);
    // The key was stored as int in the data table and is cast back here.
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(edit->value(), expected);
}

void TestMainWindow::spinEditsCannotBeTypedInto()
{
    Tfm_main window(Dialogs);
    auto* edit = Control<TSpinEdit>(window, "teNumSteps");
    QTest::keyClicks(edit, "5");
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Typing "5" then Backspace leaves 100: keyboard text does not change the value.
    QCOMPARE(edit->value(), 100);
}

void TestMainWindow::waveletChoiceSwitchesFramesAndKeepsTheirTexts()
{
    Tfm_main window(Dialogs);
    auto* wavelet = Control<QComboBox>(window, "cbWavelet");
    auto* alpha = Control<QLineEdit>(window, "wvAlpha");
    alpha->setText(Regional("2.5"));

    wavelet->setCurrentIndex(1);
    QVERIFY(!alpha->isVisibleTo(&window));
    QVERIFY(Control<QLineEdit>(window, "wvK0")->isVisibleTo(&window));
    // The Morlet frame's defaults: K0 6 and SIGMA 1.
    QCOMPARE(Control<QLineEdit>(window, "wvK0")->text(), u"6"_qs);
    QCOMPARE(Control<QLineEdit>(window, "wvSIGMA")->text(), u"1"_qs);
    QCOMPARE(window.Parameters().WaveletKind(), wkMorlet);

    wavelet->setCurrentIndex(0);
    QVERIFY(alpha->isVisibleTo(&window));
    QVERIFY(!Control<QLineEdit>(window, "wvK0")->isVisibleTo(&window));
    QCOMPARE(alpha->text(), Regional("2.5"));
    // Alpha's text survives the round trip through Morlet and still parses to 2.5.
    QCOMPARE(window.Parameters().ReadAlpha(), 2.5);
}

// Ranges, choices and defaults live once, in the schema; the form must offer exactly those,
// and the window's reads must give the defaults at start-up.
void TestMainWindow::formHoldsTheParameterSchema()
{
    Tfm_main window(Dialogs);
    const TAnalysisParams defaults;
    for (const TParamField field : kAllParamFields) {
        const TFieldTexts& texts = TextsOf(field);
        const TFieldRange& range = FieldRange(field);
        const QString name = QString::fromStdString(texts.Widget);
        // Each field's start-up read must equal the default held in TAnalysisParams.
        QCOMPARE(window.Parameters().Read(field), FieldValue(defaults, field));
        // Each block runs only when a widget of that type carries the field's name, so fields
        // shown by other widgets skip it.
        if (auto* spin = window.findChild<QSpinBox*>(name)) {
            QCOMPARE(double(spin->minimum()), range.Min);
            QCOMPARE(double(spin->maximum()), range.Max);
        }
        QStringList captions;
        for (const std::string& caption : texts.Captions)
            captions << QString::fromStdString(caption);
        if (auto* combo = window.findChild<QComboBox*>(name)) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            QCOMPARE(items, captions);
        }
        if (auto* group = window.findChild<TRadioGroup*>(name))
            QCOMPARE(group->Items(), captions);
        // For a choice field Max is the index of the last caption; three captions give Max 2.
        if (range.Type == TFieldType::Choice)
            QCOMPARE(double(captions.size() - 1), range.Max);
    }
}

// «авто» leaves the coefficient to each series; a number typed in the regional format sets
// it, but only strictly between -1 and 1, and anything else stops the run that reads it.
void TestMainWindow::backgroundBoxTakesAutoOrACoefficient()
{
    Tfm_main window(Dialogs);
    auto* box = Control<QComboBox>(window, "cbAr1");
    QVERIFY(box->isEditable());
    // NaN is what Ar1 returns while «авто» is chosen.
    QVERIFY(std::isnan(window.Parameters().Ar1()));
    box->setEditText(Regional("0.35"));
    QCOMPARE(window.Parameters().Ar1(), 0.35);
    box->setEditText(u"0"_qs);
    QCOMPARE(window.Parameters().Ar1(), 0.0);
    // 1 fails the strict bound, -1.5 lies outside, a word and an empty text do not parse; each
    // throws TulvoError only when read, not when typed.
    for (const QString& refused : {u"1"_qs, Regional("-1.5"), u"белый"_qs, QString()}) {
        box->setEditText(refused);
        bool threw = false;
        try {
            window.Parameters().Ar1();
        } catch (const TulvoError&) {
            threw = true;
        }
        QVERIFY2(threw, qPrintable(refused));
    }
    // Index 0 is «авто», which brings back NaN.
    box->setCurrentIndex(0);
    QVERIFY(std::isnan(window.Parameters().Ar1()));
    QCOMPARE(window.Parameters().Level(), 0.95);
    Control<QComboBox>(window, "cbLevel")->setCurrentIndex(2);
    // The level defaults to 0.95; index 2 gives 0.99.
    QCOMPARE(window.Parameters().Level(), 0.99);
}

void TestMainWindow::captionsAreWholeAndNothingOverlapsAtTheMinimumSize()
{
    Tfm_main window(Dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A resize below the minimum is clamped to the minimum.
    window.resize(window.minimumSize() - QSize(100, 100)); // refused: stays at the minimum
    QCOMPARE(window.size(), window.minimumSize());
    // A short wait lets the layout settle before geometries are read.
    QTest::qWait(20);

    auto* controls = Control<QWidget>(window, "pnParamControls");
    const QRect wavelets = Control<QWidget>(window, "pnWvParams")->geometry();
    for (QWidget* control : controls->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Mapped into the coordinates of the controls panel's parent, in which the wavelet panel's
        // geometry is compared.
        const QRect placed(control->mapTo(controls->parentWidget(), QPoint()), control->size());
        QVERIFY2(!placed.intersects(wavelets), qPrintable(control->objectName()));
        // Every pair of direct children is checked, so a single overlap names both widgets.
        for (QWidget* other : controls->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(other == control || !other->geometry().intersects(control->geometry()),
                     qPrintable(control->objectName() + u" and "_qs + other->objectName()));
        QVERIFY2(controls->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
    // All buttons, nested ones included, must be at least as wide as their size hint, so no
    // caption is cut.
    for (QAbstractButton* item : controls->findChildren<QAbstractButton*>())
        QVERIFY2(item->width() >= item->sizeHint().width() &&
                     item->height() >= item->minimumSizeHint().height(),
                 qPrintable(QStringLiteral("%1: %2 x %3, needs %4 x %5")
                                .arg(item->text())
                                .arg(item->width())
                                .arg(item->height())
                                .arg(item->sizeHint().width())
                                .arg(item->minimumSizeHint().height())));
}

TULVO_WINDOW_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
