/*
 * A seeded source of uniform and normal numbers and of AR(1) series. The seed is spread over four
 * 64-bit state words, which each draw steps by shifts, xors and rotations. Uniform takes the top
 * bits of a draw, Normal turns pairs of uniforms into pairs of normals, and FillAR1 drives an
 * AR(1) recursion with them.
 */
#include "inference/random_series.h"

#include <cmath>

namespace {

std::uint64_t SplitMix64(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

TNormalSource::TNormalSource(std::uint64_t seed)
{
    // Each state word takes the next output of the mixer, so one seed fills all four words.
    for (std::uint64_t& s : State)
        s = SplitMix64(seed);
}

std::uint64_t TNormalSource::NextBits()
{
    const std::uint64_t result = RotateLeft(State[1] * 5, 7) * 9;
    const std::uint64_t t = State[1] << 17;
    State[2] ^= State[0];
    State[3] ^= State[1];
    State[1] ^= State[2];
    State[0] ^= State[3];
    State[2] ^= t;
    State[3] = RotateLeft(State[3], 45);
    return result;
}

// The top 53 bits times 2^-53 give a value in [0, 1) on the spacing of a double's mantissa.
double TNormalSource::Uniform() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

double TNormalSource::Normal()
{
    if (HasSpare) {
        HasSpare = false;
        return Spare;
    }
    double u, v, s;
    do {
        u = 2 * Uniform() - 1;
        v = 2 * Uniform() - 1;
        s = u * u + v * v;
    } while (s >= 1 || s == 0);
    const double f = std::sqrt(-2 * std::log(s) / s);
    // The second normal of the pair is kept and returned by the next call.
    Spare = v * f;
    HasSpare = true;
    return u * f;
}

void FillAR1(TNormalSource& source, double alpha, double* out, std::size_t n)
{
    if (n == 0)
        return;
    // With the first value a unit normal, the variance stays 1 at every step: alpha^2 + (1 -
    // alpha^2) = 1.
    const double innovation = std::sqrt(1 - alpha * alpha);
    out[0] = source.Normal();
    for (std::size_t t = 1; t < n; ++t)
        out[t] = alpha * out[t - 1] + innovation * source.Normal();
}
