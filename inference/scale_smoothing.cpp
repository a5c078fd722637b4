#include "inference/scale_smoothing.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

double ScaleDecorrelationWidth(double k0, double sigma)
{
    // rho^2 decays at least as fast as sech(u ln 2) ~ 2^(1 - |u|), so 64 log2 units leave
    // nothing of it; the integrand is smooth, and the trapezoid rule on a fine grid is exact
    // far beyond what a width needs.
    const double k = sigma * k0;
    const double step = 1.0 / 1024, reach = 64;
    const double ln2 = std::log(2.0);
    double sum = 0;
    for (double u = step; u <= reach; u += step) {
        const double sech = 1 / std::cosh(u * ln2);
        sum += sech * std::exp(-k * k * (1 - sech));
    }
    return step * (1 + 2 * sum); // the integrand is even, 1 at u = 0
}

namespace {

// The cells' edges in log2 scale, by increasing scale: row i covers [edges[i], edges[i + 1]].
std::vector<double> CellEdges(const std::vector<double>& u)
{
    const std::size_t m = u.size();
    std::vector<double> edges(m + 1);
    for (std::size_t i = 1; i < m; ++i)
        edges[i] = (u[i - 1] + u[i]) / 2;
    edges[0] = m > 1 ? u[0] - (u[1] - u[0]) / 2 : u[0];
    edges[m] = m > 1 ? u[m - 1] + (u[m - 1] - u[m - 2]) / 2 : u[0];
    return edges;
}

double Overlap(double a0, double a1, double b0, double b1)
{
    return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

} // namespace

TScaleBox MakeScaleBox(const std::vector<double>& scales, double width)
{
    const std::size_t m = scales.size();
    if (m == 0 || std::any_of(scales.begin(), scales.end(), [](double s) { return !(s > 0); }))
        throw std::invalid_argument("MakeScaleBox: scales must be positive");
    TScaleBox box;
    box.Order.resize(m);
    std::iota(box.Order.begin(), box.Order.end(), std::size_t{0});
    std::stable_sort(box.Order.begin(), box.Order.end(),
                     [&](std::size_t a, std::size_t b) { return scales[a] < scales[b]; });
    std::vector<double> u(m);
    for (std::size_t i = 0; i < m; ++i)
        u[i] = std::log2(scales[box.Order[i]]);
    const std::vector<double> edges = CellEdges(u);
    box.Cell.resize(m);
    for (std::size_t i = 0; i < m; ++i)
        box.Cell[i] = edges[i + 1] - edges[i];
    box.Windows.resize(m);
    std::size_t first = 0;
    for (std::size_t k = 0; k < m; ++k) {
        const double lo = u[k] - width / 2, hi = u[k] + width / 2;
        while (first < k && edges[first + 1] <= lo)
            ++first;
        std::size_t last = k;
        while (last + 1 < m && edges[last + 1] < hi)
            ++last;
        TScaleBox::TWindow& w = box.Windows[k];
        w.First = first;
        w.Last = last;
        w.FirstWeight = Overlap(edges[first], edges[first + 1], lo, hi);
        w.LastWeight = Overlap(edges[last], edges[last + 1], lo, hi);
        // Rows of one scale, or a window narrower than rounding: the row alone.
        if (first == last || !(w.FirstWeight + w.LastWeight > 0)) {
            w.First = w.Last = k;
            w.FirstWeight = 1;
            w.LastWeight = 0;
        }
    }
    // Rows come in by increasing scale; window k is done when its last row and every window
    // before it are. A row of the running sum over a window's interior leaves it when a later
    // window no longer covers it, so it must still be at hand then.
    std::size_t doneAt = 0, interiorFirst = 0;
    bool interior = false;
    for (const TScaleBox::TWindow& w : box.Windows) {
        doneAt = std::max(doneAt, w.Last);
        std::size_t oldest = w.First;
        if (w.First != w.Last) {
            if (interior)
                oldest = std::min(oldest, interiorFirst);
            interior = true;
            interiorFirst = w.First + 1;
        }
        box.Span = std::max(box.Span, doneAt - oldest + 1);
    }
    return box;
}
