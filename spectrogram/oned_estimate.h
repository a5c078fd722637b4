#pragma once
// What a 1-D run will produce and need, known from the table's size and the number of
// scales before any work, so a run that cannot end well is refused at once.

#include "data/data_table.h"
#include "engine/analysis_kinds.h"
#include "imaging/imagick.h"

#include <cstddef>
#include <string>

// The rows below a 1-D picture's bands, where the sample labels go.
constexpr int kOneDLabelRows = 14;

// The size of the picture DoTulvo1D composes for `table` with `steps` scales: one column per
// row of the table and one band of steps + 1 rows per series, framed by the legend.
TPictureSize OneDPictureSize(const TDataTable& table, int steps);

// How many series a run without an observer analyses side by side: one a core when the
// series are several and small (each then has a matrix of its own), else 1 (the rows of one
// series are shared out).
std::size_t OneDSeriesLanes(std::size_t series, int steps, std::size_t samples);

// Whether the series of a run share the wavelet's weights (TRowWeights), made once for all
// instead of once a series: when there are several and the weights are small. `length` is
// the transform's, padding included.
bool OneDSharesWeights(std::size_t series, int steps, std::size_t length);

// What a run keeps beside its output's matrices.
struct TOneDKeeps {
    bool Significance = false; // one bit per point, where the power is significant
    bool PowerMatrix = false;  // a matrix per lane for the power beside the output's
    bool CommonScale = false;  // the 16-bit values of a power or amplitude output
    bool UnitEnergy = false;   // the two matrices of the transform at unit energy
};

// What a run of `outputKind` keeps when it makes every series' power (`power`) and the
// transform at unit energy (`unitEnergy`).
TOneDKeeps OneDKeepsOf(int outputKind, bool power, bool unitEnergy);

// The bytes a 1-D run over `table` with `steps` scales and `padding` holds at its peak: the
// series as transformed (padded), a coefficient matrix for each series analysed side by side
// (its rows cut back to the table's rows), the shared wavelet weights and the transform's
// buffers (of the padded length), the picture and what `keeps` says. The contrast pass, read
// per series, is not counted.
std::size_t OneDRunBytes(const TDataTable& table, int steps, TPadding padding,
                         const TOneDKeeps& keeps = {});

// Throws EOutOfMemory "Not enough memory for the 1-D run ...: X needed, Y available" when
// OneDRunBytes exceeds the memory budget; called before any work.
void RequireOneDMemory(const TDataTable& table, int steps, TPadding padding,
                       const TOneDKeeps& keeps = {});

// How a 1-D run's picture is written: in the format `Coder` ("PNG", "TIFF", ...), with the
// rulers around it (and the global spectra beside the bands: the rulers are wider), the cone
// of influence and/or the significance contour over it (each makes it full colour).
struct TOneDExport {
    std::string Coder;
    bool Axes = false;
    bool Cone = false;
    bool Significance = false;
    bool GlobalSpectra = false;

    bool FullColour() const { return Axes || Cone || Significance; }
};

// The size of the picture as it is written: OneDPictureSize, grown by the rulers with Axes.
TPictureSize OneDExportSize(const TDataTable& table, int steps, const TOneDExport& how);

// The bytes a 1-D run holds at its peak when its picture is written as `how` says: the
// analysis (OneDRunBytes, with what `keeps` says), or the picture with its full-colour drawing
// and the encoder's own needs (EncodingBytes), whichever is more.
std::size_t OneDRunAndExportBytes(const TDataTable& table, int steps, TPadding padding,
                                  const TOneDExport& how, const TOneDKeeps& keeps = {});

// Throws EOutOfMemory "Not enough memory for the 1-D run and its TIFF picture ...: X needed, Y
// available" when `held` bytes and OneDRunAndExportBytes exceed the memory budget; called
// before any work.
void RequireOneDRunAndExport(const TDataTable& table, int steps, TPadding padding,
                             const TOneDExport& how, std::size_t held,
                             const TOneDKeeps& keeps = {});
