/*
 * Implements the dialog interface with Qt. Both file dialogs are built by RunFileDialog in Qt's
 * own widget dialog. It can add a list of choices under the file list, and it keeps a typed name's
 * extension in step with the filter the user picks. FilterSuffix reads the extension from a filter
 * text and serves both that code and callers. Errors are shown in a modal critical box, and
 * documents are passed to the desktop's handler.
 */
#include "app/user_dialogs.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QUrl>

#include <algorithm>

namespace {

// A name already typed with the extension of one of the filters takes that of the filter
// just chosen, so that the choice of a format is not undone by the old extension.
void FollowFilterSuffix(QFileDialog& dialog, const QStringList& filters, const QString& suffix)
{
    const QStringList files = dialog.selectedFiles();
    // Only a save dialog with a typed name is touched; in an open dialog the name must match an
    // existing file and is left alone.
    if (dialog.acceptMode() != QFileDialog::AcceptSave || files.isEmpty())
        return;
    const QFileInfo typed(files.constFirst());
    const bool known = std::any_of(filters.begin(), filters.end(), [&](const QString& filter) {
        return typed.suffix().compare(FilterSuffix(filter), Qt::CaseInsensitive) == 0;
    });
    // For example, with filters "PNG (*.png)" and "BMP (*.bmp)", a typed "plot.png" becomes
    // "plot.bmp" when BMP is picked, while "plot.data" stays as it is. A name without an extension
    // is kept too, and the default suffix set by the caller applies to it.
    if (known && !typed.suffix().isEmpty())
        dialog.selectFile(typed.completeBaseName() + u'.' + suffix);
}

// The open dialog reads only Choice and the save dialog only File, so one runner can serve both.
struct TDialogAnswer {
    TSaveChoice File;
    int Choice = 0;
};

// The spec's choice as a list under the file list, in Qt's own dialog, whose layout takes it.
QComboBox* AddChoice(QFileDialog& dialog, const TFileDialogSpec& spec)
{
    if (spec.ChoiceItems.isEmpty())
        return nullptr;
    // The native dialog has no layout to put widgets in, so the list forces Qt's widget dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    // Without a grid layout no list is added, and the answer falls back to spec.ChoiceIndex.
    if (!grid)
        return nullptr;
    auto* list = new QComboBox(&dialog);
    list->setObjectName(QStringLiteral("cbChoice"));
    list->addItems(spec.ChoiceItems);
    list->setCurrentIndex(spec.ChoiceIndex);
    auto* caption = new QLabel(spec.ChoiceCaption, &dialog);
    caption->setBuddy(list);
    // The caption and list go on a new row below every existing row.
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(list, row, 1);
    return list;
}

TDialogAnswer RunFileDialog(QWidget* parent, const TFileDialogSpec& spec,
                            QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, spec.Title);
    const QComboBox* choice = AddChoice(dialog, spec);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    dialog.setNameFilters(spec.Filters);
    if (!spec.SelectedFilter.isEmpty())
        dialog.selectNameFilter(spec.SelectedFilter);
    dialog.setDefaultSuffix(spec.DefaultSuffix);
    // The lambda holds dialog and spec by reference; both outlive the connection, because the
    // dialog is destroyed when this function returns.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &spec](const QString& filter) {
                         const QString suffix = FilterSuffix(filter);
                         // A filter such as "All files (*)" has no suffix, so the current default
                         // suffix and the typed name are kept.
                         if (suffix.isEmpty())
                             return;
                         dialog.setDefaultSuffix(suffix);
                         FollowFilterSuffix(dialog, spec.Filters, suffix);
                     });
    if (!spec.Directory.isEmpty())
        dialog.setDirectory(spec.Directory);
    if (!spec.InitialFile.isEmpty())
        dialog.selectFile(spec.InitialFile);
    // Cancelling gives an empty file, with Choice 0 and an empty filter.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()},
            choice ? choice->currentIndex() : spec.ChoiceIndex};
}

} // namespace

QString FilterSuffix(const QString& filter)
{
    // For "PNG image (*.png)" the scan starts after "*." and stops at ")", giving "png". For
    // "Images (*.png *.bmp)" only the first pattern counts, giving "png". "All files (*)" has no
    // "*.", so the result is empty.
    const qsizetype start = filter.indexOf(QStringLiteral("*."));
    if (start < 0)
        return {};
    qsizetype end = start + 2;
    while (end < filter.size() && filter[end].isLetterOrNumber())
        ++end;
    return filter.mid(start + 2, end - start - 2);
}

void TQtDialogs::ShowError(QWidget* parent, const QString& title, const QString& text,
                           QMessageBox::StandardButton button)
{
    QMessageBox box(QMessageBox::Critical, title, text, button, parent);
    box.exec();
}

TOpenChoice TQtDialogs::GetOpenFileName(QWidget* parent, const TFileDialogSpec& spec)
{
    const TDialogAnswer answer = RunFileDialog(parent, spec, QFileDialog::AcceptOpen);
    // The filter chosen in an open dialog is dropped.
    return {answer.File.File, answer.Choice};
}

TSaveChoice TQtDialogs::GetSaveFileName(QWidget* parent, const TFileDialogSpec& spec)
{
    // Qt's save dialog asks before overwriting and refuses a folder that does not exist.
    return RunFileDialog(parent, spec, QFileDialog::AcceptSave).File;
}

void TQtDialogs::OpenDocument(const QString& path)
{
    // The result of openUrl is not checked, so the caller cannot learn whether it worked.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
