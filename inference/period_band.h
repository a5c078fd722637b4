#pragma once
// A band of periods: the rows of a scale grid whose periods lie between two bounds, the rows
// that band-pass reconstruction, the scale-averaged variance and the ridge work on.

#include "engine/errors.h"

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

// The band a user asks for: two periods in the units of the period ruler, or the whole grid.
struct TBandChoice {
    bool WholeGrid = false;
    double Low = std::numeric_limits<double>::quiet_NaN();
    double High = std::numeric_limits<double>::quiet_NaN();
};

// A band the grid cannot give: its words name the grid's period range.
class EBandRefused : public TulvoError {
public:
    explicit EBandRefused(const std::string& message) : TulvoError(message, "EBandRefused") {}
};

// The rows whose period lies in [low, high], in grid order. `periods` holds one period per
// grid row in the units of the bounds (the period ruler's); rows of scale <= 0 (a linear or
// quadratic grid through 0) never belong: their periods repeat those of positive scales.
// Throws EBandRefused when low >= high, when the band misses the grid's periods, and when it
// holds fewer than two rows.
std::vector<std::size_t> BandRows(const std::vector<double>& scales,
                                  const std::vector<double>& periods, double low, double high);

// Every row of positive scale: the band of the whole grid. Throws EBandRefused when there are
// fewer than two.
std::vector<std::size_t> WholeGridRows(const std::vector<double>& scales);

// The rows of `choice`: BandRows, or WholeGridRows for the whole grid.
std::vector<std::size_t> ChosenRows(const std::vector<double>& scales,
                                    const std::vector<double>& periods,
                                    const TBandChoice& choice);

// "1.05 to 105": the periods of the grid's rows of positive scale, for messages.
std::string GridPeriodRange(const std::vector<double>& scales,
                            const std::vector<double>& periods);
