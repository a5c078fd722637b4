#pragma once
// Loading a data file, the one entry for the window and the batch tool: an image file by its
// extension, otherwise a text table sorted ascending by its first column.

#include "data/data_table.h"
#include "data/image_table.h"
#include "data/input_bytes.h"
#include "imaging/imagick.h"
#include "data/text_layout.h"
#include "data/text_reader.h"

#include <functional>
#include <optional>
#include <string>

// Called with the input's bytes before anything of them is decoded or parsed; it may throw to
// refuse the input at once (a 2-D run refuses a picture too large for it from its header).
using TInputCheck = std::function<void(const TInput&)>;

// What a load found besides the table.
struct TLoaded {
    std::optional<GreyImage> Picture; // the input was taken as an image
    TTextLayout Layout;               // a text table was read under this layout
};

// Closes `table`, then fills it from `input`: an image when it may be one and starts with a
// picture's signature, otherwise a text table, read under the layout its first lines show
// (data/layout_detection.h) as `choice` allows. Failures as for LoadDataFile, and those of
// `check`.
TLoaded LoadData(const TInput& input, const TReadingChoice& choice, TDataTable& table,
                 const TLoadProgress& progress = {}, const TInputCheck& check = {});

// Closes `table`, then fills it from the regular file at `path`, read once (ReadInputFile).
// On any failure `table` is left closed (no partial data) and the failure is thrown:
// ELineError for a line error, ETableError, EFileError, EOutOfMemory, ECancelled from
// `progress`, EImageError.
TLoaded LoadDataFile(const std::string& path, const TReadingChoice& choice, TDataTable& table,
                     const TLoadProgress& progress = {}, const TInputCheck& check = {});
