#pragma once
// The real route of a row: the series is real, and so are the spectra of TMorlet1D and
// TSDog1D, so the real part of a row's inverse transform is the inverse real transform (c2r)
// of the series' bins of non-negative frequency times the even part of the spectrum,
// (W(w) + W(-w)) / 2, and the imaginary part the c2r of the bins times the odd part,
// (W(w) - W(-w)) / 2i. So a row costs one c2r (two for the phase), on the one r2c of the
// series.

#include "engine/stats.h"
#include "engine/transformer1d.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

// The rows of the power and amplitude analyses: the modulus of the complex transform W rather
// than its real part. Morlet's W is complex; the difference of Gaussians' W is real, and its
// envelope is the modulus of its analytic form (the spectrum doubled at positive frequencies and
// zero at negative ones), whose real part is W.
enum class TRowModulus : std::uint8_t {
    None,    // the real part or the phase
    Squared, // |W|^2 (for the difference of Gaussians W^2)
    Envelope // |W|, of the analytic form for the difference of Gaussians
};

// What a row holds and how it is weighted.
struct TRowForm {
    bool L1Norm = true;  // the real part as it is; false: times the scale
    bool Phase = false;  // arg W instead of the real part
    TRowModulus Modulus = TRowModulus::None; // when set, L1Norm and Phase are not read
    double Factor = 1.0; // the modulus rows' values are multiplied by it
};

// Work on a row's values where they are made, after their statistics are taken and before
// they are stored.
using TRowRetouch = std::function<void(double* values)>;

// A row's wavelet values made beforehand (TRowWeights), or none.
struct TRowValues {
    const double* Plus = nullptr;  // at each bin's frequency
    const double* Minus = nullptr; // at the mirror bin's; null for an even wavelet
};

// The rows of the real route, from the series' bins. Morlet or Dog is set, never both.
struct TRowKernel {
    const T1WaveTransformer& T;
    const TMorlet1D* Morlet;
    const TSDog1D* Dog;
    // The values a row keeps: a padded series' own N (engine/padding.h); 0 for all Len.
    std::size_t Samples = 0;

    std::size_t Kept() const { return Samples ? Samples : static_cast<std::size_t>(T.Len()); }

    // A row's bins are weighted a block at a time, so that the spectrum's values stay in the
    // cache between the steps that make and use them.
    static constexpr std::size_t kBlock = 1024;

    // The difference of Gaussians is even: its values at the mirror frequencies are the same.
    bool Even() const { return Dog != nullptr; }

    // The wavelet's values at every bin at `scale`, as TRowWeights keeps them (`minus` null
    // for an even wavelet).
    void AllValues(double scale, double* plus, double* minus) const;

    // The row of `scale` into `row` (its first Kept() values, as are all rows below),
    // streamed past the cache when `stream`, and its statistics into `stats` when given (from
    // the buffer, while it is in the cache); then `retouch`, when set, works on the buffer
    // before it is stored.
    void Row(const TComplex* bins, double scale, const TRowForm& form,
             T1WaveTransformer::TWorkspace& w, double* row, const TRowValues& made = {},
             bool stream = false, TBlockStats* stats = nullptr, bool moments = false,
             const TRowRetouch& retouch = {}) const;

    // The complex row of `scale` times `factor`: its real part into `re`, its imaginary part
    // into `im` (zeros for the Gaussian difference, whose W is real).
    void ComplexRow(const TComplex* bins, double scale, double factor,
                    T1WaveTransformer::TWorkspace& w, double* re, double* im,
                    const TRowValues& made = {}) const;

    // The same for the analytic form: Morlet's W as ComplexRow gives it; for the Gaussian
    // difference W in `re` and its Hilbert transform in `im`, so that the modulus is the
    // envelope and the argument the phase of the oscillation.
    void AnalyticRow(const TComplex* bins, double scale, double factor,
                     T1WaveTransformer::TWorkspace& w, double* re, double* im,
                     const TRowValues& made = {}) const;

    // The wavelet at `scale` at the bins [begin, begin + count) into `plus`, and at their
    // mirrors into `minus` unless it is even; count is at most kBlock.
    void Values(std::size_t begin, std::size_t count, double scale, double* plus,
                double* minus) const;

private:
    // The spectrum at the frequencies omega[0..count) x scale, into `values`.
    void Spectra(const double* omega, std::size_t count, double scale, double* values,
                 double* scratch) const;
    // Which odd part a row needs: none, the wavelet's own, or that of the analytic form of an
    // even wavelet (its even part again, but zero at the bins that are their own mirror).
    enum class TOddPart { None, Own, Analytic };
    // The series' bins times the even part of the wavelet into `e`, and times its odd part
    // into `o` unless `odd` is None; from the values of `made` when given, else made here.
    void WeightBins(const TComplex* bins, std::size_t count, double scale, TComplex* e,
                    TComplex* o, TOddPart odd, const TRowValues& made) const;
    // The real and imaginary parts of the row of `scale` in the workspace's real and
    // imaginary buffers; the imaginary part only for an odd part other than None.
    void PartsInBuffers(const TComplex* bins, double scale, TOddPart odd,
                        T1WaveTransformer::TWorkspace& w, const TRowValues& made) const;
    // The row of `scale` in the workspace's real buffer (which it returns).
    double* RowInBuffer(const TComplex* bins, double scale, const TRowForm& form,
                        T1WaveTransformer::TWorkspace& w, const TRowValues& made) const;
    double* ModulusInBuffer(const TComplex* bins, double scale, const TRowForm& form,
                            T1WaveTransformer::TWorkspace& w, const TRowValues& made) const;
};

// The kernel of the real route for `Wave`; neither pointer set when it has none. Its rows
// keep `Samples` values (0: all).
TRowKernel KernelFor(const T1WaveTransformer& Transformer, const TWave1D& Wave,
                     std::size_t Samples = 0);

// Whether the real route makes the rows: for Morlet and the difference of Gaussians.
bool RealRoute(const TRowKernel& kernel);
