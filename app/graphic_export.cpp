/*
 * Prepares the save dialog for the displayed picture. It picks the first of GIF, PNG and BMP whose
 * coder accepts the picture's size and proposes a file name made from the last data file. When the
 * picture can be saved with axes, it adds the «с осями и подписями» filters. WithExtension
 * replaces a name's extension, IsWithAxesFilter recognises the extra filters by their shared
 * caption, and IsSameFile asks the file system whether two paths name one file.
 */
#include "app/graphic_export.h"

#include "imaging/output_formats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

// Shared by the filter captions and IsWithAxesFilter, so changing it changes both together.
const QString kWithAxes = QStringLiteral("с осями и подписями");

struct TSaveFormat {
    const char* Coder;
    QString Filter;
    QString Suffix;    // the dialog's default, without the point
    QString Extension; // of the proposed name
};

} // namespace

TFileDialogSpec SaveDialogSpec(const QString& lastDataFile, QSize pictureSize, bool withAxes,
                               const QString& lastSaveFolder)
{
    const TSaveFormat formats[] = {
        {"GIF", QStringLiteral("Gif image (*.gif)"), QStringLiteral("gif"), QStringLiteral(".GIF")},
        {"PNG", QStringLiteral("PNG image (*.png)"), QStringLiteral("png"), QStringLiteral(".png")},
        {"BMP", QStringLiteral("BMP image (*.bmp)"), QStringLiteral("bmp"), QStringLiteral(".bmp")},
    };
    const auto holds = [pictureSize](const TSaveFormat& format) {
        return OutputFormatProblem(format.Coder, static_cast<std::size_t>(pictureSize.width()),
                                   static_cast<std::size_t>(pictureSize.height()))
            .empty();
    };
    // If no coder accepts the size, GIF stays chosen.
    const TSaveFormat* chosen = &formats[0];
    for (const TSaveFormat& format : formats)
        if (holds(format)) {
            chosen = &format;
            break;
        }
    // An empty lastDataFile gives just the extension, e.g. ".GIF".
    QString proposed = WithExtension(lastDataFile, chosen->Extension);
    // Compared without case: on many file systems tall.GIF is tall.gif.
    if (!lastDataFile.isEmpty() && proposed.compare(lastDataFile, Qt::CaseInsensitive) == 0)
        proposed = WithExtension(lastDataFile, QStringLiteral("_spectrogram") + chosen->Extension);
    // Only the proposed file's name is kept; e.g. /data/tall.txt with folder /out becomes
    // /data/tall.GIF and then /out/tall.GIF.
    if (!lastSaveFolder.isEmpty())
        proposed = QDir(lastSaveFolder).filePath(QFileInfo(proposed).fileName());
    QStringList filters{formats[0].Filter, formats[1].Filter, formats[2].Filter};
    if (withAxes) // full colour: a GIF cannot hold it
        filters << QStringLiteral("PNG image ") + kWithAxes + QStringLiteral(" (*.png)")
                << QStringLiteral("BMP image ") + kWithAxes + QStringLiteral(" (*.bmp)");
    TFileDialogSpec spec;
    spec.Title = QStringLiteral("Save results");
    spec.Filters = filters;
    spec.DefaultSuffix = chosen->Suffix;
    spec.InitialFile = proposed;
    spec.SelectedFilter = chosen->Filter;
    return spec;
}

bool IsWithAxesFilter(const QString& filter)
{
    return filter.contains(kWithAxes);
}

QString WithExtension(const QString& fileName, const QString& extension)
{
    // Only the last path component is searched for a point, so a point in a folder name is never
    // taken for the extension.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype point = name.lastIndexOf(u'.');
    // E.g. /a.b/c.tar.gz: the name is c.tar.gz with its point at 5, so keep = 13 - 8 + 5 = 10,
    // giving /a.b/c.tar followed by the extension.
    const qsizetype keep = point < 0 ? fileName.size() : fileName.size() - name.size() + point;
    return fileName.left(keep) + extension;
}

bool IsSameFile(const QString& target, const QString& dataFile)
{
    if (target.isEmpty() || dataFile.isEmpty())
        return false;
    // The error_code overload does not throw: a missing file or any other error gives false.
    std::error_code error;
    return std::filesystem::equivalent(QFile::encodeName(target).toStdString(),
                                       QFile::encodeName(dataFile).toStdString(), error);
}
