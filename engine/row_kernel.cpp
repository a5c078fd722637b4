#include "engine/row_kernel.h"

#include "engine/vector_clones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The element loops of a row, each with an AVX2 version (engine/vector_clones.h).

TULVO_WIDE_VECTORS void ScaledValues(const double* in, std::size_t count, double scale,
                                     double* out)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = in[i] * scale;
}

// e[k] = bins[k] x (plus[k] + minus[k]) / 2: the bins times the wavelet's even part, from
// its values at each bin's frequency and at the mirror bin's. Bins 0 and n / 2 are their own
// mirror: there the sum is twice the value.
TULVO_WIDE_VECTORS void TimesEvenPart(const TComplex* bins, const double* plus,
                                      const double* minus, std::size_t count, TComplex* e)
{
    for (std::size_t k = 0; k < count; ++k) {
        const double part = (plus[k] + minus[k]) / 2;
        e[k] = {bins[k].Re * part, bins[k].Im * part};
    }
}

// o[k] = bins[k] x (plus[k] - minus[k]) / 2i: the bins times the wavelet's odd part.
TULVO_WIDE_VECTORS void TimesOddPart(const TComplex* bins, const double* plus,
                                     const double* minus, std::size_t count, TComplex* o)
{
    for (std::size_t k = 0; k < count; ++k) {
        const double part = (plus[k] - minus[k]) / 2;
        o[k] = {bins[k].Im * part, -bins[k].Re * part};
    }
}

// o[k] = bins[k] x values[k] / i: the bins times the odd part of the analytic form of an
// even wavelet, which equals its even part at positive frequencies.
TULVO_WIDE_VECTORS void TimesAnalyticOddPart(const TComplex* bins, const double* values,
                                             std::size_t count, TComplex* o)
{
    for (std::size_t k = 0; k < count; ++k)
        o[k] = {bins[k].Im * values[k], -bins[k].Re * values[k]};
}

// re[j] = (re[j]^2 + im[j]^2) x factor; im null: re[j]^2 x factor.
TULVO_WIDE_VECTORS void SquaredModuli(double* re, const double* im, std::size_t count,
                                      double factor)
{
    if (!im) {
        for (std::size_t j = 0; j < count; ++j)
            re[j] = re[j] * re[j] * factor;
        return;
    }
    for (std::size_t j = 0; j < count; ++j)
        re[j] = (re[j] * re[j] + im[j] * im[j]) * factor;
}

// re[j] = sqrt(re[j]^2 + im[j]^2) x factor.
TULVO_WIDE_VECTORS void Moduli(double* re, const double* im, std::size_t count, double factor)
{
    for (std::size_t j = 0; j < count; ++j)
        re[j] = std::sqrt(re[j] * re[j] + im[j] * im[j]) * factor;
}

// row[0..n) = values[0..n), bypassing the cache where the processor can: a matrix larger
// than the cache would otherwise be read from memory before every line is written over.
void StreamRow(const double* values, std::size_t n, double* row)
{
    std::size_t j = 0;
#if defined(__SSE2__)
    for (; j < n && reinterpret_cast<std::uintptr_t>(row + j) % 16 != 0; ++j)
        row[j] = values[j];
    for (; j + 2 <= n; j += 2)
        _mm_stream_pd(row + j, _mm_loadu_pd(values + j));
#endif
    for (; j < n; ++j)
        row[j] = values[j];
#if defined(__SSE2__)
    _mm_sfence(); // the streamed lines are seen by other threads before what follows
#endif
}

bool AnyValue(const double* v, std::size_t count)
{
    return std::any_of(v, v + count, [](double x) { return x != 0; });
}

// The values of a block beyond the wavelet's reach.
constexpr std::array<double, TRowKernel::kBlock> kZeroValues{};

} // namespace

void TRowKernel::Spectra(const double* omega, std::size_t count, double scale, double* values,
                         double* scratch) const
{
    if (Morlet)
        Morlet->RealSpectra(omega, count, scale, values);
    else
        Dog->RealSpectra(omega, count, scale, values, scratch);
}

void TRowKernel::Values(std::size_t begin, std::size_t count, double scale, double* plus,
                        double* minus) const
{
    double scratch[kBlock];
    Spectra(T.Omega().data() + begin, count, scale, plus, scratch);
    if (!Even())
        Spectra(T.MirrorOmega().data() + begin, count, scale, minus, scratch);
}

void TRowKernel::AllValues(double scale, double* plus, double* minus) const
{
    const std::size_t bins = static_cast<std::size_t>(T.Len()) / 2 + 1;
    for (std::size_t b = 0; b < bins; b += kBlock)
        Values(b, std::min(kBlock, bins - b), scale, plus + b, minus ? minus + b : nullptr);
}

void TRowKernel::WeightBins(const TComplex* bins, std::size_t count, double scale, TComplex* e,
                            TComplex* o, TOddPart odd, const TRowValues& made) const
{
    const auto weight = [&](std::size_t b, std::size_t m, const double* p, const double* q) {
        TimesEvenPart(bins + b, p, q, m, e + b);
        if (odd == TOddPart::Own)
            TimesOddPart(bins + b, p, q, m, o + b);
        else if (odd == TOddPart::Analytic)
            TimesAnalyticOddPart(bins + b, p, m, o + b);
    };
    if (made.Plus) {
        weight(0, count, made.Plus, made.Minus ? made.Minus : made.Plus);
    } else {
        double plus[kBlock], minus[kBlock];
        const double* mirror = Even() ? plus : minus;
        // The wavelet's exponents are parabolas in the frequency, so the bins where it is not
        // zero form one stretch: after values, a block of zeros means zeros to the end.
        bool hadValues = false, pastValues = false;
        for (std::size_t b = 0; b < count; b += kBlock) {
            const std::size_t m = std::min(kBlock, count - b);
            const double* p = kZeroValues.data();
            const double* q = p;
            if (!pastValues) {
                Values(b, m, scale, plus, minus);
                const bool any = AnyValue(plus, m) || (!Even() && AnyValue(minus, m));
                pastValues = hadValues && !any;
                hadValues = hadValues || any;
                p = plus;
                q = mirror;
            }
            weight(b, m, p, q);
        }
    }
    if (odd == TOddPart::Analytic) {
        // Bin 0, and bin n / 2 of an even length, are their own mirror: real in the analytic
        // form as in the wavelet.
        o[0] = {0.0, 0.0};
        const std::size_t n = static_cast<std::size_t>(T.Len());
        if (n % 2 == 0 && n / 2 < count)
            o[n / 2] = {0.0, 0.0};
    }
}

void TRowKernel::PartsInBuffers(const TComplex* bins, double scale, TOddPart odd,
                                T1WaveTransformer::TWorkspace& w, const TRowValues& made) const
{
    const std::size_t n = static_cast<std::size_t>(T.Len());
    if (odd != TOddPart::None && !w.Odd) {
        w.Odd = AllocateComplex(w.Bins, "the transform buffers");
        w.Imag = AllocateReal(n, "the transform buffers");
    }
    TComplex* e = w.Even.get();
    WeightBins(bins, w.Bins, scale, e, odd != TOddPart::None ? w.Odd.get() : nullptr, odd, made);
    T.BackwardRealFFT(e, w.Real.get());
    if (odd != TOddPart::None)
        T.BackwardRealFFT(w.Odd.get(), w.Imag.get());
}

double* TRowKernel::RowInBuffer(const TComplex* bins, double scale, const TRowForm& form,
                                T1WaveTransformer::TWorkspace& w, const TRowValues& made) const
{
    if (form.Modulus != TRowModulus::None)
        return ModulusInBuffer(bins, scale, form, w, made);
    const std::size_t n = Kept();
    double* re = w.Real.get();
    if (form.Phase && Even()) {
        // The difference of Gaussians is real and even: a real series' transform is real and
        // has no phase. Its rows are flat (0), not the angle of an imaginary part that only
        // rounding makes (0 or +-pi by the noise's sign).
        std::fill(re, re + n, 0.0);
        return re;
    }
    PartsInBuffers(bins, scale, form.Phase ? TOddPart::Own : TOddPart::None, w, made);
    if (!form.Phase) {
        if (!form.L1Norm)
            ScaledValues(re, n, scale, re);
        return re;
    }
    const double* im = w.Imag.get();
    for (std::size_t j = 0; j < n; ++j)
        re[j] = std::atan2(im[j], re[j]);
    return re;
}

double* TRowKernel::ModulusInBuffer(const TComplex* bins, double scale, const TRowForm& form,
                                    T1WaveTransformer::TWorkspace& w,
                                    const TRowValues& made) const
{
    const std::size_t n = Kept();
    // The difference of Gaussians' squared modulus is that of its real W: no odd part.
    const TOddPart odd = !Even() ? TOddPart::Own
                         : form.Modulus == TRowModulus::Envelope ? TOddPart::Analytic
                                                                  : TOddPart::None;
    PartsInBuffers(bins, scale, odd, w, made);
    double* re = w.Real.get();
    const double* im = odd == TOddPart::None ? nullptr : w.Imag.get();
    if (form.Modulus == TRowModulus::Squared)
        SquaredModuli(re, im, n, form.Factor);
    else
        Moduli(re, im, n, form.Factor);
    return re;
}

void TRowKernel::Row(const TComplex* bins, double scale, const TRowForm& form,
                     T1WaveTransformer::TWorkspace& w, double* row, const TRowValues& made,
                     bool stream, TBlockStats* stats, bool moments,
                     const TRowRetouch& retouch) const
{
    const std::size_t n = Kept();
    double* values = RowInBuffer(bins, scale, form, w, made);
    if (stats)
        *stats = BlockStatsOf(values, n, moments);
    if (retouch)
        retouch(values);
    if (stream)
        StreamRow(values, n, row);
    else
        std::copy(values, values + n, row);
}

void TRowKernel::ComplexRow(const TComplex* bins, double scale, double factor,
                            T1WaveTransformer::TWorkspace& w, double* re, double* im,
                            const TRowValues& made) const
{
    if (!Even()) {
        AnalyticRow(bins, scale, factor, w, re, im, made);
        return;
    }
    const std::size_t n = Kept();
    PartsInBuffers(bins, scale, TOddPart::None, w, made);
    ScaledValues(w.Real.get(), n, factor, re);
    std::fill(im, im + n, 0.0);
}

void TRowKernel::AnalyticRow(const TComplex* bins, double scale, double factor,
                             T1WaveTransformer::TWorkspace& w, double* re, double* im,
                             const TRowValues& made) const
{
    const std::size_t n = Kept();
    PartsInBuffers(bins, scale, Even() ? TOddPart::Analytic : TOddPart::Own, w, made);
    ScaledValues(w.Real.get(), n, factor, re);
    ScaledValues(w.Imag.get(), n, factor, im);
}

TRowKernel KernelFor(const T1WaveTransformer& Transformer, const TWave1D& Wave,
                     std::size_t Samples)
{
    return {Transformer, dynamic_cast<const TMorlet1D*>(&Wave),
            dynamic_cast<const TSDog1D*>(&Wave), Samples};
}

bool RealRoute(const TRowKernel& kernel)
{
    return kernel.Morlet || kernel.Dog;
}
