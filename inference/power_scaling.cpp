/*
 * Turns the noise levels of each row and the series' own statistics into the factors that scale
 * the power, amplitude and unit-energy rows. Centered supplies the mean-removed values and
 * variance; the per-row factors take WhiteEnergy from NoiseLevels together with the transform
 * length, and the amplitude factor takes the wavelet's peak gain.
 */
#include "inference/power_scaling.h"

#include "engine/wavelet_periods.h"

#include <cmath>
#include <stdexcept>

TCenteredSeries Centered(const std::vector<double>& series)
{
    TCenteredSeries c;
    const std::size_t n = series.size();
    if (n < 2)
        throw std::invalid_argument("Centered: fewer than two values");
    // Sums run in long double to hold down rounding over long series; the variance divides by n -
    // 1, which the check above keeps from being 0.
    long double sum = 0;
    for (const double v : series)
        sum += v;
    c.Mean = static_cast<double>(sum / n);
    c.Values.resize(n);
    long double squares = 0;
    for (std::size_t j = 0; j < n; ++j) {
        c.Values[j] = series[j] - c.Mean;
        squares += static_cast<long double>(c.Values[j]) * c.Values[j];
    }
    c.Variance = static_cast<double>(squares / (n - 1));
    return c;
}

double AnalyticPeakGain(const TWave1D& wave)
{
    // The wavelet's type is found at run time; any type other than these two throws.
    if (const auto* morlet = dynamic_cast<const TMorlet1D*>(&wave))
        return std::abs(morlet->Spectrum(morlet->K0).Re);
    if (const auto* dog = dynamic_cast<const TSDog1D*>(&wave)) {
        const double peak = PeakFrequency({wkGaussian, dog->Alpha, 0, 0});
        return 2 * std::abs(dog->Spectrum(peak).Re);
    }
    throw std::invalid_argument("AnalyticPeakGain: Morlet or the Gaussian difference only");
}

std::vector<double> PowerFactors(const std::vector<TNoiseLevels>& levels, double variance,
                                 std::size_t length)
{
    std::vector<double> factors(levels.size(), 0.0);
    for (std::size_t k = 0; k < levels.size(); ++k) {
        // Example: variance 2, length 1024 and WhiteEnergy 0.5 give noise 1024 and a factor of
        // 1/1024. A zero variance or a zero WhiteEnergy leaves the factor at 0.
        const double noise = variance * static_cast<double>(length) * levels[k].WhiteEnergy;
        if (noise > 0)
            factors[k] = 1 / noise;
    }
    return factors;
}

double AmplitudeFactor(const TWave1D& wave, std::size_t length, double units)
{
    return 2 * units / (static_cast<double>(length) * AnalyticPeakGain(wave));
}

std::vector<double> UnitEnergyFactors(const std::vector<TNoiseLevels>& levels,
                                      std::size_t length, double units)
{
    std::vector<double> factors(levels.size(), 0.0);
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const double energy = static_cast<double>(length) * levels[k].WhiteEnergy;
        if (energy > 0)
            factors[k] = units / std::sqrt(energy);
    }
    return factors;
}
