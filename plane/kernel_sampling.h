#pragma once
// What the half kernels share: a wavelet's factors sampled over the half spectrum's columns and
// over the rows, each beside its mirror bin, and the clearing of an output row outside the
// columns where a kernel is not 0.

#include "plane/half_kernel.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

// The mirror of bin k of an n-point transform: the bin of the negated frequency index.
inline std::size_t Mirror(std::size_t k, std::size_t n) { return k == 0 ? 0 : n - k; }

// f over the half spectrum's columns and at their mirrors.
template <typename Factor>
void SampleColumns(const std::vector<double>& Kx, const Factor& f, std::vector<double>& u,
                   std::vector<double>& um)
{
    const std::size_t cols = Kx.size(), halfCols = cols / 2 + 1;
    u.resize(halfCols);
    um.resize(halfCols);
    for (std::size_t c = 0; c < halfCols; ++c) {
        u[c] = f(Kx[c]);
        um[c] = f(Kx[Mirror(c, cols)]);
    }
}

// f over the rows and at their mirrors.
template <typename Factor>
void SampleRows(const std::vector<double>& Ky, const Factor& f, std::vector<double>& v,
                std::vector<double>& vm)
{
    const std::size_t rows = Ky.size();
    v.resize(rows);
    vm.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        v[r] = f(Ky[r]);
        vm[r] = f(Ky[Mirror(r, rows)]);
    }
}

// The columns where any of the given column factors is not 0.
inline TColumnRange NonZeroColumns(std::initializer_list<const std::vector<double>*> factors)
{
    const std::size_t halfCols = (*factors.begin())->size();
    TColumnRange range{halfCols, 0};
    for (const std::vector<double>* f : factors)
        for (std::size_t c = 0; c < halfCols; ++c)
            if ((*f)[c] != 0.0) {
                range.Begin = std::min(range.Begin, c);
                range.End = std::max(range.End, c + 1);
            }
    return range;
}

// Output rows outside [b, e) are 0.
inline void ClearOutside(TComplex* out, std::size_t b, std::size_t e, std::size_t halfCols)
{
    if (!out)
        return;
    std::fill(out, out + b, TComplex{0.0, 0.0});
    std::fill(out + e, out + halfCols, TComplex{0.0, 0.0});
}
