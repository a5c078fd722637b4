/*
 * Turns one series into the rows of its coefficient matrix, one row per scale. The series is
 * transformed once, by r2c into bins on the kernel's real route or by a full complex FFT
 * otherwise, and every row starts from that shared transform. TransformRows deals rows to the
 * cores through a shared atomic counter, a few rows per claim. Each thread works in a workspace
 * taken from the transformer and given back when its share ends.
 */
#include "engine/transform_rows.h"

#include "engine/memory_budget.h"
#include "engine/padding.h"
#include "engine/parallel_rows.h"
#include "engine/row_kernel.h"
#include "engine/row_weights.h"
#include "engine/scales.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace {

// Phase is tested first, so it wins over L1Norm; only the first n values of Buf are read, so a
// padded tail is dropped.
void StoreRow(const TComplex* Buf, int n, double Scale, bool L1Norm, bool Phase, double* Row)
{
    if (Phase) {
        for (int j = 0; j < n; ++j)
            Row[j] = CArg(Buf[j]);
    } else if (L1Norm) {
        for (int j = 0; j < n; ++j)
            Row[j] = Buf[j].Re;
    } else {
        for (int j = 0; j < n; ++j)
            Row[j] = Buf[j].Re * Scale;
    }
}

// The complex route, for wavelets whose spectrum the real route does not know.
void ComplexRouteRow(const T1WaveTransformer& Transformer, const TWave1D& Wave,
                     const TComplex* SeriesSpectrum, int Samples, double Scale, bool L1Norm,
                     bool Phase, TComplex* Buf, double* Row)
{
    const int n = Transformer.Len();
    // The shared spectrum is copied first because the multiply and inverse FFT work in place;
    // without the copy, the next row would start from this row's output.
    std::copy(SeriesSpectrum, SeriesSpectrum + n, Buf);
    Transformer.MultiplyBySpectrum(Wave, Buf, Scale);
    Transformer.BackwardFFT(Buf);
    StoreRow(Buf, Samples, Scale, L1Norm, Phase, Row);
}

ComplexBuffer& Ensure(ComplexBuffer& buffer, const T1WaveTransformer& Transformer)
{
    // Made on the first call and kept in the workspace, so a workspace reused later from the spare
    // list already has it.
    if (!buffer)
        buffer = Transformer.NewBuffer();
    return buffer;
}

// A padded series' spectrum or bins times PaddingGain; nothing changes without padding.
void ApplyPaddingGain(TComplex* values, std::size_t count, std::size_t samples,
                      std::size_t length)
{
    // With samples equal to length there is no padding, and the loop is skipped entirely.
    if (samples == length)
        return;
    const double gain = PaddingGain(samples, length);
    for (std::size_t k = 0; k < count; ++k)
        values[k] = {values[k].Re * gain, values[k].Im * gain};
}

void SeriesSpectrum(const T1WaveTransformer& Transformer, const double* Series,
                    std::size_t Samples, TComplex* Out)
{
    const std::size_t n = static_cast<std::size_t>(Transformer.Len());
    // The first Len values become real parts with zero imaginary parts, so Series must hold Len
    // values, padding included; Samples only decides the gain.
    for (std::size_t j = 0; j < n; ++j)
        Out[j] = {Series[j], 0.0};
    Transformer.ForwardFFT(Out);
    ApplyPaddingGain(Out, n, Samples, n);
}

void SeriesBins(const T1WaveTransformer& Transformer, const double* Series, std::size_t Samples,
                T1WaveTransformer::TWorkspace& Work)
{
    // Work.Bins is Len / 2 + 1, the count the r2c leaves, so only those bins take the gain.
    Transformer.SeriesBins(Series, Work, Work.SeriesBins.get());
    ApplyPaddingGain(Work.SeriesBins.get(), Work.Bins, Samples,
                     static_cast<std::size_t>(Transformer.Len()));
}

// A matrix this large is written past the cache: it does not fit, and the passes after the
// transform read it from memory anyway. Measured with a last-level cache of 32 MB: eight
// series of 24 MB matrices ran 5 % faster streamed, those of 8 and 16 MB the same either way.
constexpr std::size_t kStreamedMatrixBytes = std::size_t{16} << 20;

// Rows claimed a few at a time, so that a share that falls behind (a busy core) is helped,
// and so that progress and cancellation are heard every few milliseconds.
std::size_t RowsPerClaim(std::size_t n) { return std::max<std::size_t>(1, 32768 / n); }

} // namespace

bool PhaseIsFlat(const TWave1D& Wave)
{
    // Only TSDog1D, or a type derived from it, counts as flat; any other wavelet has its phase
    // computed.
    return dynamic_cast<const TSDog1D*>(&Wave) != nullptr;
}

void TransformRow(const T1WaveTransformer& Transformer, const TWave1D& Wave,
                  const double* Series, std::size_t Samples, double Scale, bool L1Norm,
                  bool Phase, TComplex* Buf, double* Row)
{
    const TRowKernel kernel = KernelFor(Transformer, Wave, Samples);
    if (!RealRoute(kernel)) {
        SeriesSpectrum(Transformer, Series, Samples, Buf);
        Transformer.MultiplyBySpectrum(Wave, Buf, Scale);
        Transformer.BackwardFFT(Buf);
        StoreRow(Buf, static_cast<int>(Samples), Scale, L1Norm, Phase, Row);
        return;
    }
    // The workspace goes back to the transformer's spare list when this handle leaves scope at the
    // end of the function.
    const T1WaveTransformer::WorkspaceHandle work = Transformer.TakeWorkspace();
    SeriesBins(Transformer, Series, Samples, *work);
    kernel.Row(work->SeriesBins.get(), Scale, TRowForm{L1Norm, Phase}, *work, Row);
}

void TransformRows(const T1WaveTransformer& Transformer, const TWave1D& Wave,
                   const TRowsRequest& Request)
{
    const std::size_t len = static_cast<std::size_t>(Transformer.Len());
    // Samples of 0 keeps all Len values per row; this n is both the row stride in Coefs and the
    // sample count given to the padding gain.
    const std::size_t n = Request.Samples ? Request.Samples : len;
    const std::vector<double>& scales = *Request.Scales;
    const TRowKernel kernel = KernelFor(Transformer, Wave, n);
    const bool powerRows = Request.Modulus != TRowModulus::None || Request.Imag;
    // Checked before any row is made, so a request that fails here throws without writing Coefs.
    if (powerRows && !kernel.Morlet && !kernel.Dog)
        throw std::invalid_argument("TransformRows: power rows need Morlet or the DoG wavelet");
    const bool real = RealRoute(kernel);
    // The calling thread's workspace holds the shared series transform until the function returns,
    // so the bins and spectrum pointers below stay valid while every share reads them.
    const T1WaveTransformer::WorkspaceHandle first = Transformer.TakeWorkspace();
    // Every row starts from the same transform of the series, made once: bit for bit what
    // each row would compute again.
    if (real)
        SeriesBins(Transformer, Request.Series, n, *first);
    else
        SeriesSpectrum(Transformer, Request.Series, n,
                       Ensure(first->SeriesSpectrum, Transformer).get());
    const TComplex* bins = first->SeriesBins.get();
    const TComplex* spectrum = first->SeriesSpectrum.get();
    // Weights are used only on the real route, and only when Serve accepts this scale grid;
    // otherwise every row gets an empty TRowValues.
    const TRowWeights* weights =
        real && Request.Weights && Request.Weights->Serve(scales) ? Request.Weights : nullptr;
    // Example: Len 1000 gives 32768 / 1000 = 32 rows per claim; Len 40000 gives 0, raised to 1.
    const std::size_t perClaim = RowsPerClaim(len);
    // Example: 200 scales of 10000 samples are 16,000,000 bytes, under the 16,777,216-byte
    // threshold, so those rows are not streamed.
    const bool stream = scales.size() * n * sizeof(double) >= kStreamedMatrixBytes;
    std::atomic<std::size_t> next{0};
    ForEachShare(scales.size(), perClaim, [&](std::size_t, std::size_t, std::size_t) {
        const T1WaveTransformer::WorkspaceHandle work = Transformer.TakeWorkspace();
        TComplex* complexBuf = real ? nullptr : Ensure(work->Complex, Transformer).get();
        for (;;) {
            // With 100 scales and 32 per claim, claims start at 0, 32, 64 and 96, the last one
            // ending at 100; any later claim begins at 128 or beyond and ends its share.
            const std::size_t begin = next.fetch_add(perClaim);
            if (begin >= scales.size())
                return;
            const std::size_t end = std::min(begin + perClaim, scales.size());
            // Asked once per claim, before that claim's rows are made.
            if (Request.Progress)
                Request.Progress->CheckCancelled();
            for (std::size_t k = begin; k < end; ++k) {
                // Row k starts k * n values into Coefs, and only the thread whose claim holds k
                // writes it.
                double* row = Request.Coefs + k * n;
                TBlockStats* stats = Request.RowStats ? &(*Request.RowStats)[k] : nullptr;
                const double factor = Request.RowFactors ? (*Request.RowFactors)[k] : 1.0;
                const TRowValues made =
                    weights ? TRowValues{weights->Plus(k), weights->Minus(k)} : TRowValues{};
                if (Request.Imag) {
                    kernel.ComplexRow(bins, scales[k], factor, *work, row, Request.Imag + k * n,
                                      made);
                    continue;
                }
                if (real) {
                    const TRowForm form{Request.L1Norm, Request.Phase, Request.Modulus, factor};
                    const TRowRetouch retouch =
                        Request.Retouch ? TRowRetouch([&, k](double* v) { Request.Retouch(k, v); })
                                        : TRowRetouch{};
                    kernel.Row(bins, scales[k], form, *work, row, made, stream, stats,
                               Request.Moments, retouch);
                    continue;
                }
                // On the complex route the row is stored first, its statistics are then taken from
                // the stored values, and Retouch runs last over them.
                ComplexRouteRow(Transformer, Wave, spectrum, static_cast<int>(n), scales[k],
                                Request.L1Norm, Request.Phase, complexBuf, row);
                if (stats)
                    *stats = BlockStatsOf(row, n, Request.Moments);
                if (Request.Retouch)
                    Request.Retouch(k, row);
            }
            if (Request.Progress)
                Request.Progress->WorkDone(static_cast<std::int64_t>(end - begin),
                                           Request.ProgressTotal);
        }
    });
}

void WaveletTransform1D(const T1WaveTransformer& Transformer, int Steps, const TWave1D& Wave,
                        double MaxScale, double MinScale, const std::vector<double>& Series,
                        bool L1Norm, int StepKind, bool Phase, std::vector<double>& Coefs,
                        TCommandProgress* Progress)
{
    const std::size_t n = static_cast<std::size_t>(Transformer.Len());
    // Only a series shorter than Len is refused; values past Len are never read.
    if (Series.size() < n)
        throw std::invalid_argument("WaveletTransform1D: the series is shorter than the plans");
    const std::vector<double> grid = ScaleGrid(StepKind, MaxScale, MinScale, Steps);
    const std::size_t count = CheckedMul(grid.size(), n, "the coefficient matrix");
    // A Coefs that already has the right size is reused without a memory check or a reallocation.
    if (Coefs.size() != count) {
        RequireMemory(CheckedMul(count, sizeof(double), "the coefficient matrix"),
                      "the coefficient matrix");
        Coefs.resize(count);
    }
    // Samples stays 0, so each row keeps all Len values; RowStats, Weights and Retouch stay unset.
    TRowsRequest request;
    request.Series = Series.data();
    request.Scales = &grid;
    request.L1Norm = L1Norm;
    request.Phase = Phase;
    request.Coefs = Coefs.data();
    request.Progress = Progress;
    request.ProgressTotal = static_cast<std::int64_t>(grid.size());
    TransformRows(Transformer, Wave, request);
}
