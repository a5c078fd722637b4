/*
 * Keeps the FFT plans and the angular frequency grid for one length, with its mirror, and hands
 * out per-thread workspaces. TakeWorkspace pops one from the spare list under SpareLock or
 * allocates a new one, and the handle's deleter pushes it back, so buffers are reused across rows.
 * The complex plans are built once, on first use.
 */
#include "engine/transformer1d.h"

#include <algorithm>

// Bins is n / 2 + 1, the count of non-negative frequency bins: n = 8 gives 5.
T1WaveTransformer::TWorkspace::TWorkspace(int n)
    : Bins(static_cast<std::size_t>(n) / 2 + 1),
      Real(AllocateReal(static_cast<std::size_t>(n), "the transform buffers")),
      Even(AllocateComplex(Bins, "the transform buffers")),
      SeriesBins(AllocateComplex(Bins, "the transform buffers"))
{
}

void T1WaveTransformer::TWorkspaceReturn::operator()(TWorkspace* w) const noexcept
{
    // Owned before locking, so a throw from the lock or from push_back frees it during unwinding.
    std::unique_ptr<TWorkspace> owned(w);
    try {
        const std::lock_guard<std::mutex> guard(Owner->SpareLock);
        Owner->Spare.push_back(std::move(owned));
    } catch (...) {
        // No room to keep it: it is freed instead.
    }
}

T1WaveTransformer::T1WaveTransformer(int Len)
    : Len_(Len),
      PlanR2C(Len, FftDirection::Forward),
      PlanC2R(Len, FftDirection::Backward),
      Omega_(AngularFrequencies(Len))
{
    const int bins = Len / 2 + 1;
    MirrorOmega_.resize(static_cast<std::size_t>(bins));
    // Bin 0 maps to itself, since (Len - 0) % Len is 0; with Len 8, bin 3 takes the frequency of
    // bin 5.
    for (int k = 0; k < bins; ++k)
        MirrorOmega_[k] = Omega_[(Len - k) % Len];
}

T1WaveTransformer::~T1WaveTransformer() = default;

ComplexBuffer T1WaveTransformer::NewBuffer() const
{
    return AllocateComplex(static_cast<std::size_t>(Len_), "the transform buffer");
}

const FftPlan& T1WaveTransformer::ComplexPlan(FftDirection Direction) const
{
    // call_once makes concurrent first callers wait while a single one of them builds both plans.
    std::call_once(ComplexPlansMade, [this] {
        PlanForward = std::make_unique<FftPlan>(1, Len_, FftDirection::Forward, true);
        PlanBackward = std::make_unique<FftPlan>(1, Len_, FftDirection::Backward, true);
    });
    return Direction == FftDirection::Forward ? *PlanForward : *PlanBackward;
}

void T1WaveTransformer::ForwardFFT(TComplex* Buf) const
{
    ComplexPlan(FftDirection::Forward).Execute(Buf, Buf);
}

void T1WaveTransformer::BackwardFFT(TComplex* Buf) const
{
    ComplexPlan(FftDirection::Backward).Execute(Buf, Buf);
}

void T1WaveTransformer::BackwardRealFFT(TComplex* Bins, double* Out) const
{
    PlanC2R.Backward(Bins, Out);
}

void T1WaveTransformer::ApplyWavelet(const TWave1D& Wave, TComplex* Buf, double Scale) const
{
    ForwardFFT(Buf);
    MultiplyBySpectrum(Wave, Buf, Scale);
    BackwardFFT(Buf);
}

void T1WaveTransformer::MultiplyBySpectrum(const TWave1D& Wave, TComplex* Buf,
                                           double Scale) const
{
    for (int i = 0; i < Len_; ++i) {
        const double w = Omega_[i] * Scale;
        TComplex p = Wave.Spectrum(w);
        // Negating Im conjugates the spectrum before the product.
        p.Im = -p.Im;
        Buf[i] = CMul(Buf[i], p);
    }
}

T1WaveTransformer::WorkspaceHandle T1WaveTransformer::TakeWorkspace() const
{
    {
        // The lock is held only while popping, so a new workspace is allocated outside it.
        const std::lock_guard<std::mutex> guard(SpareLock);
        if (!Spare.empty()) {
            TWorkspace* w = Spare.back().release();
            Spare.pop_back();
            return WorkspaceHandle(w, TWorkspaceReturn{this});
        }
    }
    return WorkspaceHandle(new TWorkspace(Len_), TWorkspaceReturn{this});
}

void T1WaveTransformer::SeriesBins(const double* Series, TWorkspace& Work, TComplex* Bins) const
{
    // The r2c plan runs on the workspace's own real buffer, so Len values of Series are copied in
    // first.
    std::copy(Series, Series + Len_, Work.Real.get());
    PlanR2C.Forward(Work.Real.get(), Bins);
}
