// The fused orientations of the 2-D command: each lane filters, normalises, takes the contrast
// and measures its plane on a thread of its own.

#include "plane/bitmap_filter.h"

#include "engine/fp_checkpoint.h"
#include "engine/parallel_rows.h"
#include "plane/half_kernel.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

constexpr long double kOrientationClip = 3.5L;

// Reports the stages of one orientation as shares of its Rows rows of work, and gives the
// user's stop a chance before each.
class TStageProgress {
public:
    TStageProgress(TCommandProgress* progress, std::int64_t total, int rows, int stages)
        : Progress(progress), Total(total), Rows(rows), Stages(stages)
    {
    }
    void Begin()
    {
        if (Progress)
            Progress->CheckCancelled();
    }
    void End()
    {
        if (!Progress)
            return;
        const std::int64_t before = std::int64_t(Rows) * Done / Stages;
        ++Done;
        const std::int64_t after = std::int64_t(Rows) * Done / Stages;
        Progress->WorkDone(after - before, Total);
    }

private:
    TCommandProgress* Progress;
    std::int64_t Total;
    int Rows;
    int Stages;
    int Done = 0;
};

} // namespace

void TBitmapFilter::FilterOrientations(const TWave2D& Wave, TFilterOutput Output,
                                       const TOrientation* Orientations, int Count,
                                       TCommandProgress* Progress, std::int64_t TotalRows)
{
    if (Count < 1 || Count > kLanes)
        throw std::invalid_argument("FilterOrientations: 1 to 2 orientations at a time");
    if (Output != foRealPart && Output != foImagPart)
        throw std::invalid_argument("FilterOrientations: the real or the imaginary part only");
    for (int j = 0; j < Count; ++j)
        if (const TContrastKernel* kernel = Orientations[j].Contrast) {
            if (kernel->Rows() != Rows_ || kernel->Cols() != Cols_)
                throw std::invalid_argument("FilterOrientations: the contrast kernel's size "
                                            "differs from the plane's");
            Aux(j);
        }
    if (!SpectrumRe)
        FixSpectrum();
    // Each orientation on its own thread: a lane is a whole filtering with its own buffers,
    // so nothing is shared but the spectrum, which is only read.
    ForEachRowRange(static_cast<std::size_t>(Count), 1, [&](std::size_t begin, std::size_t end) {
        for (std::size_t j = begin; j < end; ++j)
            RunLane(static_cast<int>(j), Wave, Output, Orientations[j], Progress, TotalRows);
    });
    CheckFpFaults();
}

void TBitmapFilter::RunLane(int j, const TWave2D& Wave, TFilterOutput Output,
                            const TOrientation& o, TCommandProgress* Progress,
                            std::int64_t TotalRows)
{
    TStageProgress stages(Progress, TotalRows, Rows_, o.Contrast ? 4 : 3);
    TComplex* buffer = Lane(j);
    const TRealPlane plane = LanePlane(j);
    const bool realPart = Output == foRealPart;
    // Without a normalisation, which would clear them, the contrast pass sees the weighted
    // imaginary parts too, as Filter leaves them beside either output.
    const bool complexContrast = o.Contrast && !IsNormalisation(o.NormalizeKind);
    TComplex* aux = complexContrast ? Aux_[j].get() : nullptr;
    const TRealPlane imaginary{aux ? RealRows(aux) : nullptr, plane.Rows, plane.Cols,
                               plane.Stride};

    stages.Begin();
    const std::unique_ptr<THalfKernel> kernel = MakeHalfKernel(Wave, Kx, Ky, o.Scale, o.Angle);
    if (!realPart && !SpectrumIm && !complexContrast && kernel->OddPartVanishes()) {
        // An even wavelet's response to a real plane is real: its imaginary part is 0.
        for (std::size_t r = 0; r < plane.Rows; ++r)
            std::fill_n(plane.Row(r), plane.Cols, 0.0);
    } else {
        std::vector<double> scratch(4 * HalfCols(Cols_));
        TComplex* re = realPart ? buffer : nullptr;
        TComplex* im = realPart ? (complexContrast ? aux : nullptr) : buffer;
        MultiplyHalfSpectrum(*kernel, HalfCols(Cols_), SpectrumRe.get(), SpectrumIm.get(), re,
                             im, 0, Rows_, scratch.data());
        Inverse.Execute(buffer);
        if (complexContrast && realPart)
            Inverse.Execute(aux);
        if (complexContrast && !realPart) // the imaginary part is also the output
            for (std::size_t r = 0; r < plane.Rows; ++r)
                std::copy_n(plane.Row(r), plane.Cols, imaginary.Row(r));
    }
    stages.End();

    stages.Begin();
    // Filter's weighting by Scale / Count, then the normalisation, in one pass.
    const double factor = o.Scale / static_cast<double>(Count_);
    TMoments moments;
    if (complexContrast) {
        ScalePlane(plane, factor);
        ScalePlane(imaginary, factor);
    } else {
        double rawStdDev = 0;
        TExtremes raw;
        if (NeedsStdDev(o.NormalizeKind)) {
            const TMoments all = MomentsOf(plane);
            raw = {all.Min(), all.Max()};
            rawStdDev = static_cast<double>(all.Stats().StdDev);
        } else {
            raw = ExtremesOf(plane);
        }
        // Without the contrast pass, the statistics of the normalised plane clip it.
        moments = NormalisePlane(plane, raw, rawStdDev, factor, o.NormalizeKind, !o.Contrast);
    }
    stages.End();

    if (o.Contrast) {
        stages.Begin();
        TComplex* dy = Aux_[j].get();
        o.Contrast->Gradient(buffer, dy, complexContrast);
        const TRealPlane dyPlane{RealRows(dy), plane.Rows, plane.Cols, plane.Stride};
        const TMoments modulus = ModulusPlane(plane, dyPlane, 1.0 / static_cast<double>(Count_));
        moments = ClipPlane(plane, ClipRangeOf(modulus.Stats(), kOrientationClip));
        stages.End();
    }

    stages.Begin();
    LaneClip[j] = ClipRangeOf(moments.Stats(), kOrientationClip);
    stages.End();
}
