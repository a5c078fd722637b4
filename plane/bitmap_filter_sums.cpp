// The filter's sum over orientations: the plain accumulator, and the fused orientations' lanes
// added to it clipped.

#include "plane/bitmap_filter.h"

#include "engine/fp_checkpoint.h"
#include "engine/memory_budget.h"
#include "engine/parallel_rows.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

void TBitmapFilter::ResetAccumulator()
{
    // Real sums in complex-sized blocks, for the alignment of FFTW's allocation.
    const std::size_t blocks = Count_ / 2 + 1;
    if (SumsRe_)
        std::fill_n(SumsRe_.get(), blocks, TComplex{0.0, 0.0});
    else
        SumsRe_ = AllocateComplex(blocks, "the accumulator");
    // The imaginary sums are dropped here. Accumulate allocates them again only once a work value
    // with a non-zero imaginary part arrives.
    SumsIm_.reset();
    SumsChanged();
}

void TBitmapFilter::Accumulate(double Weight)
{
    // Without a prior ResetAccumulator there is nothing to add to, so the call does nothing.
    if (!SumsRe_)
        return;
    const TComplex* work = Work_.get();
    double* re = RealRows(SumsRe_.get());
    for (std::size_t i = 0; i < Count_; ++i)
        re[i] += Weight * work[i].Re;
    if (!SumsIm_ &&
        std::any_of(work, work + Count_, [](const TComplex& z) { return z.Im != 0.0; }))
        SumsIm_ = AllocateComplex(Count_ / 2 + 1, "the accumulator");
    if (SumsIm_) {
        double* im = RealRows(SumsIm_.get());
        for (std::size_t i = 0; i < Count_; ++i)
            im[i] += Weight * work[i].Im;
    }
    SumsChanged();
}

TSeriesStats TBitmapFilter::SumStats() const
{
    // A value cached by a measured AccumulateOrientations is returned as is. Otherwise the real
    // sums are scanned as Rows_ dense rows of Cols_ values.
    if (SumStats_)
        return *SumStats_;
    TMoments moments;
    const double* sums = SumsRe();
    for (int r = 0; r < Rows_; ++r)
        moments.AddRow(sums + static_cast<std::size_t>(r) * Cols_, static_cast<std::size_t>(Cols_));
    return moments.Stats();
}

void TBitmapFilter::AccumulateOrientations(int First, int Count, bool MeasureSums)
{
    if (!SumsRe_)
        return;
    if (First < 0 || Count < 0 || First + Count > kLanes)
        throw std::invalid_argument("AccumulateOrientations: no such lanes");
    std::vector<TMoments> rowMoments(MeasureSums ? static_cast<std::size_t>(Rows_) : 0);
    TRealPlane planes[kLanes] = {};
    for (int j = 0; j < Count; ++j)
        planes[j] = LanePlane(First + j);
    // Each share of rows adds every lane's clipped values into its own rows of the sums and fills
    // only those rows' entries of rowMoments, so no two threads write the same element. LaneClip
    // holds the ranges that RunLane measured.
    ForEachRowRange(static_cast<std::size_t>(Rows_), LeastRowsPerShare(Cols_),
                    [&](std::size_t begin, std::size_t end) {
                        AddClippedRows(RealRows(SumsRe_.get()), static_cast<std::size_t>(Cols_),
                                       planes, LaneClip + First, Count, begin, end,
                                       MeasureSums ? rowMoments.data() : nullptr);
                    });
    SumsChanged();
    if (MeasureSums) {
        // Rows in their order: the same statistics however the rows were shared out.
        TMoments all;
        for (const TMoments& row : rowMoments)
            all.Add(row);
        SumStats_ = all.Stats();
    }
    CheckFpFaults();
}
