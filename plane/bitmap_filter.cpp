/*
 * Filters a complex plane held in Work_ by a wavelet kernel in the frequency domain. The plane's
 * forward spectrum is made once, by FixSpectrum on the first Filter call, and reused for every
 * later scale and angle, so it is the spectrum of Work_ as it stood then, whatever later calls
 * write there. Each Filter multiplies it by a half-spectrum kernel into two lane planes, inverts
 * both and rebuilds the complex elements in Work_. The normalisations act on the real parts and
 * then zero the imaginary ones.
 */
#include "plane/bitmap_filter.h"

#include "engine/fp_checkpoint.h"
#include "engine/memory_budget.h"
#include "engine/parallel_rows.h"
#include "plane/half_kernel.h"

#include <algorithm>

// Work_ is sized for whichever is larger, the Count_ complex elements or kLanes half-spectrum
// planes, because Filter reuses its memory as lane 0.
TBitmapFilter::TBitmapFilter(int Rows, int Cols)
    : Cols_(Cols),
      Rows_(Rows),
      Count_(PlaneElementCount(Rows, Cols, "the plane")),
      HalfCount_(HalfSpectrumCount(Rows, Cols, "the plane")),
      Work_(AllocateComplex(std::max(Count_, CheckedMul(HalfCount_, kLanes, "the plane")),
                            "the plane")),
      Forward(Rows, Cols, FftDirection::Forward),
      Inverse(Rows, Cols, FftDirection::Backward),
      Kx(AngularFrequencies(Cols)),
      Ky(AngularFrequencies(Rows))
{
}

TComplex* TBitmapFilter::Aux(int j)
{
    // Auxiliary planes are allocated on first use and then kept for later calls.
    if (!Aux_[j])
        Aux_[j] = AllocateComplex(HalfCount_, "a working plane");
    return Aux_[j].get();
}

TRealPlane TBitmapFilter::LanePlane(int j) const
{
    // Rows are PaddedCols(Cols_) doubles apart, the layout the in-place real transform works in.
    return {RealRows(Lane(j)), static_cast<std::size_t>(Rows_), static_cast<std::size_t>(Cols_),
            PaddedCols(Cols_)};
}

void TBitmapFilter::FixSpectrum()
{
    const std::size_t cols = static_cast<std::size_t>(Cols_), padded = PaddedCols(Cols_);
    const TComplex* work = Work_.get();
    auto transformed = [&](double TComplex::*part) {
        ComplexBuffer spectrum = AllocateComplex(HalfCount_, "the spectrum cache");
        double* rows = RealRows(spectrum.get());
        // Element i goes to row i / cols, column i % cols of the padded layout: with cols 5 and
        // padded width p, i = 7 lands at p + 2.
        for (std::size_t i = 0; i < Count_; ++i)
            rows[i / cols * padded + i % cols] = work[i].*part;
        Forward.Execute(spectrum.get());
        return spectrum;
    };
    // The imaginary spectrum is made only when some element has a nonzero imaginary part;
    // otherwise SpectrumIm stays null.
    const bool imaginary =
        std::any_of(work, work + Count_, [](const TComplex& z) { return z.Im != 0.0; });
    ComplexBuffer re = transformed(&TComplex::Re);
    // SpectrumRe is set last, so a null SpectrumRe still means no cache if the second allocation
    // throws.
    SpectrumIm = imaginary ? transformed(&TComplex::Im) : nullptr;
    SpectrumRe = std::move(re);
}

void TBitmapFilter::Filter(const TWave2D& Wave, TFilterOutput Output, double Scale,
                           double Angle)
{
    if (!SpectrumRe)
        FixSpectrum();
    const std::unique_ptr<THalfKernel> kernel = MakeHalfKernel(Wave, Kx, Ky, Scale, Angle);
    const std::size_t halfCols = HalfCols(Cols_);
    // The real part in Work's own memory, the imaginary part beside it.
    TComplex* re = Lane(0);
    TComplex* im = Aux(0);
    // Rows are split among the cores; each share has its own scratch of 4 halfCols doubles.
    ForEachRowRange(static_cast<std::size_t>(Rows_), LeastRowsPerShare(Cols_),
                    [&](std::size_t begin, std::size_t end) {
                        std::vector<double> scratch(4 * halfCols);
                        MultiplyHalfSpectrum(*kernel, halfCols, SpectrumRe.get(),
                                             SpectrumIm.get(), re, im, static_cast<int>(begin),
                                             static_cast<int>(end), scratch.data());
                    });
    // The two inverse transforms, of the real and imaginary part, run as two shares of one item
    // each.
    ForEachRowRange(2, 1, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            Inverse.Execute(k == 0 ? re : im);
    });
    // Back to complex elements, last first: each lands at or after the place its real part
    // is read from, so nothing is overwritten before it is read.
    const std::size_t cols = static_cast<std::size_t>(Cols_), padded = PaddedCols(Cols_);
    const double* x = RealRows(re);
    const double* y = RealRows(im);
    TComplex* work = Work_.get();
    for (std::size_t i = Count_; i-- > 0;) {
        const std::size_t at = i / cols * padded + i % cols;
        work[i] = {x[at], y[at]};
    }
    // FinishFilterOutput applies the chosen output form and Scale to each element, in parallel
    // shares.
    ForEachRowRange(Count_, kLeastElementsPerShare, [&](std::size_t begin, std::size_t end) {
        FinishFilterOutput(Output, Count_, Scale, work, begin, end);
    });
    CheckFpFaults();
}

TSeriesStats TBitmapFilter::Stats() const
{
    const TSeriesStats stats = SeriesStats(RealParts());
    CheckFpFaults();
    return stats;
}

// Every normalisation leaves real values only.
void TBitmapFilter::FinishNormalisation()
{
    // Clearing the imaginary parts keeps every element's value equal to its real part for later
    // filtering and statistics.
    ForEachRowRange(Count_, kLeastElementsPerShare, [&](std::size_t begin, std::size_t end) {
        ClearImaginaryParts(Work_.get(), begin, end);
    });
    CheckFpFaults();
}

void TBitmapFilter::NormalizeMinMax()
{
    ::NormalizeMinMax(RealParts());
    FinishNormalisation();
}

void TBitmapFilter::NormalizeLog()
{
    ::NormalizeLog(RealParts());
    FinishNormalisation();
}

void TBitmapFilter::NormalizeStdDev()
{
    ::NormalizeStdDev(RealParts());
    FinishNormalisation();
}

void TBitmapFilter::ClipNormalize(long double K)
{
    ::ClipNormalize(RealParts(), K);
    FinishNormalisation();
}
