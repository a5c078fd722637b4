/*
 * Builds and runs the program's main window: it sets up the form, status bar, wavelet parameter
 * frames and data grid, widens controls for the running fonts, places the window, and connects the
 * commands. Analyses run through FRunner, which gets a job built by StartAnalysis and a failure
 * handler; while it runs, the commands are disabled and the cancel button shows. Connections are
 * made last, in ConnectCommands, so the values set during FormCreate fire no slot; FormCreate
 * calls the handlers it needs itself. A close during a run cancels it and closes once the runner
 * reports it finished.
 */
#include "app/tfm_main.h"

#include "app/coherence_readout.h"
#include "app/cursor_readout.h"
#include "app/data_grid_model.h"
#include "data/data_table.h"
#include "app/error_report.h"
#include "app/frm_gauss.h"
#include "app/frm_morlet.h"
#include "app/gui_thread_parameters.h"
#include "front/output_directory.h"
#include "app/regional_text.h"
#include "app/status_progress.h"
#include "app/tfm_about.h"
#include "ui_frm_gauss.h"
#include "ui_frm_morlet.h"
#include "ui_tfm_main.h"
#include "app/user_dialogs.h"
#include "spectrogram/oned_command.h"
#include "front/parameter_texts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <algorithm>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>

Tfm_main::Tfm_main(TUserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::Tfm_main>()), FDialogs(dialogs),
      FLevelsCache(std::make_unique<TCoherenceLevelsCache>()), mb(std::make_unique<TDataTable>())
{
    // The pictures and the manual live in this library; a static library must register them.
    Q_INIT_RESOURCE(app);
    // Every ui member used below exists only after setupUi.
    ui->setupUi(this);
    // The button lies under the page control, where the window's layout has always put it.
    ui->btProcess->lower();
    auto* aboutGap = new QWidget(ui->ToolBar1);
    aboutGap->setFixedWidth(231);
    // A fixed gap before the About action moves it along the toolbar.
    ui->ToolBar1->insertWidget(ui->tbAbout, aboutGap);

    SetupStatusBar();

    frmGauss1 = new TfrmGauss(ui->pnWvParams);
    frmMorlet1 = new TfrmMorlet(ui->pnWvParams);
    ui->pnWvParams->layout()->addWidget(frmGauss1);
    ui->pnWvParams->layout()->addWidget(frmMorlet1);
    FControls = std::make_unique<TParameterControls>(*this);

    // The window, as parent, owns the model.
    FGridModel = new TDataGridModel(this);
    ui->DBGrid1->setModel(FGridModel);
    // Compact rows, as in a spreadsheet: the style's default leaves room for two lines.
    ui->DBGrid1->verticalHeader()->setDefaultSectionSize(ui->DBGrid1->fontMetrics().height() + 6);

    FitCaptions();
    SetUpResultReading();
    SetUpZoom();
    FormCreate();
    ConnectCommands();
}

void Tfm_main::SetupStatusBar()
{
    FStatusPanel = new QLabel(ui->StatusBar1);
    ui->StatusBar1->addWidget(FStatusPanel, 1);
    FWarningPanel = new QLabel(ui->StatusBar1);
    FWarningPanel->setObjectName(QStringLiteral("stWarnings"));
    ui->StatusBar1->addWidget(FWarningPanel);
    FFilePanel = new QLabel(ui->StatusBar1);
    FFilePanel->setObjectName(QStringLiteral("stFileName"));
    ui->StatusBar1->addPermanentWidget(FFilePanel);
    FProgress = new TStatusProgress(ui->StatusBar1);
    ui->StatusBar1->addPermanentWidget(FProgress);
    // Shown while a command runs: the same as Esc, for those who do not know it.
    FCancelButton = new QToolButton(ui->StatusBar1);
    FCancelButton->setText(QStringLiteral("Отмена"));
    FCancelButton->setToolTip(QStringLiteral("Stop the running command (Esc)"));
    FCancelButton->hide();
    ui->StatusBar1->addPermanentWidget(FCancelButton);
}

// Fonts differ from the ones the layout was drawn with: widen what would cut its captions,
// and keep the window from shrinking until its parts overlap.
void Tfm_main::FitCaptions()
{
    // Each control grows to its size hint but never shrinks.
    for (QWidget* captioned : std::initializer_list<QWidget*>{ui->cb_mscale, ui->cbGaussZ,
                                                              ui->rg_phase, ui->rg_steptp})
        captioned->resize(captioned->size().expandedTo(captioned->sizeHint()));
    // The palette lists stand under the output group: keep them there when it grew.
    int below = ui->rg_phase->geometry().bottom() + 5;
    // Each list stands at least 5 pixels below the one before it, starting below the phase group.
    for (QWidget* list : std::initializer_list<QWidget*>{ui->cb_palette, ui->cb_numcolors}) {
        list->move(list->x(), std::max(list->y(), below));
        below = list->geometry().bottom() + 5;
    }
    // The series choices stand right of the rest: move them along when the groups grew.
    int right = 0;
    for (const QWidget* other : std::initializer_list<QWidget*>{
             ui->cbGaussZ, ui->rg_phase, ui->rg_steptp, ui->cb_palette, ui->cb_numcolors})
        right = std::max(right, other->geometry().right());
    // The shift puts the padding caption 20 pixels right of the rightmost group: a right edge of
    // 400 with the caption at 410 shifts by 10, and it is 0 when there is room.
    const int shift = std::max(0, right + 20 - ui->stPadding->x());
    for (QWidget* choice : std::initializer_list<QWidget*>{ui->stPadding, ui->cbPadding,
                                                          ui->stDetrend, ui->cbDetrend,
                                                          ui->stGaps, ui->cbGaps})
        choice->move(choice->x() + shift, choice->y());
    QWidget* controls = ui->pnParamControls;
    QRect used;
    // The union of the direct children's rectangles, plus 16 and 4 pixels, is the least size at
    // which none is cut.
    for (const QWidget* child : controls->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        used |= child->geometry();
    controls->setMinimumSize(std::max(controls->minimumWidth(), used.right() + 16),
                             std::max(controls->minimumHeight(), used.bottom() + 4));
    // Taken after the panel's minimum has grown, so the window's minimum includes it.
    setMinimumSize(minimumSizeHint());
}

Tfm_main::~Tfm_main()
{
    // Waits for a running command, since its job holds pointers to this window and its table.
    FRunner.CancelAndWait();
}

void Tfm_main::FormCreate()
{
    FStepCaptions = ui->rg_steptp->Items();
    // Set before teWaveMaxScaleChange, which is called next with the logarithmic step chosen.
    ui->rg_steptp->setItemIndex(ssLogarithmic);
    teWaveMaxScaleChange();
    ui->page->setCurrentWidget(ui->tsParams);
    ui->cbWavelet->setFocus();
    PlaceOnScreen();
    frmMorlet1->ui->wvK0->setText(QStringLiteral("6"));
    frmMorlet1->ui->wvSIGMA->setText(QStringLiteral("1"));
    frmGauss1->ui->wvAlpha->setText(RegionalNumberText(1.25));
    cbWaveletChange();
}

void Tfm_main::PlaceOnScreen()
{
    const QRect screenArea = screen()->geometry();
    // Never below the size at which the controls overlap, on however small a screen.
    const int width = std::max(screenArea.width() * 3 / 4, minimumWidth());
    const int height = std::max(screenArea.height() * 3 / 4, minimumHeight());
    resize(width, height);
    move(screenArea.left() + (screenArea.width() - width) / 2,
         screenArea.top() + (screenArea.height() - height) / 2);
}

void Tfm_main::ConnectCommands()
{
    connect(ui->tbReadData, &QAction::triggered, this, &Tfm_main::DoReadData);
    connect(ui->tbTulvo1d, &QAction::triggered, this, &Tfm_main::DoTulvo1D);
    connect(ui->btProcess, &QPushButton::clicked, this, &Tfm_main::DoTulvo1D);
    connect(ui->tbCoherence, &QAction::triggered, this, &Tfm_main::DoCoherence);
    connect(ui->tbTulvo2d, &QAction::triggered, this, &Tfm_main::tbTulvo2dClick);
    connect(ui->tbSaveImage, &QAction::triggered, this, &Tfm_main::tbSaveImageClick);
    connect(ui->tbAbout, &QAction::triggered, this, &Tfm_main::tbAboutClick);

    // All three scale edits share one handler for values and one for keys, which gets the edit
    // that reported the key.
    for (TSpinEdit* scaleEdit : {ui->teWaveMaxScale, ui->teWaveMinScale, ui->teNumSteps}) {
        connect(scaleEdit, &QSpinBox::valueChanged, this, &Tfm_main::teWaveMaxScaleChange);
        connect(scaleEdit, &TSpinEdit::keyDown, this,
                [this, scaleEdit](int key) { teWaveMaxScaleKeyDown(scaleEdit, key); });
    }
    connect(ui->cbWavelet, &QComboBox::currentIndexChanged, this, &Tfm_main::cbWaveletChange);
    for (const TWaveletKind kind : {wkGaussian, wkMorlet})
        for (const TParamField field : WaveletFields(kind)) {
            auto* edit = findChild<QLineEdit*>(QString::fromStdString(TextsOf(field).Widget));
            connect(edit, &QLineEdit::textChanged, this,
                    [this, field] { wvParameterChange(field); });
        }
    // The warnings say what becomes of the empty cells.
    connect(ui->cbGaps, &QComboBox::currentIndexChanged, this,
            [this] { ShowTableWarnings(TTableWarnings(FShownWarnings)); });
    connect(ui->iImgScale, &QSlider::valueChanged, this, &Tfm_main::iImgScaleChange);

    connect(&FRunner, &TCommandRunner::statusText, this, &Tfm_main::SetStatusText);
    // Commands are disabled and the cancel button shown for the whole run; on stopping, the
    // progress display is finished.
    connect(&FRunner, &TCommandRunner::runningChanged, this, [this](bool running) {
        SetCommandsEnabled(!running);
        if (!running)
            FProgress->Finish();
    });
    connect(&FRunner, &TCommandRunner::workProgress, FProgress, &TStatusProgress::ShowWork);
    // Completes a close that closeEvent put off while a command ran.
    connect(&FRunner, &TCommandRunner::finished, this, [this] {
        if (FCloseWhenIdle)
            close();
    });
    auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(cancel, &QShortcut::activated, this, &Tfm_main::CancelCommand);
    connect(FCancelButton, &QToolButton::clicked, this, &Tfm_main::CancelCommand);
}

void Tfm_main::SetCommandsEnabled(bool enabled)
{
    for (QAction* command :
         {ui->tbReadData, ui->tbTulvo1d, ui->tbCoherence, ui->tbTulvo2d, ui->tbSaveImage})
        command->setEnabled(enabled);
    ui->btProcess->setEnabled(enabled);
    FCancelButton->setVisible(!enabled);
}

void Tfm_main::DoTulvo1D()
{
    // A second start during a run, or parameters that are not allowed, does nothing.
    if (FRunner.IsRunning() || !WaveletParametersAllowed())
        return;
    // The contour shown at the start is kept by the run: it makes every series' power.
    const TOneDOptions options{SignificanceBox()->isChecked()};
    StartAnalysis([this, options](TParameterSource& parameters, TCommandProgress& progress,
                                  const TDataTable& table) {
        return RunOneD(options, parameters, progress, table);
    });
}

void Tfm_main::tbTulvo2dClick()
{
    if (FRunner.IsRunning() || !WaveletParametersAllowed())
        return;
    // The output folder is read here, on the window's thread, and captured by value for the job.
    const std::string folder = OutputDirectory();
    StartAnalysis([this, folder](TParameterSource& parameters, TCommandProgress& progress,
                                 const TDataTable& table) {
        return RunTwoD(folder, parameters, progress, table);
    });
}

bool Tfm_main::StartAnalysis(TAnalysis analysis)
{
    // Raw pointers are captured; they outlive the job, since the destructor waits for it.
    TParameterSource* controls = FControls.get();
    const TDataTable* table = mb.get();
    if (FRunner.IsRunning())
        return false;
    FProgress->ShowBusy(); // until the command counts its first rows
    return FRunner.Start(
        [this, controls, table, analysis = std::move(analysis)](
            TCommandProgress& progress) -> TCommandRunner::TCompletion {
            // The parameter source is built inside the job, from the controls, this window and the
            // runner's cancel flag, once per run.
            TGuiThreadParameters parameters(*controls, *this, FRunner.CancelFlag());
            return analysis(parameters, progress, *table);
        },
        [this](std::exception_ptr failure) { ReportFailure(failure); });
}

void Tfm_main::ReportFailure(std::exception_ptr failure)
{
    // A cancel sets the status text, and the failure is reported as any other.
    if (DescribeFailure(failure).Cancelled)
        SetStatusText(QStringLiteral("Cancelled"));
    ShowDefaultErrorReport(FDialogs, this, failure);
}

void Tfm_main::tbAboutClick()
{
    Tfm_About about(this);
    about.exec();
}

QString Tfm_main::StatusText() const
{
    return FStatusPanel->text();
}

void Tfm_main::SetStatusText(const QString& text)
{
    FStatusPanel->setText(text);
}

QString Tfm_main::LoadedFileName() const
{
    return FFilePanel->text();
}

void Tfm_main::closeEvent(QCloseEvent* event)
{
    if (!FRunner.IsRunning()) {
        event->accept();
        return;
    }
    // Stop at the command's next checkpoint and close once it has wound up.
    FCloseWhenIdle = true;
    FRunner.Cancel();
    // Ignoring the event keeps the window open until the runner's finished signal closes it.
    event->ignore();
}

void Tfm_main::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only a single local file is accepted, and none while a command runs.
    if (!FRunner.IsRunning() && urls.size() == 1 && urls.constFirst().isLocalFile())
        event->acceptProposedAction();
}

void Tfm_main::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // A drop is checked again for a single local file before the file is opened.
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return;
    event->acceptProposedAction();
    OpenDataFile(urls.constFirst().toLocalFile());
}
