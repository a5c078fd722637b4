#include "inference/band_analysis.h"

#include "engine/memory_budget.h"
#include "engine/padding.h"
#include "engine/parallel_rows.h"
#include "engine/row_kernel.h"
#include "inference/ar1.h"
#include "inference/noise_levels.h"
#include "inference/power_scaling.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// What the band's rows add up to, sample by sample, in the transform's own units.
struct TBandSums {
    std::vector<double> Real;   // sum d Re W
    std::vector<double> Energy; // sum d |W|^2
    // The ridge so far: the largest |W_a|^2, at which of the band's rows, and W_a there.
    std::vector<double> Best, BestRe, BestIm;
    std::vector<std::size_t> BestRow;
};

TBandSums EmptySums(const TBandRequest& request, std::size_t n)
{
    TBandSums sums;
    if (request.Reconstruction)
        sums.Real.assign(n, 0.0);
    if (request.Variance)
        sums.Energy.assign(n, 0.0);
    if (request.Ridge) {
        sums.Best.assign(n, -1.0); // below any modulus: the first row always counts
        sums.BestRe.assign(n, 0.0);
        sums.BestIm.assign(n, 0.0);
        sums.BestRow.assign(n, 0);
    }
    return sums;
}

// Adds band row `index` (W's real part `re`, the analytic form's imaginary part `im`, n
// samples each).
void AddRow(const TBandRequest& request, bool realW, std::size_t index, const double* re,
            const double* im, std::size_t n, TBandSums& sums)
{
    const double weight = (*request.Weights)[(*request.Rows)[index]];
    for (std::size_t j = 0; j < n && request.Reconstruction; ++j)
        sums.Real[j] += weight * re[j];
    // The Gaussian difference's W is real: its |W|^2 is that of the real part alone.
    for (std::size_t j = 0; j < n && request.Variance; ++j)
        sums.Energy[j] += weight * (realW ? re[j] * re[j] : re[j] * re[j] + im[j] * im[j]);
    for (std::size_t j = 0; j < n && request.Ridge; ++j) {
        const double modulus = re[j] * re[j] + im[j] * im[j];
        if (modulus > sums.Best[j]) {
            sums.Best[j] = modulus;
            sums.BestRe[j] = re[j];
            sums.BestIm[j] = im[j];
            sums.BestRow[j] = index;
        }
    }
}

// The band's rows a few at a time, made side by side and added in grid order, so the sums
// do not depend on how many cores made them.
TBandSums SumRows(const T1WaveTransformer& transformer, const TRowKernel& kernel,
                  const TComplex* bins, const TBandRequest& request)
{
    const std::size_t n = kernel.Kept();
    const std::vector<std::size_t>& rows = *request.Rows;
    const std::size_t chunk = std::min(WorkerSlots(), rows.size());
    RequireMemory(CheckedMul(CheckedMul(2 * chunk, n, "the band's rows"), sizeof(double),
                             "the band's rows"),
                  "the band's rows");
    std::vector<double> re(chunk * n), im(chunk * n);
    TBandSums sums = EmptySums(request, n);
    for (std::size_t start = 0; start < rows.size(); start += chunk) {
        const std::size_t count = std::min(chunk, rows.size() - start);
        if (request.Progress)
            request.Progress->CheckCancelled();
        ForEachRowRange(count, 1, [&](std::size_t begin, std::size_t end) {
            const T1WaveTransformer::WorkspaceHandle work = transformer.TakeWorkspace();
            for (std::size_t i = begin; i < end; ++i) {
                const double scale = (*request.Scales)[rows[start + i]];
                if (request.Ridge)
                    kernel.AnalyticRow(bins, scale, 1.0, *work, &re[i * n], &im[i * n]);
                else
                    kernel.ComplexRow(bins, scale, 1.0, *work, &re[i * n], &im[i * n]);
            }
        });
        for (std::size_t i = 0; i < count; ++i)
            AddRow(request, kernel.Even(), start + i, &re[i * n], &im[i * n], n, sums);
        if (request.Progress)
            request.Progress->WorkDone(static_cast<std::int64_t>(count),
                                       static_cast<std::int64_t>(rows.size()));
    }
    return sums;
}

std::vector<double> Scaled(const std::vector<double>& values, double factor)
{
    std::vector<double> out(values.size());
    for (std::size_t j = 0; j < values.size(); ++j)
        out[j] = values[j] * factor;
    return out;
}

void CheckLevel(double level)
{
    if (level == 0 || !std::isfinite(level))
        throw std::invalid_argument("AnalyseBand: the grid's rows give no level to divide by");
}

// Each sample's ridge point: amplitude, phase, and the power relative to white noise with
// which the point is kept or left out.
std::vector<TRidgePoint> RidgePoints(const T1WaveTransformer& transformer, const TWave1D& wave,
                                     const TBandRequest& request, const TBandSums& sums,
                                     double alpha, double variance)
{
    const std::size_t n = sums.Best.size();
    const std::size_t length = static_cast<std::size_t>(transformer.Len());
    const std::vector<std::size_t>& rows = *request.Rows;
    std::vector<double> scales;
    for (const std::size_t row : rows)
        scales.push_back((*request.Scales)[row]);
    std::vector<double> power =
        PowerFactors(NoiseLevels(transformer, wave, scales, alpha, n), variance, length);
    // The analytic form of the Gaussian difference carries twice the mean power of its W.
    if (KernelFor(transformer, wave).Even())
        for (double& factor : power)
            factor /= 2;
    const double amplitude = AmplitudeFactor(wave, length, 1.0);
    std::vector<TRidgePoint> ridge(n);
    for (std::size_t j = 0; j < n; ++j) {
        TRidgePoint& point = ridge[j];
        // Where every row is 0 (a flat series) no period is the strongest.
        if (!(sums.Best[j] > 0))
            continue;
        point.Power = sums.Best[j] * power[sums.BestRow[j]];
        if (!(point.Power >= request.RidgeMinPower))
            continue;
        point.Row = static_cast<int>(rows[sums.BestRow[j]]);
        point.Amplitude = amplitude * std::sqrt(sums.Best[j]);
        point.Phase = std::atan2(sums.BestIm[j], sums.BestRe[j]);
    }
    return ridge;
}

} // namespace

TBandResult AnalyseBand(const T1WaveTransformer& transformer, const TWave1D& wave,
                        const std::vector<double>& series, const TBandRequest& request)
{
    const std::size_t n = series.size();
    const std::size_t length = static_cast<std::size_t>(transformer.Len());
    if (n < 4 || static_cast<int>(length) != PaddedLength(static_cast<int>(n), request.Padding))
        throw std::invalid_argument("AnalyseBand: the transform is not of the padded length");
    const TRowKernel kernel = KernelFor(transformer, wave, n);
    if (!kernel.Morlet && !kernel.Dog)
        throw std::invalid_argument("AnalyseBand: Morlet or the Gaussian difference only");
    const TCenteredSeries centred = Centered(series);
    TBandResult result;
    result.Mean = centred.Mean;
    result.Variance = centred.Variance;
    result.Alpha =
        std::isnan(request.Alpha) ? EstimateAR1(centred.Values.data(), n) : request.Alpha;
    TBandSums sums;
    {
        const T1WaveTransformer::WorkspaceHandle work = transformer.TakeWorkspace();
        const std::vector<double> padded = PadSeries(centred.Values, request.Padding);
        transformer.SeriesBins(padded.data(), *work, work->SeriesBins.get());
        sums = SumRows(transformer, kernel, work->SeriesBins.get(), request);
    }
    // The rows are those of the transform made, at its length M, padded or not.
    const double m = static_cast<double>(length);
    if (request.Reconstruction) {
        CheckLevel(request.Levels.Hermitian.Level);
        result.Reconstruction = Scaled(sums.Real, 1 / (m * request.Levels.Hermitian.Level));
    }
    if (request.Variance) {
        CheckLevel(request.Levels.Energy.Level);
        result.BandVariance = Scaled(sums.Energy, 1 / (m * m * request.Levels.Energy.Level));
        result.Noise = BandNoise(transformer, wave, *request.Scales, *request.Rows,
                                 *request.Weights, request.Levels.Energy.Level, result.Alpha);
        result.BandThreshold = BandThreshold(result.Noise, result.Variance, request.Level);
    }
    if (request.Ridge)
        result.Ridge = RidgePoints(transformer, wave, request, sums, result.Alpha,
                                   result.Variance);
    return result;
}

TBandAnalysis::TBandAnalysis(const T1WaveTransformer& transformer, const TWave1D& wave,
                             std::vector<double> scales, TPadding padding)
    : Transformer(transformer), Wave(wave), Padding(padding), Scales_(std::move(scales)),
      Weights(LogSpacingWeights(Scales_)),
      Levels_(MeasureBandLevels(transformer, wave, Scales_, Weights))
{
}

TBandResult TBandAnalysis::Analyse(const std::vector<std::size_t>& rows,
                                   const std::vector<double>& series, const TBandWanted& wanted,
                                   double alpha, double level, TCommandProgress* progress) const
{
    TBandRequest request;
    request.Scales = &Scales_;
    request.Rows = &rows;
    request.Weights = &Weights;
    request.Levels = Levels_;
    request.Reconstruction = wanted.Reconstruction;
    request.Variance = wanted.Variance;
    request.Ridge = wanted.Ridge;
    request.RidgeMinPower = wanted.RidgeMinPower;
    request.Alpha = alpha;
    request.Level = level;
    request.Padding = Padding;
    request.Progress = progress;
    return AnalyseBand(Transformer, Wave, series, request);
}
