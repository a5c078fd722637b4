#include "inference/coherence_plan.h"

#include "inference/noise_levels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// Steps that divide M, each a multiple of the one before (1, 2, 4, 8, 40, ... for 1000), so
// that rows of different steps meet at the samples of the coarser one.
std::vector<std::size_t> NestedSteps(std::size_t m)
{
    std::vector<std::size_t> steps{1};
    std::size_t rest = m;
    for (std::size_t p = 2; p * p <= rest;) {
        if (rest % p == 0) {
            steps.push_back(steps.back() * p);
            rest /= p;
        } else {
            ++p;
        }
    }
    if (rest > 1)
        steps.push_back(steps.back() * rest);
    return steps;
}

void SetBand(TCoherenceRowPlan& row, const TMorlet1D& wave, std::size_t m)
{
    const std::ptrdiff_t h = static_cast<std::ptrdiff_t>((m - 1) / 2);
    const std::ptrdiff_t lowest = h + 1 - static_cast<std::ptrdiff_t>(m);
    const double sigma = std::abs(wave.Sigma);
    if (!(sigma > 0)) {
        row.BandFirst = lowest;
        row.BandLast = h;
        return;
    }
    const double reach = std::sqrt(2 * std::log(1 / TCoherencePlan::kBandCut)) / sigma;
    const double perBin = 2 * std::numbers::pi / static_cast<double>(m);
    const double lo = (wave.K0 - reach) / row.Scale / perBin;
    const double hi = (wave.K0 + reach) / row.Scale / perBin;
    row.BandFirst = static_cast<std::ptrdiff_t>(std::max(std::ceil(lo), double(lowest)));
    row.BandLast = static_cast<std::ptrdiff_t>(std::min(std::floor(hi), double(h)));
}

} // namespace

TCoherencePlan::TCoherencePlan(const T1WaveTransformer& transformer, const TMorlet1D& wave,
                               const std::vector<double>& scales, std::size_t samples,
                               bool decimate)
    : T(transformer), W(wave), N(samples), M(static_cast<std::size_t>(transformer.Len())),
      Box(MakeScaleBox(scales, ScaleDecorrelationWidth(wave.K0, std::abs(wave.Sigma))))
{
    if (N < 2 || N > M)
        throw std::invalid_argument("TCoherencePlan: samples outside 2..transform length");
    const std::vector<TNoiseLevels> levels = NoiseLevels(transformer, wave, scales, 0.0, N);
    RowPlans.resize(scales.size());
    for (std::size_t k = 0; k < scales.size(); ++k) {
        TCoherenceRowPlan& row = RowPlans[k];
        row.Scale = scales[k];
        // E(s) = M x WhiteEnergy is the expected |W|^2 of unit white noise at this scale.
        const double energy = static_cast<double>(M) * levels[k].WhiteEnergy;
        row.Factor = energy > 0 ? 1 / (energy * row.Scale) : 0.0;
        SetBand(row, wave, M);
    }
    ChooseSteps(decimate);
    for (TCoherenceRowPlan& row : RowPlans) {
        const double width = std::abs(wave.Sigma) * row.Scale / static_cast<double>(row.Step);
        row.Box = BoxWithin(BoxForGaussian(width), Count(row.Step));
        if (!Plans.count(row.Step))
            Plans[row.Step] = std::make_unique<FftPlan>(1, static_cast<int>(M / row.Step),
                                                        FftDirection::Backward, false);
    }
}

void TCoherencePlan::ChooseSteps(bool decimate)
{
    if (!decimate)
        return;
    const std::vector<std::size_t> nested = NestedSteps(M);
    // By increasing scale, each row's step the largest nested one within a third of the
    // smoothing's width, so that the boxes span at least three samples each way; then no row's
    // step above that of a larger scale, so that every window in scale meets at its largest
    // row's step. The products need less: the spectrum of |W|^2 falls as
    // exp(-(Sigma s w)^2 / 4) and the smoothing's as exp(-(Sigma s w)^2 / 2), so at a step of
    // Sigma s / 3 what folds onto the smoothed band is below exp(-80) of it.
    const std::vector<std::size_t>& order = Box.Order;
    std::vector<std::size_t> steps(order.size(), 1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const double most = std::min(std::abs(W.Sigma) * RowPlans[order[i]].Scale / 3,
                                     static_cast<double>(N) / 8);
        for (const std::size_t step : nested)
            if (static_cast<double>(step) <= most)
                steps[i] = step;
    }
    for (std::size_t i = order.size(); i-- > 1;)
        steps[i - 1] = std::min(steps[i - 1], steps[i]);
    for (std::size_t i = 0; i < order.size(); ++i)
        RowPlans[order[i]].Step = steps[i];
}
