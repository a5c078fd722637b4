#pragma once
// The picture of a coherence run, in the style of the 1-D one: two bands of scale rows over the
// samples, each with its colour legend beside it. Band 0 is the cross-wavelet power on a log2
// scale with the contour of its significance; band 1 the coherence in [0, 1] with the contour
// of its Monte Carlo level and, on a lattice, arrows of the phase where the coherence is above
// its level outside the cone (right: in phase, left: anti-phase, up: X leads Y by a quarter
// period). Sample labels, grid lines and the bands' captions as in the 1-D picture; contours
// and arrows in black or white, whichever shows on the colour under them.

#include "picture/palette.h"
#include "spectrogram/annotations.h"

#include <QImage>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct TCoherenceBands {
    int Steps = 0;
    int Samples = 0;
    const double* CrossPower = nullptr; // Steps x Samples, each row's samples in order
    const double* Coherence = nullptr;
    const double* Phase = nullptr;      // radians
    const std::vector<double>* CrossThresholds = nullptr; // per row
    const std::vector<double>* Levels = nullptr;          // per row; NaN: no level
    const std::vector<std::size_t>* ConeReach = nullptr;  // per row: the first sample outside
    double LogLo = 0, LogHi = 1; // log2 of the cross power at the lowest and highest colour
};

constexpr int kCrossBand = 0;
constexpr int kCoherenceBand = 1;
// The lattice of the phase arrows, in pixels each way.
constexpr int kArrowSpacing = 12;

// The bands' captions.
std::string CrossBandCaption(const std::string& nameX, const std::string& nameY);
std::string CoherenceBandCaption(const std::string& nameX, const std::string& nameY);

// The cross power's colours, from its rows x samples values: log2 on the scale the power
// output takes (spectrogram/common_scale.h), widened to whole numbers an even distance apart.
std::pair<double, double> CrossPowerScale(const double* values, std::size_t rows,
                                          std::size_t samples);

// The size of the picture of `steps` rows a band over `samples` samples.
std::size_t CoherencePictureHeight(int steps);

QImage ComposeCoherencePicture(const TCoherenceBands& bands, const TPalette64& palette,
                               const std::string& nameX, const std::string& nameY,
                               const TSampleMarks& marks);
