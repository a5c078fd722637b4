#pragma once
// The continuous wavelet transform of one series by filtering in the frequency domain: for
// every scale, FFT, multiply each bin by the conjugate wavelet spectrum at (bin frequency x
// scale), inverse FFT. The transforms are unnormalised, so results carry the factor n.
//
// This file holds what every row shares: the plans, the frequency grid and the rows' work
// buffers. The rows themselves are made by engine/transform_rows.h.

#include "engine/complex.h"
#include "engine/ufftw.h"
#include "engine/wavelets1d.h"

#include <memory>
#include <mutex>
#include <vector>

// FFT plans and the frequency grid for one series length, made once and shared read-only by
// any number of rows, series or threads; it also keeps the rows' work buffers for reuse.
class T1WaveTransformer {
public:
    explicit T1WaveTransformer(int Len);
    ~T1WaveTransformer();

    int Len() const { return Len_; }
    const std::vector<double>& Omega() const { return Omega_; }
    // Of bin k < Len / 2 + 1: the frequency of bin Len - k, its mirror.
    const std::vector<double>& MirrorOmega() const { return MirrorOmega_; }

    // A zero-filled work buffer of Len values with the plans' alignment.
    ComplexBuffer NewBuffer() const;

    void ForwardFFT(TComplex* Buf) const;
    void BackwardFFT(TComplex* Buf) const;
    // The Len / 2 + 1 bins of non-negative frequency of a real signal back to its Len values
    // (unnormalised); `Bins` is overwritten. Both from the workspace's allocators.
    void BackwardRealFFT(TComplex* Bins, double* Out) const;

    // Filters the Len values at Buf in place at one scale.
    void ApplyWavelet(const TWave1D& Wave, TComplex* Buf, double Scale) const;

    // The middle step of ApplyWavelet: each bin times the conjugate wavelet spectrum at the
    // bin's angular frequency times Scale.
    void MultiplyBySpectrum(const TWave1D& Wave, TComplex* Buf, double Scale) const;

    struct TWorkspace;
    // Work buffers for one thread's rows, taken from those kept here or made; they come
    // back with the returned handle.
    struct TWorkspaceReturn {
        const T1WaveTransformer* Owner;
        void operator()(TWorkspace* w) const noexcept;
    };
    using WorkspaceHandle = std::unique_ptr<TWorkspace, TWorkspaceReturn>;
    WorkspaceHandle TakeWorkspace() const;

    // The series' bins of non-negative frequency (Len / 2 + 1), by r2c, into `Bins`.
    void SeriesBins(const double* Series, TWorkspace& Work, TComplex* Bins) const;

private:
    // The complex plans, made on first use: only the complex route needs them, and planning a
    // long series takes a while that no checkpoint can interrupt.
    const FftPlan& ComplexPlan(FftDirection Direction) const;

    int Len_;
    mutable std::once_flag ComplexPlansMade;
    mutable std::unique_ptr<FftPlan> PlanForward;
    mutable std::unique_ptr<FftPlan> PlanBackward;
    RealFftPlan PlanR2C;
    RealFftPlan PlanC2R;
    std::vector<double> Omega_;
    std::vector<double> MirrorOmega_;
    mutable std::mutex SpareLock;
    mutable std::vector<std::unique_ptr<TWorkspace>> Spare;
};

// The buffers of one thread's rows.
struct T1WaveTransformer::TWorkspace {
    explicit TWorkspace(int n);
    std::size_t Bins;
    RealBuffer Real;          // r2c input, c2r output of the even part
    ComplexBuffer Even;       // c2r input, overwritten by the transform
    ComplexBuffer SeriesBins; // the series' r2c, for the thread that makes it
    // Made when first needed: for the phase, the complex route.
    RealBuffer Imag;  // c2r output of the odd part
    ComplexBuffer Odd;
    ComplexBuffer Complex;        // the complex route: a row's buffer
    ComplexBuffer SeriesSpectrum; // the complex route: the series' whole transform
};
