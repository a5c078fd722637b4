/*
 * Computes the wavelet coherence, its phase and the normalised cross power of two equal-length
 * series on a scale grid. It also returns each series' AR(1) coefficient, variance and noise
 * levels, and a cross-power threshold per scale. AnalyseCoherence centres both series and computes
 * their padded transforms into frequency bins once. It then has TCoherenceRows feed them to a
 * TMatrixSink, which writes scale-by-sample matrices row by row. Any output pointer may be null,
 * and that output is then skipped.
 */
#include "inference/coherence.h"

#include "engine/padding.h"
#include "inference/ar1.h"
#include "inference/coherence_rows.h"
#include "inference/cross_significance.h"
#include "inference/power_scaling.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The series' own rows: the cross power from the products, the coherence and its phase from
// the smoothed rows, all at every sample.
class TMatrixSink final : public TCoherenceSink {
public:
    TMatrixSink(const TCoherencePlan& plan, double sigmas, double* coherence, double* phase,
                double* crossPower)
        : Plan(plan), N(plan.Samples()), Sigmas(sigmas), Coherence(coherence), Phase(phase),
          CrossPower(crossPower)
    {
    }

    void Transforms(std::size_t row, const TComplex* wx, const TComplex* wy,
                    std::size_t count) override
    {
        // Cross power is written only when its buffer was given; Smoothed fills coherence and
        // phase independently of it.
        if (!CrossPower)
            return;
        // |W_X conj(W_Y)| / (sigma_X sigma_Y E(s)), and Factor is 1 / (E(s) s).
        const double factor = Sigmas > 0 ? Plan.Rows()[row].Factor * Plan.Rows()[row].Scale /
                                               Sigmas
                                         : 0.0;
        // When the product of the variances is zero (a constant series), the factor is 0, so the
        // row's cross power is all zeros rather than infinite.
        double* out = CrossPower + row * N;
        for (std::size_t j = 0; j < count; ++j)
            out[j] = std::hypot(wx[j].Re, wx[j].Im) * std::hypot(wy[j].Re, wy[j].Im) * factor;
    }

    void Smoothed(std::size_t row, std::size_t, std::size_t first, const TDoubleLanes* v,
                  std::size_t count) override
    {
        // Outputs are row-major with N samples per row; `first` is the sample where this run of
        // smoothed values begins.
        const std::size_t at = row * N + first;
        for (std::size_t j = 0; j < count; ++j) {
            // Lanes 0 and 1 multiply to the denominator, and lanes 2 and 3 are the real and
            // imaginary parts whose angle is the phase; for example, lanes (2, 8, 3, 1) give 10 /
            // 16 = 0.625.
            const double powers = v[j][0] * v[j][1];
            const double cross = v[j][2] * v[j][2] + v[j][3] * v[j][3];
            // A zero denominator yields 0 for both outputs instead of dividing; the clamp stops
            // rounding from pushing coherence past 1.
            const bool any = powers > 0;
            if (Coherence)
                Coherence[at + j] = any ? std::clamp(cross / powers, 0.0, 1.0) : 0.0;
            if (Phase)
                Phase[at + j] = any ? std::atan2(v[j][3], v[j][2]) : 0.0;
        }
    }

private:
    const TCoherencePlan& Plan;
    std::size_t N;
    double Sigmas;
    double *Coherence, *Phase, *CrossPower;
};

// A NaN coefficient means the lag-1 coefficient is estimated from the centred series.
double AlphaOf(double given, const double* centred, std::size_t n)
{
    return std::isnan(given) ? EstimateAR1(centred, n) : given;
}

} // namespace

TCoherenceResult AnalyseCoherence(const T1WaveTransformer& transformer, const TMorlet1D& wave,
                                  const std::vector<double>& x, const std::vector<double>& y,
                                  const TCoherenceRequest& request, double* coherence,
                                  double* phase, double* crossPower)
{
    const std::size_t n = x.size();
    // The transformer must already have the padded length, because the bins are taken at that
    // length.
    if (y.size() != n || n < 4 ||
        PaddedLength(static_cast<int>(n), request.Padding) != transformer.Len())
        throw std::invalid_argument("AnalyseCoherence: two series of 4 values or more, padded "
                                    "to the transformer's length");
    const std::vector<double>& scales = *request.Scales;
    const TCoherencePlan plan(transformer, wave, scales, n, false);
    const TCenteredSeries cx = Centered(x), cy = Centered(y);
    TCoherenceResult result;
    result.AlphaX = AlphaOf(request.AlphaX, cx.Values.data(), n);
    result.AlphaY = AlphaOf(request.AlphaY, cy.Values.data(), n);
    result.VarianceX = cx.Variance;
    result.VarianceY = cy.Variance;
    result.LevelsX = NoiseLevels(transformer, wave, scales, result.AlphaX, n);
    result.LevelsY = NoiseLevels(transformer, wave, scales, result.AlphaY, n);
    // Each scale gets one threshold, built from the two series' backgrounds at that row and the
    // requested level.
    for (std::size_t k = 0; k < scales.size(); ++k)
        result.CrossThresholds.push_back(CrossPowerThreshold(
            result.LevelsX[k].Background, result.LevelsY[k].Background, request.Level));

    // The workspace and padding scratch serve both transforms in turn; each bin buffer holds the m
    // / 2 + 1 non-negative-frequency bins.
    const std::size_t m = static_cast<std::size_t>(transformer.Len());
    const T1WaveTransformer::WorkspaceHandle work = transformer.TakeWorkspace();
    std::vector<double> padded(m);
    ComplexBuffer binsX = AllocateComplex(m / 2 + 1, "the coherence rows");
    ComplexBuffer binsY = AllocateComplex(m / 2 + 1, "the coherence rows");
    CentredBins(transformer, *work, x.data(), n, request.Padding, padded.data(), binsX.get());
    CentredBins(transformer, *work, y.data(), n, request.Padding, padded.data(), binsY.get());
    TMatrixSink sink(plan, std::sqrt(cx.Variance * cy.Variance), coherence, phase, crossPower);
    TCoherenceRows rows(plan);
    rows.Run(binsX.get(), binsY.get(), sink, request.Progress);
    return result;
}
