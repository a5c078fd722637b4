#pragma once
// The save dialog of the displayed picture.

#include "app/user_dialogs.h"

#include <QSize>

class QString;

// The save dialog for a picture of `pictureSize`: GIF, PNG or BMP, the first of them that can
// hold the picture chosen, and, when `withAxes`, PNG and BMP «с осями и подписями» (the
// picture with what the view draws around and on it). It proposes the last data file's name
// with that format's extension (".GIF", ".png", ".bmp"), or, where that would name the data
// file itself (a picture loaded for the 2-D mode), the name with "_spectrogram" before the
// extension; in `lastSaveFolder` when there is one, else beside the data file.
TFileDialogSpec SaveDialogSpec(const QString& lastDataFile, QSize pictureSize, bool withAxes = false,
                               const QString& lastSaveFolder = {});

// Whether the dialog's `filter` is one of the pictures «с осями и подписями».
bool IsWithAxesFilter(const QString& filter);

// `fileName` with its extension (from the last point of the name on) replaced by
// `extension` (point included), or `extension` appended to a name without one.
QString WithExtension(const QString& fileName, const QString& extension);

// Whether `target` names the file `dataFile` (also through a link); false when either is
// missing.
bool IsSameFile(const QString& target, const QString& dataFile);
