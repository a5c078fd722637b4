#include "twod/twod_estimate.h"

#include "engine/errors.h"
#include "engine/memory_budget.h"
#include "imaging/imagick.h"
#include "imaging/output_formats.h"

#include <string>

namespace {

constexpr std::size_t kFrames = 32;
constexpr std::size_t kPlanes = 3;
constexpr std::size_t kComplexBytes = 2 * sizeof(double);
// A frame's clipped levels (double), its 8-bit picture and its BMP file in memory.
constexpr std::size_t kFrameBytesPerCell = sizeof(double) + 2;

// The 2-D results are always a GIF and a TIFF: no other format is suggested.
void RequireFramesFit(const char* coder, std::size_t rows, std::size_t cols)
{
    const std::string problem = OutputFormatLimit(coder, cols, rows);
    if (!problem.empty())
        throw EImageError("Cannot write the 2-D results, an animated GIF and a TIFF: " + problem);
}

// The checks of a run over a rows x cols matrix; `held` bytes are needed beside the run's own.
void RequireTwoDMatrix(std::size_t rows, std::size_t cols, std::size_t held,
                       const std::string& what)
{
    // The normalisations divide by the count less one (standard deviation).
    if (rows * cols < 2)
        throw EGeneric("A matrix of a single value cannot be analysed in 2-D: its normalisation "
                       "needs at least two values");
    RequireFramesFit("GIF", rows, cols);
    RequireFramesFit("TIFF", rows, cols);
    RequireMemory(CheckedAdd(TwoDRunBytes(rows, cols), held, what.c_str()), what.c_str());
}

std::string MatrixText(std::size_t rows, std::size_t cols)
{
    return std::to_string(rows) + " x " + std::to_string(cols);
}

} // namespace

std::size_t TwoDRunBytes(std::size_t rows, std::size_t cols)
{
    const char* const what = "the 2-D run";
    const std::size_t cells = CheckedMul(rows, cols, what);
    const std::size_t perCell = kPlanes * kComplexBytes + kFrameBytesPerCell;
    return CheckedAdd(CheckedMul(cells, perCell, what), AssemblyBytes(kFrames, cols, rows), what);
}

void RequireTwoDRun(const TDataTable& table)
{
    const auto rows = static_cast<std::size_t>(table.RowCount());
    const auto cols = static_cast<std::size_t>(table.ColumnCount());
    RequireTwoDMatrix(rows, cols, 0,
                      "the 2-D run (a matrix of " + MatrixText(rows, cols) + ", " +
                          std::to_string(kFrames) + " frames)");
}

void RequireTwoDRunOfPicture(const TInput& input)
{
    if (!input.MayBeImage)
        return;
    const std::optional<TPictureSize> size = PingPictureSize(
        {reinterpret_cast<const std::uint8_t*>(input.Bytes.data()), input.Bytes.size()});
    if (!size)
        return;
    const char* const what = "the picture's table";
    const std::size_t table = CheckedMul(CheckedMul(size->Height, size->Width, what),
                                         kTableCellBytes, what);
    RequireTwoDMatrix(size->Height, size->Width, table,
                      "the 2-D run (a picture of " + MatrixText(size->Height, size->Width) +
                          ", its table and " + std::to_string(kFrames) + " frames)");
}
