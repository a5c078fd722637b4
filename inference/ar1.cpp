/*
 * Models the red-noise background: estimates a lag-1 coefficient from a series and gives the AR(1)
 * spectrum at a frequency.
 */
#include "inference/ar1.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

double AR1Spectrum(double alpha, double omega)
{
    return (1 - alpha * alpha) / (1 + alpha * alpha - 2 * alpha * std::cos(omega));
}

double EstimateAR1(const double* x, std::size_t n)
{
    if (n < 4)
        throw std::invalid_argument("EstimateAR1: fewer than four values");
    double mean = 0;
    for (std::size_t t = 0; t < n; ++t)
        mean += x[t];
    mean /= static_cast<double>(n);
    double lag0 = 0, lag1 = 0;
    for (std::size_t t = 0; t < n; ++t) {
        const double d = x[t] - mean;
        lag0 += d * d;
        if (t + 1 < n)
            lag1 += d * (x[t + 1] - mean);
    }
    // This also catches a NaN sum, which then yields 0 rather than NaN.
    if (!(lag0 > 0))
        return 0.0;
    const double r1 = lag1 / lag0;
    const double count = static_cast<double>(n);
    // Example: n 50 and r1 0.5 give (25 + 1) / 46 ≈ 0.565.
    const double alpha = (count * r1 + 1) / (count - 4);
    return std::clamp(alpha, -0.99, 0.99);
}

bool AR1CoefficientAllowed(double alpha) { return alpha > -1 && alpha < 1; }
