#pragma once
// The save dialog of the displayed picture.

#include "app/user_dialogs.h"

#include <QSize>

class QString;

// The save dialog for a picture of `pictureSize`: GIF, PNG or BMP, the first of them that can
// hold the picture chosen. It proposes the last data file's name with that format's extension
// (".GIF", ".png", ".bmp"), or, where that would name the data file itself (a picture loaded
// for the 2-D mode), the name with "_spectrogram" before the extension.
TFileDialogSpec SaveDialogSpec(const QString& lastDataFile, QSize pictureSize);

// `fileName` with its extension (from the last point of the name on) replaced by
// `extension` (point included), or `extension` appended to a name without one.
QString WithExtension(const QString& fileName, const QString& extension);

// Whether `target` names the file `dataFile` (also through a link); false when either is
// missing.
bool IsSameFile(const QString& target, const QString& dataFile);
