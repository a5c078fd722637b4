#pragma once
// The logarithm of the 2-D passes, written so that the loops around it vectorise.

#include <bit>
#include <cstdint>

// ln x for a positive normal x, within one unit in the last place of the exact value, with
// the polynomial of fdlibm's log and no branches, so that loops around it vectorise (the C
// library's log is a call per element). Other arguments give a finite value of no meaning
// and raise no floating-point fault.
// Inline, so that the loops around it vectorise.
inline double LogOfNormal(double x)
{
    // fdlibm's log: x = 2^k m with m in [sqrt(2) / 2, sqrt(2)), f = m - 1, s = f / (2 + f),
    // ln m = f - f^2 / 2 + s (f^2 / 2 + R(s^2)).
    constexpr double ln2Hi = 6.93147180369123816490e-01, ln2Lo = 1.90821492927058770002e-10;
    constexpr double lg1 = 6.666666666666735130e-01, lg2 = 3.999999999940941908e-01,
                     lg3 = 2.857142874366239149e-01, lg4 = 2.222219843214978396e-01,
                     lg5 = 1.818357216161805012e-01, lg6 = 1.531383769920937332e-01,
                     lg7 = 1.479819860511658591e-01;
    // Moving the bits by 1 - sqrt(2) / 2 in the exponent field puts m where it belongs.
    const std::uint64_t u = std::bit_cast<std::uint64_t>(x) + 0x00095f6200000000ULL;
    // The exponent k, made a double without an integer conversion (which would not vectorise).
    const double k = std::bit_cast<double>(0x4330000000000000ULL | (u >> 52)) - (0x1p52 + 1023.0);
    const double m = std::bit_cast<double>((u & 0x000fffffffffffffULL) + 0x3fe6a09e00000000ULL);
    const double f = m - 1.0;
    const double hfsq = 0.5 * f * f;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double t1 = w * (lg2 + w * (lg4 + w * lg6));
    const double t2 = z * (lg1 + w * (lg3 + w * (lg5 + w * lg7)));
    const double r = t2 + t1;
    return k * ln2Hi - ((hfsq - (s * (hfsq + r) + k * ln2Lo)) - f);
}
