#pragma once
// The values beside the colour legend: 0, 0.5 and 1 for the outputs normalised to [0, 1];
// powers of two for the power relative to white noise; round values in the data's units for
// the amplitude.

#include "spectrogram/common_scale.h"

#include <QString>
#include <vector>

struct TLegendTick {
    double Position; // 0 at the lowest colour level, 1 at the highest
    QString Text;
};

// The ticks of a legend `legendPixels` high on screen coloured by `scale` (empty: a
// normalised output), no two closer than a line of text.
std::vector<TLegendTick> LegendTicks(const TColourScale& scale, double legendPixels);

// A power of two as the legend and the plots write it: 1, 2^3, 2^-2.
QString PowerOfTwoText(int exponent);
