#include "spectrogram/row_power.h"

#include "spectrogram/power_bands.h"

TRowPower RowPowerOf(const T1WaveTransformer& transformer, const TWave1D& wave,
                     const std::vector<double>& series, double scale, double alpha,
                     double units, TPadding padding)
{
    const std::vector<double> scales{scale};
    // The level does not shape the rows; only the factors and the levels of the noise do.
    TPowerSetup setup = PreparePower(transformer, wave, series, scales, alpha, 0.95, padding);
    const TPowerRowsWork work{transformer, wave, scales, nullptr, nullptr, 0, padding};
    std::vector<TBlockStats> stats(1);
    TRowPower row;
    row.Power.resize(series.size());
    row.Amplitude.resize(series.size());
    MakePowerRows(work, setup, row.Power.data(), stats);
    MakeAmplitudeRows(work, setup.Centred.Values, units, row.Amplitude.data(), stats);
    return row;
}
