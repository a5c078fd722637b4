#pragma once
// Coherence is a ratio of smoothed quantities: unsmoothed, |W_X conj(W_Y)|^2 / (|W_X|^2 |W_Y|^2)
// is 1 at every point, whatever the series. The smoothing in scale averages neighbouring rows
// over the distance in log2 scale across which rows of the transform still carry the same
// information, which this file derives from the wavelet.

#include <cstddef>
#include <vector>

// The distance in log2 scale over which the Morlet rows decorrelate under white noise. The
// correlation of W at scales s and s 2^u, from its spectrum exp(-Sigma^2 (s w - K0)^2 / 2)
// over all frequencies, is rho(u) = sqrt(sech(u ln 2)) exp(-(Sigma K0)^2 (1 - sech(u ln 2)) / 2);
// the width is its equivalent width int rho(u)^2 du, the number of log2 units that one
// independent row stands for (the covariance of |W|^2 at two scales is rho^2). About 0.60 for
// K0 6, Sigma 1, the figure tabulated for that wavelet in the literature.
double ScaleDecorrelationWidth(double k0, double sigma);

// The boxcar across rows: row k of the smoothed matrix is the sum over rows l of w_kl times
// row l, w_kl the overlap of row l's cell in log2 scale (the span between the midpoints to
// its neighbours) with [log2 s_k - width / 2, log2 s_k + width / 2]. Every row in the window
// but the two at its ends is covered whole; those two may be partly. Rows are numbered here
// by increasing scale (Order maps them back to the grid's rows).
struct TScaleBox {
    struct TWindow {
        std::size_t First = 0, Last = 0;     // the rows with weight, by increasing scale
        double FirstWeight = 1, LastWeight = 0; // theirs (LastWeight unused when First == Last)
    };
    std::vector<std::size_t> Order; // Order[i]: the grid row of the i-th smallest scale
    std::vector<double> Cell;       // the weight of a row covered whole
    std::vector<TWindow> Windows;   // per row by increasing scale
    // The most rows the smoothing needs at once while rows come in by increasing scale: from
    // the first row of the oldest window still open to the newest row.
    std::size_t Span = 1;
};

// The boxcar of `width` over the positive scales of a grid (any order, repeats allowed).
TScaleBox MakeScaleBox(const std::vector<double>& scales, double width);
