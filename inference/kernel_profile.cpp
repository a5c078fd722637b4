#include "inference/kernel_profile.h"

#include <algorithm>
#include <cmath>

namespace {

// ln u from -60 to 60 covers every wavelet parameter a user types: Morlet's peak lies at
// ln |K0|, the Gaussian difference's near 0, and both fall to nothing within a few units,
// except where Morlet does not vanish at frequency 0 (small K0 Sigma): that mass below the
// peak counts, as it does in a grid that reaches far down.
constexpr double kStart = -60.0;
constexpr double kStep = 1e-3;
constexpr int kPoints = 120001;

} // namespace

double BandPartValue(const TWave1D& wave, TBandPart part, double u)
{
    const double plus = wave.Spectrum(u).Re;
    const double minus = wave.Spectrum(-u).Re;
    return part == TBandPart::Hermitian ? (plus + minus) / 2
                                        : (plus * plus + minus * minus) / 2;
}

TKernelProfile::TKernelProfile(const TWave1D& wave, TBandPart part)
{
    // The trapezoid rule on a smooth bump sampled finer than its width is exact to rounding.
    Cumulative.resize(kPoints);
    long double sum = 0;
    double previous = BandPartValue(wave, part, std::exp(kStart));
    Cumulative[0] = 0;
    for (int i = 1; i < kPoints; ++i) {
        const double value = BandPartValue(wave, part, std::exp(kStart + i * kStep));
        sum += (static_cast<long double>(previous) + value) * (kStep / 2);
        Cumulative[i] = static_cast<double>(sum);
        previous = value;
    }
    Total = Cumulative.back();
}

double TKernelProfile::Below(double x) const
{
    const double position = (x - kStart) / kStep;
    if (!(position > 0))
        return 0;
    if (position >= kPoints - 1)
        return Total;
    const auto i = static_cast<std::size_t>(position);
    const double f = position - static_cast<double>(i);
    return Cumulative[i] + f * (Cumulative[i + 1] - Cumulative[i]);
}

double TKernelProfile::Share(double omega, double lnLow, double lnHigh) const
{
    if (Total == 0)
        return 0;
    const double x = std::log(omega);
    return (Below(x + lnHigh) - Below(x + lnLow)) / Total;
}
