/*
 * Estimates, from the table's size and the number of scales alone, the picture's size, how many
 * series run side by side, whether the wavelet weights are shared, and the peak bytes of a 1-D run
 * with or without writing its picture. OneDRunBytes sums the padded series, one coefficient matrix
 * per lane plus what TOneDKeeps adds, the shared weights, the transform buffers and the 8-bit
 * picture; OneDRunAndExportBytes sets that against the picture's writing. Every product and sum
 * goes through CheckedMul and CheckedAdd, labelled with what it sizes, and the Require functions
 * pass the total to RequireMemory.
 */
#include "spectrogram/oned_estimate.h"

#include "engine/analysis_kinds.h"
#include "engine/memory_budget.h"
#include "engine/padding.h"
#include "engine/parallel_rows.h"
#include "imaging/output_formats.h"
#include "spectrogram/annotations.h"
#include "spectrogram/result_axes.h"

#include <algorithm>

#include <string>

namespace {

// The transform keeps the series' spectrum and a work row, both complex.
constexpr std::size_t kTransformBuffers = 2;
// A real and an imaginary double, 16 bytes a complex value.
constexpr std::size_t kComplexBytes = 2 * sizeof(double);

// Series whose matrix holds at most this many values go side by side, one a core: their rows
// are too few to share out, and a matrix more per core is little.
constexpr std::size_t kSideBySideValues = std::size_t{1} << 20;

// Shared weights of at most this many bytes: more would take much memory for a saving that
// is small beside the rest of each series' work.
constexpr std::size_t kSharedWeightsBytes = std::size_t{32} << 20;

// The wavelet's values at each bin and at its mirror, for every scale.
std::size_t WeightsBytes(int steps, std::size_t length)
{
    const char* const what = "the wavelet weights";
    // Only bins 0 to length/2 are counted, and negative steps count as none: 10 scales over a
    // length of 1024 give 10 × 513 values, 82,080 bytes.
    const std::size_t values =
        CheckedMul(static_cast<std::size_t>(std::max(steps, 0)), length / 2 + 1, what);
    return CheckedMul(values, 2 * sizeof(double), what);
}

std::size_t SeriesCount(const TDataTable& table)
{
    // The first column is not a series; a table with no other column has none.
    return table.ColumnCount() > 1 ? static_cast<std::size_t>(table.ColumnCount() - 1) : 0;
}

} // namespace

TPictureSize OneDPictureSize(const TDataTable& table, int steps)
{
    // Each series takes steps + 1 rows: 3 series at 20 steps give 63 rows, then the label rows and
    // the frame.
    const std::size_t bands =
        CheckedMul(SeriesCount(table), static_cast<std::size_t>(steps) + 1, "the picture");
    return {CheckedAdd(static_cast<std::size_t>(table.RowCount()), kFrameWidth, "the picture"),
            CheckedAdd(bands, kOneDLabelRows + kFrameHeight, "the picture")};
}

TOneDKeeps OneDKeepsOf(int outputKind, bool power, bool unitEnergy)
{
    TOneDKeeps keeps;
    // The power output keeps its significance bits anyway, and only a non-power output needs a
    // second matrix for the power; the common scale is kept for the power kinds whatever `power`
    // says.
    keeps.Significance = power || outputKind == okPower;
    keeps.PowerMatrix = power && outputKind != okPower;
    keeps.CommonScale = IsPowerKind(outputKind);
    keeps.UnitEnergy = unitEnergy;
    return keeps;
}

namespace {

// What `keeps` adds to a run of `series` x `steps` x `samples` with `lanes` side by side.
std::size_t KeptBytes(const TOneDKeeps& keeps, std::size_t series, std::size_t steps,
                      std::size_t samples, std::size_t lanes)
{
    const char* const what = "the 1-D run";
    const std::size_t values = CheckedMul(steps, samples, what);
    const std::size_t matrix = CheckedMul(values, sizeof(double), what);
    std::size_t bytes = 0;
    if (keeps.Significance)
        bytes = CheckedMul(CheckedMul(series, steps, what), (samples + 63) / 64 * 8, what);
    if (keeps.PowerMatrix)
        bytes = CheckedAdd(bytes, CheckedMul(matrix, lanes, what), what);
    // Two bytes a value for each series, and only with several series, as the run keeps these
    // bands only then.
    if (keeps.CommonScale && series > 1)
        bytes = CheckedAdd(bytes, CheckedMul(CheckedMul(values, series, what), 2, what), what);
    if (keeps.UnitEnergy)
        bytes = CheckedAdd(bytes, CheckedMul(matrix, 2, what), what);
    return bytes;
}

} // namespace

std::size_t OneDRunBytes(const TDataTable& table, int steps, TPadding padding,
                         const TOneDKeeps& keeps)
{
    const char* const what = "the 1-D run";
    const auto samples = static_cast<std::size_t>(table.RowCount());
    const auto length = static_cast<std::size_t>(PaddedLength(table.RowCount(), padding));
    const std::size_t series = CheckedMul(CheckedMul(SeriesCount(table), length, what),
                                          sizeof(double), what);
    const std::size_t lanes = OneDSeriesLanes(SeriesCount(table), steps, samples);
    // The matrix's rows hold the table's samples, not the padded length the series and buffers
    // take.
    const std::size_t matrix =
        CheckedMul(CheckedMul(static_cast<std::size_t>(steps), samples, what), sizeof(double), what);
    const std::size_t coefs = CheckedAdd(
        CheckedMul(matrix, lanes, what),
        KeptBytes(keeps, SeriesCount(table), static_cast<std::size_t>(std::max(steps, 0)),
                  samples, lanes),
        what);
    // Counted only when the weights are shared; otherwise none are counted here.
    const std::size_t weights = OneDSharesWeights(SeriesCount(table), steps, length)
                                    ? WeightsBytes(steps, length)
                                    : 0;
    // Two complex rows of the padded length: a length of 1000 takes 32,000 bytes.
    const std::size_t buffers = CheckedMul(length, kTransformBuffers * kComplexBytes, what);
    const TPictureSize picture = OneDPictureSize(table, steps);
    // One byte a pixel, the picture being indexed.
    const std::size_t pixels = CheckedMul(picture.Width, picture.Height, what);
    return CheckedAdd(CheckedAdd(CheckedAdd(series, coefs, what), weights, what),
                      CheckedAdd(buffers, pixels, what), what);
}

std::size_t OneDSeriesLanes(std::size_t series, int steps, std::size_t samples)
{
    const std::size_t values = static_cast<std::size_t>(std::max(steps, 0)) * samples;
    // 50 scales over 20,000 samples make 1,000,000 values, under 2^20, so several such series go
    // side by side, at most one per worker slot.
    if (series < 2 || values > kSideBySideValues)
        return 1;
    return std::min(series, WorkerSlots());
}

bool OneDSharesWeights(std::size_t series, int steps, std::size_t length)
{
    // Shared only between several series and up to 32 MiB: 10 scales at a length of 1024 take
    // about 80 KB.
    return series > 1 && WeightsBytes(steps, length) <= kSharedWeightsBytes;
}

void RequireOneDMemory(const TDataTable& table, int steps, TPadding padding,
                       const TOneDKeeps& keeps)
{
    const std::string what = "the 1-D run (" + std::to_string(SeriesCount(table)) +
                             " series of " + std::to_string(table.RowCount()) + " samples, " +
                             std::to_string(steps) + " scales)";
    RequireMemory(OneDRunBytes(table, steps, padding, keeps), what.c_str());
}

TPictureSize OneDExportSize(const TDataTable& table, int steps, const TOneDExport& how)
{
    TPictureSize size = OneDPictureSize(table, steps);
    // Without Axes the written picture keeps the run's size; the global spectra only widen the
    // margins.
    if (how.Axes) {
        const QMargins margins = AxesMargins(how.GlobalSpectra);
        size.Width = CheckedAdd(size.Width, margins.left() + margins.right(), "the picture");
        size.Height = CheckedAdd(size.Height, margins.top() + margins.bottom(), "the picture");
    }
    return size;
}

std::size_t OneDRunAndExportBytes(const TDataTable& table, int steps, TPadding padding,
                                  const TOneDExport& how, const TOneDKeeps& keeps)
{
    const char* const what = "the 1-D run";
    const TPictureSize picture = OneDPictureSize(table, steps);
    const std::size_t pixels = CheckedMul(picture.Width, picture.Height, what);
    std::size_t writing = 0;
    if (how.FullColour()) {
        // Drawn in 4 bytes a pixel and kept in 3, then encoded from those 3.
        const TPictureSize drawn = OneDExportSize(table, steps, how);
        const std::size_t grown = CheckedMul(drawn.Width, drawn.Height, what);
        // A full-colour pixel takes 7 bytes while the drawing and the 3-byte copy are both held,
        // or 3 bytes beside the encoder's own needs, whichever is more.
        writing = std::max(CheckedMul(grown, 7, what),
                           CheckedAdd(CheckedMul(grown, 3, what),
                                      EncodingBytes(how.Coder, drawn.Width, drawn.Height,
                                                    TPixelDepth::FullColour),
                                      what));
    } else {
        // The indexed picture is encoded as the run made it, so only the encoder's bytes are
        // added.
        writing = EncodingBytes(how.Coder, picture.Width, picture.Height);
    }
    // The larger of the two is taken, as the header describes: the analysis, or the indexed
    // picture with its writing.
    return std::max(OneDRunBytes(table, steps, padding, keeps),
                    CheckedAdd(pixels, writing, what));
}

void RequireOneDRunAndExport(const TDataTable& table, int steps, TPadding padding,
                             const TOneDExport& how, std::size_t held, const TOneDKeeps& keeps)
{
    const std::string what = "the 1-D run and its " + how.Coder + " picture (" +
                             std::to_string(SeriesCount(table)) + " series of " +
                             std::to_string(table.RowCount()) + " samples, " +
                             std::to_string(steps) + " scales)";
    // `held` is added before the budget check, so bytes already in use count against it.
    RequireMemory(CheckedAdd(OneDRunAndExportBytes(table, steps, padding, how, keeps), held,
                             what.c_str()),
                  what.c_str());
}
