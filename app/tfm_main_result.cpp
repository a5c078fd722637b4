// The result view and the export of the displayed picture.

#include "app/tfm_main.h"

#include "app/error_report.h"
#include "app/graphic_export.h"
#include "picture/picture_export.h"
#include "app/cursor_readout.h"
#include "app/result_image.h"
#include "app/status_progress.h"
#include "app/result_rulers.h"
#include "app/result_zoom.h"
#include "ui_tfm_main.h"
#include "app/user_dialogs.h"
#include "engine/errors.h"
#include "imaging/image_formats.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace {

// Why the picture is not saved to `target`, or nothing.
std::string SaveRefusal(const QString& target, const QString& dataFile, bool withAxes)
{
    // The data-file check comes first, so the data file is refused in every format, with or
    // without axes.
    if (IsSameFile(target, dataFile))
        return "The picture is not saved over the loaded data file " +
               QDir::toNativeSeparators(target).toStdString() + "; choose another name";
    // The format is judged from the target's extension. A plain picture may still go to GIF.
    if (withAxes && CoderByExtension(QFile::encodeName(target).toStdString()) == "GIF")
        return "A picture «с осями и подписями» is in full colour, which a GIF cannot hold; "
               "save it as PNG or BMP";
    return {};
}

} // namespace

void Tfm_main::ShowResult(QImage picture)
{
    // The zoom is re-applied after the reading is cleared. A caller that has a reading shows it
    // after this returns.
    ui->iResult->SetPicture(picture);
    ShowOneDReading(nullptr); // a 1-D run gives its reading after its picture
    iImgScaleChange();
}

void Tfm_main::SetUpZoom()
{
    auto* percent = new QLabel(ui->iPanel);
    percent->setObjectName(QStringLiteral("stZoom"));
    percent->setAlignment(Qt::AlignCenter);
    // The label starts at kGreatestZoom, the widest percentage, so its sizeHint sets the panel
    // width once for all zooms.
    percent->setText(QString::number(kGreatestZoom) + QStringLiteral(" %"));
    ui->iPanelLayout->insertWidget(0, percent);
    // The panel keeps its width unless the widest percentage needs more.
    ui->iPanel->setFixedWidth(std::max(ui->iPanel->minimumWidth(), percent->sizeHint().width()));
    FZoom = new TResultZoom(ui->iImgScale, percent, ui->ScrollBox1, ui->iResult, FRulers);

    auto* fit = new QToolButton;
    fit->setObjectName(QStringLiteral("tbFitWidth"));
    fit->setText(QStringLiteral("По ширине"));
    fit->setToolTip(QStringLiteral("Zoom the picture to the width of the view (Ctrl+wheel "
                                   "zooms at the pointer)"));
    // This needs FResultBar and FRulers, so SetUpResultReading must run before SetUpZoom. Index 0
    // puts the fit button ahead of the cone and significance boxes.
    FResultBar->insertWidget(0, fit);
    connect(fit, &QToolButton::clicked, FZoom, &TResultZoom::FitWidth);
}

void Tfm_main::iImgScaleChange()
{
    FZoom->Apply();
}

void Tfm_main::ClearResult()
{
    // ShowResult with a null picture also drops the reading and the rulers' axes.
    ShowResult(QImage());
    SetStatusText({});
}

void Tfm_main::tbSaveImageClick()
{
    const QImage picture = ui->iResult->Picture();
    if (FRunner.IsRunning() || picture.isNull())
        return;
    // The maker is empty when the rulers offer no annotated picture. Its presence is passed to the
    // dialog spec.
    const auto annotate = FRulers->AnnotatedPictureMaker();
    const TSaveChoice choice = FDialogs.GetSaveFileName(
        this, SaveDialogSpec(FOpenFileName, picture.size(), bool(annotate), FLastSaveFolder));
    const QString target = choice.File;
    if (target.isEmpty())
        return;
    // The picture is drawn with axes only when a maker exists and the user picked the with-axes
    // filter.
    const bool withAxes = annotate && IsWithAxesFilter(choice.Filter);
    if (const std::string refusal = SaveRefusal(target, FOpenFileName, withAxes); !refusal.empty()) {
        ShowDefaultErrorReport(FDialogs, this, std::make_exception_ptr(EGeneric(refusal)));
        return;
    }
    // The wait cursor is restored in both the completion and the failure handler. A path that
    // skipped it would leave the cursor stuck.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FProgress->ShowBusy(); // the image library does not say how far it got
    FRunner.Start(
        [this, picture, target, withAxes, annotate](TCommandProgress&) -> TCommandRunner::TCompletion {
            // Annotation and export both run on the worker, on the picture copied before the
            // dialog.
            ExportGraphic(withAxes ? annotate(picture) : picture,
                          QFile::encodeName(target).toStdString());
            return [this, target] {
                QApplication::restoreOverrideCursor();
                // The folder is remembered only after a save succeeds, so a failed save keeps the
                // earlier folder.
                FLastSaveFolder = QFileInfo(target).absolutePath();
                SetStatusText(QStringLiteral("Saved ") + QDir::toNativeSeparators(target));
            };
        },
        [this](std::exception_ptr failure) {
            QApplication::restoreOverrideCursor();
            ReportFailure(failure);
        });
}
