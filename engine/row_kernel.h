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

    // A row's bins are weighted a block at a time, so that the spectrum's values stay in the
    // cache between the steps that make and use them.
    static constexpr std::size_t kBlock = 1024;

    // The difference of Gaussians is even: its values at the mirror frequencies are the same.
    bool Even() const { return Dog != nullptr; }

    // The wavelet's values at every bin at `scale`, as TRowWeights keeps them (`minus` null
    // for an even wavelet).
    void AllValues(double scale, double* plus, double* minus) const;

    // The row of `scale` into `row`, streamed past the cache when `stream`, and its
    // statistics into `stats` when given (from the buffer, while it is in the cache).
    void Row(const TComplex* bins, double scale, bool l1Norm, bool phase,
             T1WaveTransformer::TWorkspace& w, double* row, const TRowValues& made = {},
             bool stream = false, TBlockStats* stats = nullptr, bool moments = false) const;

private:
    // The spectrum at the frequencies omega[0..count) x scale, into `values`.
    void Spectra(const double* omega, std::size_t count, double scale, double* values,
                 double* scratch) const;
    // The wavelet at `scale` at the bins [begin, begin + count) into `plus`, and at their
    // mirrors into `minus` unless it is even; count is at most kBlock.
    void Values(std::size_t begin, std::size_t count, double scale, double* plus,
                double* minus) const;
    // The series' bins times the even part of the wavelet into `e`, and times its odd part
    // into `o` when given; from the values of `made` when given, else made here.
    void WeightBins(const TComplex* bins, std::size_t count, double scale, TComplex* e,
                    TComplex* o, const TRowValues& made) const;
    // The row of `scale` in the workspace's real buffer (which it returns).
    double* RowInBuffer(const TComplex* bins, double scale, bool l1Norm, bool phase,
                        T1WaveTransformer::TWorkspace& w, const TRowValues& made) const;
};

// The kernel of the real route for `Wave`; neither pointer set when it has none.
TRowKernel KernelFor(const T1WaveTransformer& Transformer, const TWave1D& Wave);

// Whether the real route makes these rows: Morlet's always, the difference of Gaussians'
// but for its phase.
bool RealRoute(const TRowKernel& kernel, bool Phase);
