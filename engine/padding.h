#pragma once
// What follows a series in its transform. The FFT makes every transform circular: without
// padding the last sample is followed by the first, and a series whose ends differ shows that
// jump at both ends. Zero padding appends zeros up to a length of at least twice the series
// that FFTW handles fast; mirror padding appends the series reversed, a circular extension
// without a jump. Rows of a padded transform are cut back to the series' own samples.

#include "engine/analysis_kinds.h"

#include <cstddef>
#include <vector>

// The transform length M for a series of `samples` values: `samples` itself without padding,
// 2 x samples mirrored, and with zeros the smallest length >= 2 x samples whose only prime
// factors are 2, 3, 5 and 7. Throws EOutOfMemory when M does not fit an int.
int PaddedLength(int samples, TPadding padding);

// `series` followed by its padding: PaddedLength(series.size(), padding) values.
std::vector<double> PadSeries(std::vector<double> series, TPadding padding);

// The factor that gives the rows of a transform of length `length` the scaling of the
// unpadded transform of the series' `samples` values: the inverse FFT is unnormalised, so
// its results carry the length, M padded where N is wanted.
double PaddingGain(std::size_t samples, std::size_t length);
