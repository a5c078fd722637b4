#include "inference/coherence_rows.h"

#include "engine/memory_budget.h"

#include <algorithm>

namespace {

// The samples a stretch of the passes covers, at least: a pass reads BoxReach beyond what it
// writes, so each stretch is made again over three reaches on either side.
constexpr std::size_t kStretch = 2048;

std::size_t StretchOf(const TExtendedBox& box, std::size_t count)
{
    return std::min(count, std::max(kStretch, 24 * BoxReach(box)));
}

TLaneVector LaneBuffer(std::size_t count, const char* what)
{
    RequireMemory(CheckedMul(count, sizeof(TDoubleLanes), what), what);
    return {count, TDoubleLanes{0, 0, 0, 0}};
}

std::size_t Wrapped(std::ptrdiff_t k, std::size_t length)
{
    const std::ptrdiff_t l = static_cast<std::ptrdiff_t>(length);
    return static_cast<std::size_t>(((k % l) + l) % l);
}

TULVO_WIDE_VECTORS void Products(const TComplex* x, const TComplex* y, std::size_t count,
                                 double factor, TDoubleLanes* out)
{
    for (std::size_t q = 0; q < count; ++q) {
        const TComplex a = x[q], b = y[q];
        out[q] = TDoubleLanes{a.Re * a.Re + a.Im * a.Im, b.Re * b.Re + b.Im * b.Im,
                              a.Re * b.Re + a.Im * b.Im, a.Im * b.Re - a.Re * b.Im} *
                 factor;
    }
}

// to[q] += weight x from[q x stride] for q < count.
TULVO_WIDE_VECTORS void AddStrided(const TDoubleLanes* from, std::size_t stride,
                                   std::size_t count, double weight, TDoubleLanes* to)
{
    for (std::size_t q = 0; q < count; ++q)
        to[q] += weight * from[q * stride];
}

// A row of the ring, read every Stride samples, times Weight.
struct TTerm {
    const TDoubleLanes* Row;
    std::size_t Stride;
    double Weight;
};

// interior[q] += c1 + c2, the last rows that enter or leave it, and then sum[q] = interior[q]
// + a + b, the window's two end rows: one pass where three would read the interior. The sums
// are those of the separate passes, term by term in the same order.
TULVO_WIDE_VECTORS void MoveAndSum(TDoubleLanes* interior, TTerm c1, TTerm c2, TTerm a, TTerm b,
                                   std::size_t count, TDoubleLanes* sum)
{
    for (std::size_t q = 0; q < count; ++q) {
        const TDoubleLanes moved = interior[q] + c1.Weight * c1.Row[q * c1.Stride] +
                                   c2.Weight * c2.Row[q * c2.Stride];
        interior[q] = moved;
        sum[q] = moved + a.Weight * a.Row[q * a.Stride] + b.Weight * b.Row[q * b.Stride];
    }
}

// in[at + i] += x_i psi[i] for i < count, x_i the series' bin k + i; `mirror`: the bin of
// negative frequency -(k + i), the conjugate of r2c bin k + i's mirror.
TULVO_WIDE_VECTORS void FoldRun(const TComplex* bins, std::ptrdiff_t k, const double* psi,
                                std::size_t count, bool mirror, TComplex* in)
{
    if (mirror) {
        for (std::size_t i = 0; i < count; ++i) {
            const TComplex x = bins[-(k + static_cast<std::ptrdiff_t>(i))];
            in[i].Re += x.Re * psi[i];
            in[i].Im -= x.Im * psi[i];
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const TComplex x = bins[k + static_cast<std::ptrdiff_t>(i)];
        in[i].Re += x.Re * psi[i];
        in[i].Im += x.Im * psi[i];
    }
}

// Zeros at the positions [origin, origin + count) that lie outside the row [0, length).
void ZeroOutside(TDoubleLanes* values, std::ptrdiff_t origin, std::size_t count,
                 std::size_t length)
{
    const std::ptrdiff_t end = origin + static_cast<std::ptrdiff_t>(count);
    const std::ptrdiff_t inside = std::clamp<std::ptrdiff_t>(0, origin, end);
    const std::ptrdiff_t past =
        std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(length), origin, end);
    std::fill(values, values + (inside - origin), TDoubleLanes{0, 0, 0, 0});
    std::fill(values + (past - origin), values + count, TDoubleLanes{0, 0, 0, 0});
}

} // namespace

void CentredBins(const T1WaveTransformer& transformer, T1WaveTransformer::TWorkspace& work,
                 const double* values, std::size_t n, TPadding padding, double* padded,
                 TComplex* bins)
{
    double sum = 0;
    for (std::size_t j = 0; j < n; ++j)
        sum += values[j];
    const double mean = sum / static_cast<double>(n);
    for (std::size_t j = 0; j < n; ++j)
        padded[j] = values[j] - mean;
    const std::size_t m = static_cast<std::size_t>(transformer.Len());
    if (padding == pdMirror && m == 2 * n)
        std::reverse_copy(padded, padded + n, padded + n);
    else
        std::fill(padded + n, padded + m, 0.0);
    transformer.SeriesBins(padded, work, bins);
}

namespace {

std::size_t StretchCapacity(const TCoherencePlan& plan)
{
    std::size_t most = 1;
    for (const TCoherenceRowPlan& row : plan.Rows())
        most = std::max(most, StretchOf(row.Box, plan.Count(row.Step)) + 6 * BoxReach(row.Box));
    return most;
}

} // namespace

TCoherenceRows::TCoherenceRows(const TCoherencePlan& plan)
    : P(plan), In(AllocateComplex(plan.Length(), "the coherence rows")),
      OutX(AllocateComplex(plan.Length(), "the coherence rows")),
      OutY(AllocateComplex(plan.Length(), "the coherence rows")),
      Psi(AllocateReal(plan.Length(), "the coherence rows")),
      Front(LaneBuffer(StretchCapacity(plan), "the coherence rows")),
      Back(LaneBuffer(StretchCapacity(plan), "the coherence rows")),
      Ring(LaneBuffer(CheckedMul(plan.ScaleBox().Span, plan.Samples(), "the coherence rows"),
                      "the coherence rows")),
      Interior(LaneBuffer(plan.Samples(), "the coherence rows")),
      Sum(LaneBuffer(kStretch, "the coherence rows"))
{
    Changes.reserve(2 * plan.ScaleBox().Span + 2);
}

void TCoherenceRows::WaveletValues(const TCoherenceRowPlan& row)
{
    // The negative frequencies first, as in the band.
    const double* omega = P.Transformer().Omega().data();
    const std::ptrdiff_t negative = std::min<std::ptrdiff_t>(row.BandLast, -1);
    std::size_t filled = 0;
    if (row.BandFirst <= negative) {
        filled = static_cast<std::size_t>(negative - row.BandFirst + 1);
        P.Wave().RealSpectra(omega + P.Length() + row.BandFirst, filled, row.Scale, Psi.get());
    }
    if (row.BandLast >= 0) {
        const std::ptrdiff_t first = std::max<std::ptrdiff_t>(row.BandFirst, 0);
        P.Wave().RealSpectra(omega + first, static_cast<std::size_t>(row.BandLast - first + 1),
                             row.Scale, Psi.get() + filled);
    }
}

void TCoherenceRows::Transform(const TComplex* bins, const TCoherenceRowPlan& row,
                               TComplex* out)
{
    const std::size_t length = P.Length() / row.Step;
    TComplex* in = In.get();
    const double* psi = Psi.get();
    // The row's band, folded onto `length` bins: W at samples 0, Step, ... is their inverse
    // FFT. Bins of negative frequency mirror the r2c bins of the real series.
    // Runs of bins that neither cross frequency 0 nor the folded length's end.
    const auto runs = [&](const auto& f) {
        std::size_t at = Wrapped(row.BandFirst, length);
        for (std::ptrdiff_t k = row.BandFirst; k <= row.BandLast;) {
            const std::ptrdiff_t end = k < 0 ? std::min<std::ptrdiff_t>(row.BandLast, -1)
                                             : row.BandLast;
            const std::size_t count = std::min(static_cast<std::size_t>(end - k + 1), length - at);
            f(k, at, count);
            k += static_cast<std::ptrdiff_t>(count);
            at = (at + count) % length;
        }
    };
    runs([&](std::ptrdiff_t k, std::size_t at, std::size_t count) {
        FoldRun(bins, k, psi + (k - row.BandFirst), count, k < 0, in + at);
    });
    P.Backward(row.Step).Execute(in, out);
    runs([&](std::ptrdiff_t, std::size_t at, std::size_t count) {
        std::fill(in + at, in + at + count, TComplex{0.0, 0.0});
    });
}

void TCoherenceRows::SmoothInTime(const TCoherenceRowPlan& row, TDoubleLanes* out)
{
    const std::size_t count = P.Count(row.Step);
    const std::size_t h = BoxReach(row.Box), stretch = StretchOf(row.Box, count);
    const std::ptrdiff_t sh = static_cast<std::ptrdiff_t>(h);
    TDoubleLanes* a = Front.data();
    TDoubleLanes* b = Back.data();
    for (std::size_t c0 = 0; c0 < count; c0 += stretch) {
        const std::size_t c1 = std::min(count, c0 + stretch), span = c1 - c0 + 6 * h;
        // a[i] and b[i] stand for sample c0 - 3h + i; the first pass writes [h, span - h),
        // the second [2h, span - 2h), the third the stretch itself.
        const std::ptrdiff_t origin = static_cast<std::ptrdiff_t>(c0) - 3 * sh;
        const std::ptrdiff_t from = std::max<std::ptrdiff_t>(origin, 0);
        const std::ptrdiff_t to = std::min<std::ptrdiff_t>(origin + span, count);
        ZeroOutside(a, origin, span, count);
        Products(OutX.get() + from, OutY.get() + from, static_cast<std::size_t>(to - from),
                 row.Factor, a + (from - origin));
        BoxPass(a + h, span - 2 * h, row.Box, b + h);
        ZeroOutside(b + h, origin + sh, span - 2 * h, count);
        BoxPass(b + 2 * h, span - 4 * h, row.Box, a + 2 * h);
        ZeroOutside(a + 2 * h, origin + 2 * sh, span - 4 * h, count);
        BoxPass(a + 3 * h, c1 - c0, row.Box, out + c0);
    }
}

void TCoherenceRows::Run(const TComplex* binsX, const TComplex* binsY, TCoherenceSink& sink,
                         TCommandProgress* progress)
{
    const TScaleBox& box = P.ScaleBox();
    const std::size_t rows = box.Order.size();
    InteriorFirst = InteriorEnd = 0;
    InteriorStep = 1;
    std::size_t next = 0; // the next row to hand on, by increasing scale
    for (std::size_t i = 0; i < rows; ++i) {
        if (progress)
            progress->CheckCancelled();
        const std::size_t gridRow = box.Order[i];
        const TCoherenceRowPlan& row = P.Rows()[gridRow];
        WaveletValues(row);
        Transform(binsX, row, OutX.get());
        Transform(binsY, row, OutY.get());
        sink.Transforms(gridRow, OutX.get(), OutY.get(), P.Count(row.Step));
        SmoothInTime(row, Ring.data() + (i % box.Span) * P.Samples());
        for (; next < rows && box.Windows[next].Last <= i; ++next)
            Emit(next, sink);
    }
}

std::size_t TCoherenceRows::StepOf(std::size_t sortedRow) const
{
    return P.Rows()[P.ScaleBox().Order[sortedRow]].Step;
}

const TDoubleLanes* TCoherenceRows::RingRow(std::size_t sortedRow) const
{
    return Ring.data() + (sortedRow % P.ScaleBox().Span) * P.Samples();
}

void TCoherenceRows::MoveInterior(std::size_t first, std::size_t end, std::size_t step)
{
    TDoubleLanes* t = Interior.data();
    if (step != InteriorStep) { // a coarser step: keep the samples the two have in common
        const std::size_t ratio = step / InteriorStep;
        for (std::size_t q = 0, count = P.Count(step); q < count; ++q)
            t[q] = t[q * ratio];
        InteriorStep = step;
    }
    const std::vector<double>& cell = P.ScaleBox().Cell;
    Changes.clear();
    // Nothing kept: start again from zero, which also drops the rounding of the sums.
    InteriorCleared = first >= end || end <= InteriorFirst || first >= InteriorEnd;
    if (InteriorCleared)
        InteriorFirst = InteriorEnd = first;
    for (std::size_t l = InteriorFirst; l < std::min(first, InteriorEnd); ++l)
        Changes.emplace_back(l, -cell[l]);
    for (std::size_t l = std::max(end, InteriorFirst); l < InteriorEnd; ++l)
        Changes.emplace_back(l, -cell[l]);
    for (std::size_t l = first; l < std::min(end, InteriorFirst); ++l)
        Changes.emplace_back(l, cell[l]);
    for (std::size_t l = std::max(first, InteriorEnd); l < end; ++l)
        Changes.emplace_back(l, cell[l]);
    InteriorFirst = first;
    InteriorEnd = std::max(first, end);
}

void TCoherenceRows::Emit(std::size_t k, TCoherenceSink& sink)
{
    const TScaleBox::TWindow& w = P.ScaleBox().Windows[k];
    const std::size_t step = StepOf(w.Last), count = P.Count(step);
    const std::size_t gridRow = P.ScaleBox().Order[k];
    const std::size_t sa = step / StepOf(w.First), sb = step / StepOf(w.Last);
    const bool single = w.First == w.Last;
    if (!single)
        MoveInterior(w.First + 1, w.Last, step);
    TDoubleLanes* sum = Sum.data();
    TDoubleLanes* interior = Interior.data();
    for (std::size_t c0 = 0; c0 < count; c0 += kStretch) {
        const std::size_t c1 = std::min(count, c0 + kStretch);
        const TDoubleLanes* a = RingRow(w.First) + c0 * sa;
        if (single) {
            std::fill(sum, sum + (c1 - c0), TDoubleLanes{0, 0, 0, 0});
            AddStrided(a, sa, c1 - c0, 1.0, sum);
        } else {
            if (InteriorCleared)
                std::fill(interior + c0, interior + c1, TDoubleLanes{0, 0, 0, 0});
            // The last two changes go with the sum; a missing one adds nothing.
            TTerm last[2] = {{a, sa, 0.0}, {a, sa, 0.0}};
            for (std::size_t i = 0; i < Changes.size(); ++i) {
                const auto& [l, weight] = Changes[i];
                const std::size_t ratio = step / StepOf(l);
                const TTerm term{RingRow(l) + c0 * ratio, ratio, weight};
                if (i + 2 >= Changes.size())
                    last[i + 2 - Changes.size()] = term;
                else
                    AddStrided(term.Row, ratio, c1 - c0, weight, interior + c0);
            }
            MoveAndSum(interior + c0, last[0], last[1], {a, sa, w.FirstWeight},
                       {RingRow(w.Last) + c0 * sb, sb, w.LastWeight}, c1 - c0, sum);
        }
        sink.Smoothed(gridRow, step, c0, sum, c1 - c0);
    }
}
