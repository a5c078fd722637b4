// The open command: a text table or an image into a new data table, off the GUI thread.

#include "app/tfm_main.h"

#include "app/data_grid_model.h"
#include "data/data_loader.h"
#include "app/error_report.h"
#include "imaging/imagick.h"
#include "picture/indexed_picture.h"
#include "data/table_warnings.h"
#include "front/regional_format_qt.h"
#include "front/table_warning_texts.h"
#include "ui_tfm_main.h"
#include "app/user_dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <memory>

#include <string>

namespace {

const QStringList kNumberFormats = {QStringLiteral("как в системе"), QStringLiteral("точка"),
                                    QStringLiteral("запятая")};

// Starts in the folder of the file loaded last, with no name proposed: a proposed name that
// is not there would only grey out the dialog's Open button. Offers the number format.
TFileDialogSpec OpenDialogSpec(const QString& lastFile, int numberFormat)
{
    TFileDialogSpec spec;
    spec.Title = QStringLiteral("Open data file (text or image)");
    spec.Filters = {
        QStringLiteral("Все поддерживаемые (*.txt *.csv *.tsv *.dat *.bmp *.gif *.jpg *.jpeg "
                       "*.png *.tif *.tiff)"),
        QStringLiteral("Text files (*.txt *.csv *.tsv *.dat)"),
        QStringLiteral("Image files (*.bmp *.gif *.jpg *.jpeg *.png *.tif *.tiff)"),
        QStringLiteral("All files (*)")};
    spec.DefaultSuffix = QStringLiteral("TXT");
    spec.Directory = lastFile.isEmpty() ? QString() : QFileInfo(lastFile).absolutePath();
    spec.ChoiceCaption = QStringLiteral("Формат чисел:");
    spec.ChoiceItems = kNumberFormats;
    spec.ChoiceIndex = numberFormat;
    return spec;
}

// The system's format, the decimal separator found from the data; or the one the user named.
TReadingChoice ReadingChoice(int numberFormat)
{
    TReadingChoice choice(RegionalFormatFromLocale(QLocale::system()));
    if (numberFormat > 0) {
        choice.Format.DecimalSeparator = numberFormat == 1 ? '.' : ',';
        choice.FindDecimalSeparator = false;
    }
    return choice;
}

} // namespace

void Tfm_main::DoReadData()
{
    if (FRunner.IsRunning())
        return;
    const TOpenChoice answer =
        FDialogs.GetOpenFileName(this, OpenDialogSpec(FOpenFileName, FNumberFormat));
    if (answer.File.isEmpty())
        return;
    FNumberFormat = std::clamp(answer.Choice, 0, static_cast<int>(kNumberFormats.size()) - 1);
    OpenDataFile(answer.File);
}

void Tfm_main::OpenDataFile(const QString& fileName)
{
    if (FRunner.IsRunning())
        return;
    // The loaded table, its grid, the result and its readout stay until the new table is
    // complete: a failed open loses nothing.
    SetStatusText({});
    auto table = std::make_shared<TDataTable>();
    const std::string path = QFile::encodeName(fileName).toStdString();
    const TReadingChoice choice = ReadingChoice(FNumberFormat);
    FRunner.Start(
        [this, table, path, choice, fileName](
            TCommandProgress& progress) -> TCommandRunner::TCompletion {
            const auto showLineCounter = [&progress](long long lineCounter) {
                progress.SetStatusText(std::to_string(lineCounter));
                progress.ProcessPendingMessages();
            };
            const TLoaded loaded = LoadDataFile(path, choice, *table, showLineCounter);
            const std::optional<GreyImage>& grey = loaded.Picture;
            const QImage picture = grey ? GreyLevelPicture(grey->Width, grey->Height, grey->Pixels.data()) : QImage();
            const QString note = grey ? QString()
                                      : QString::fromStdString(
                                            LayoutNote(loaded.Layout, choice.Format));
            return [this, fileName, table, picture, note] {
                FinishLoad(fileName, std::move(*table), picture);
                if (!note.isEmpty()) // after the line counter
                    SetStatusText(StatusText() + QStringLiteral("  ") + note);
            };
        },
        [this, fileName](std::exception_ptr failure) { FailLoad(fileName, failure); });
}

void Tfm_main::FinishLoad(const QString& fileName, TDataTable&& table, const QImage& picture)
{
    FGridModel->SetTable(nullptr);
    mb = std::make_unique<TDataTable>(std::move(table));
    FOpenFileName = QFileInfo(fileName).absoluteFilePath();
    FGridModel->SetTable(mb.get());
    FillSeriesLists();
    ui->DBGrid1->setToolTip(FOpenFileName);
    FFilePanel->setText(QFileInfo(fileName).fileName());
    FFilePanel->setToolTip(FOpenFileName);
    ShowResult(picture); // the grey picture, or none: the earlier result went with its table
    // A picture's rows have no labels to warn about.
    ShowTableWarnings(picture.isNull() ? FindTableWarnings(*mb) : TTableWarnings());
}

void Tfm_main::ShowTableWarnings(const TTableWarnings& warnings)
{
    FShownWarnings = warnings;
    const auto gaps = static_cast<TGapFill>(ui->cbGaps->currentIndex());
    FWarningPanel->setText(QString::fromStdString(TableWarningSummary(warnings, gaps)));
    QStringList details;
    for (const std::string& line : TableWarningLines(warnings, gaps))
        details << QString::fromStdString(line);
    FWarningPanel->setToolTip(details.join(u'\n'));
}

void Tfm_main::FailLoad(const QString& fileName, std::exception_ptr failure)
{
    const QString counter = StatusText();
    SetStatusText((counter.isEmpty() ? QString() : counter + QStringLiteral("  ")) +
                  QStringLiteral("Not opened: ") + QFileInfo(fileName).fileName());
    const TFailureText described = DescribeFailure(failure);
    if (!described.Cancelled)
        ShowLoadErrorBox(FDialogs, this, described);
}
