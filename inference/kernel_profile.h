#pragma once
// How much of a wavelet's response a range of scales holds at a frequency: the continuous
// counterpart of a sum of rows over a grid, from the wavelet's own spectrum. A sum of rows
// weighted by their spacing in ln(scale) approaches, at frequencies well inside the grid, the
// integral of the wavelet's response over ln(scale); towards the grid's ends it falls to about
// half. Share() says how far it has fallen, so that a level can be measured on the grid
// without the ends' fall-off, and so that the frequencies the ends do not reach are known.

#include "engine/wavelets1d.h"

#include <vector>

// What a sum of rows keeps of each frequency: the Hermitian part of the spectrum (what the
// real part of W takes from a frequency, (Psi(u) + Psi(-u)) / 2), or the even part of its
// energy ((|Psi(u)|^2 + |Psi(-u)|^2) / 2, what |W|^2 takes).
enum class TBandPart { Hermitian, Energy };

// The value at u >= 0 of that part of `wave`'s spectrum.
double BandPartValue(const TWave1D& wave, TBandPart part, double u);

class TKernelProfile {
public:
    TKernelProfile(const TWave1D& wave, TBandPart part);

    // The share of the unbounded grid's level that the scales with ln(scale) in
    // [lnLow, lnHigh] give at angular frequency omega > 0. 0 when the part has no response.
    // (A Gaussian difference of |Alpha| < 1 has a negative spectrum: the share is still positive.)
    double Share(double omega, double lnLow, double lnHigh) const;

private:
    // The integral of the part over ln u from the table's start up to x.
    double Below(double x) const;

    std::vector<double> Cumulative; // at Start + i Step
    double Total = 0;
};
