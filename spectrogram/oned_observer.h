#pragma once
// What a 1-D run shows of its matrices as it makes them, for those who keep them (the .npy
// files of the batch tool, the window's readout).

#include <vector>

// Sees the coefficient matrices of each series as the run makes them: as the transform
// leaves them, and after normalisation and contrast, the values the colour levels come from.
// With a power or amplitude output the final values of a run of several series come at its
// end, once the common colour scale is known, series after series.
class TOneDObserver {
public:
    virtual ~TOneDObserver() = default;
    virtual void RawCoefficients(int series, const std::vector<double>& coefs) = 0;
    virtual void FinalCoefficients(int series, const std::vector<double>& coefs) = 0;
    // The power relative to white noise, for each series whose power the run made.
    virtual void Power(int series, const std::vector<double>& power)
    {
        (void)series, (void)power;
    }
    // Whether the run is to make the transform in the data's units at unit energy (which
    // costs a transform more) and hand it over: real and imaginary parts.
    virtual bool WantsUnitEnergyCoefficients() const { return false; }
    virtual void UnitEnergyCoefficients(int series, const std::vector<double>& re,
                                        const std::vector<double>& im)
    {
        (void)series, (void)re, (void)im;
    }
};
