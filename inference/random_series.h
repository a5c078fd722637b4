#pragma once
// Noise series from a seed, the same on every platform: the generator (xoshiro256**, seeded by
// splitmix64) and the normal transform (Marsaglia's polar method) are fixed here, not left to
// a standard library, whose normal distributions differ between implementations.

#include <cstddef>
#include <cstdint>

class TNormalSource {
public:
    explicit TNormalSource(std::uint64_t seed);

    // The next uniform value in [0, 1), 53 random bits.
    double Uniform();
    // The next standard normal value.
    double Normal();

private:
    std::uint64_t NextBits();
    std::uint64_t State[4];
    double Spare = 0;
    bool HasSpare = false;
};

// out[0..n) = unit-variance AR(1) noise of coefficient alpha (|alpha| < 1), started in its
// stationary state, so every sample has the same variance.
void FillAR1(TNormalSource& source, double alpha, double* out, std::size_t n);
