#include "spectrogram/common_scale.h"

#include "engine/analysis_kinds.h"
#include "engine/memory_budget.h"
#include "engine/parallel_rows.h"
#include "engine/vector_clones.h"
#include "engine/vector_math.h"
#include "picture/palette.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kClipDeviations = 3.5;
// The power's scale reaches at most this many powers of two below its top: the log of a
// power near zero (a sine's band seen by the rows far from its period) is a long tail that
// would otherwise take most of the colours.
constexpr double kPowerSpan = 16;
constexpr double kLastCode = 65534; // codes 1..65535 hold values, 0 no power
// The power's logarithms are taken this many values at a time, in a buffer that stays in the
// first-level cache; a multiple of 64, so that the blocks split a row where the significance
// bits' words and the vector loops' groups do.
constexpr std::size_t kLogBlock = 2048;

// A share of a pass is at least this many values: less costs more to hand out than to do.
std::size_t LeastRowsPerShare(std::size_t cols) { return std::max<std::size_t>(1, 32768 / cols); }

// work(k, row, scratch) for every row k of the matrix, rows shared between the cores; scratch
// holds a row's values, one buffer per share.
template <typename RowWork>
void ForEachRow(const TSeriesMatrix& m, const RowWork& work)
{
    ForEachRowRange(m.Rows, LeastRowsPerShare(m.Cols), [&](std::size_t begin, std::size_t end) {
        std::vector<double> scratch(m.Cols);
        for (std::size_t k = begin; k < end; ++k) {
            if (m.Progress)
                m.Progress->CheckCancelled();
            work(k, m.Values + k * m.Cols, scratch.data());
        }
    });
}

// The positive values of v, the others 1: their logarithm is then taken without a fault.
TULVO_WIDE_VECTORS void PositiveOrOne(const double* v, std::size_t n, double* out)
{
    for (std::size_t j = 0; j < n; ++j)
        out[j] = v[j] > 0 ? v[j] : 1.0;
}

// v[j] = logs[j] x factor where v[j] > 0, else -infinity.
TULVO_WIDE_VECTORS void ScaledLogs(double* v, const double* logs, std::size_t n, double factor)
{
    const double none = -std::numeric_limits<double>::infinity();
    for (std::size_t j = 0; j < n; ++j)
        v[j] = v[j] > 0 ? logs[j] * factor : none;
}

// The extremes, mean and squared deviations of the finite values of v[0..n), which holds no
// NaN, from `lanes` gathered over them. A row finite throughout, as most are, takes the vector
// statistics of all its values (sums in four lanes: a reordered sum, whose rounding the colour
// scale cannot show); a row with a logarithm of zero is summed value by value, its -infinity
// left out.
TBlockStats FiniteStatsOf(const double* v, const TStatsLanes& lanes)
{
    TBlockStats s = ExtremesAndMeanOf(lanes);
    if (std::isfinite(s.Min) && std::isfinite(s.Max)) {
        GatherDeviations(v, s);
        return s;
    }
    const std::size_t n = lanes.Count;
    s = TBlockStats{};
    double sum = 0;
    for (std::size_t j = 0; j < n; ++j) {
        if (!std::isfinite(v[j]))
            continue;
        // Finite values only, so plain comparisons give fmin's and fmax's results.
        s.Min = s.Count == 0 || v[j] < s.Min ? v[j] : s.Min;
        s.Max = s.Count == 0 || v[j] > s.Max ? v[j] : s.Max;
        sum += v[j];
        ++s.Count;
    }
    if (s.Count == 0)
        return s;
    s.Mean = sum / static_cast<double>(s.Count);
    for (std::size_t j = 0; j < n; ++j)
        if (std::isfinite(v[j]))
            s.M2 += (v[j] - s.Mean) * (v[j] - s.Mean);
    return s;
}

TULVO_WIDE_VECTORS void Positions(const double* v, std::size_t n, double lo, double range,
                                  double* out)
{
    for (std::size_t j = 0; j < n; ++j)
        out[j] = (v[j] - lo) / range;
}

// A row's colour levels, and its positions clipped to [0, 1] when wanted; -infinity (no
// power) takes the lowest level.
void PaintRow(const double* values, std::size_t n, const TColourScale& scale,
              std::uint8_t* levels, double* positions, double* scratch)
{
    double* u = positions ? positions : scratch;
    Positions(values, n, scale.Lo, GuardedDivisor(scale.Hi - scale.Lo), u);
    if (levels)
        ColorIndices(u, n, levels);
    if (positions)
        for (std::size_t j = 0; j < n; ++j)
            u[j] = std::clamp(u[j], 0.0, 1.0);
}

std::uint8_t* LevelRow(TLevelRows levels, std::size_t k)
{
    return levels.First ? levels.First + static_cast<std::ptrdiff_t>(k) * levels.Stride : nullptr;
}

} // namespace

TColourScale ColourScaleOf(int outputKind, const TBlockStats& all)
{
    TColourScale scale;
    scale.OutputKind = outputKind;
    if (all.Count == 0)
        return scale;
    const double sd =
        all.Count > 1 ? std::sqrt(all.M2 / static_cast<double>(all.Count - 1)) : 0.0;
    scale.Lo = std::fmax(all.Mean - kClipDeviations * sd, all.Min);
    scale.Hi = std::fmin(all.Mean + kClipDeviations * sd, all.Max);
    if (outputKind == okPower)
        scale.Lo = std::fmax(scale.Lo, scale.Hi - kPowerSpan);
    return scale;
}

TBlockStats PowerRowToLog2(std::size_t k, double* row, std::size_t count,
                           const TPowerBlockSink& beforeLog, TBlockStats* power)
{
    const double perLn = 1 / std::log(2.0);
    double logs[kLogBlock];
    TStatsLanes lanes, powerLanes;
    for (std::size_t j = 0; j < count; j += kLogBlock) {
        const std::size_t piece = std::min(kLogBlock, count - j);
        if (beforeLog)
            beforeLog(k, j, row + j, piece);
        if (power)
            GatherStats(powerLanes, row + j, piece);
        PositiveOrOne(row + j, piece, logs);
        LogInPlace(logs, piece);
        ScaledLogs(row + j, logs, piece, perLn);
        GatherStats(lanes, row + j, piece);
    }
    if (power)
        *power = ExtremesAndMeanOf(powerLanes);
    return FiniteStatsOf(row, lanes);
}

void PowerToLog2(const TSeriesMatrix& m, const TPowerBlockSink& beforeLog)
{
    ForEachRowRange(m.Rows, LeastRowsPerShare(m.Cols), [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            if (m.Progress)
                m.Progress->CheckCancelled();
            (*m.RowStats)[k] = PowerRowToLog2(k, m.Values + k * m.Cols, m.Cols, beforeLog);
        }
    });
}

void PaintOnScale(const TSeriesMatrix& m, const TColourScale& scale, TLevelRows levels,
                  double* positions)
{
    ForEachRow(m, [&](std::size_t k, double* row, double* scratch) {
        PaintRow(row, m.Cols, scale, LevelRow(levels, k),
                 positions ? positions + k * m.Cols : nullptr, scratch);
    });
}

TCommonScaleBands::TCommonScaleBands(std::size_t series, std::size_t steps, std::size_t samples)
    : Steps(steps), Samples(samples), Kinds(series, -1), Lows(series, 0.0), Spans(series, 0.0)
{
    const char* const what = "the values of the power bands";
    const std::size_t count = CheckedMul(CheckedMul(series, steps, what), samples, what);
    RequireMemory(CheckedMul(count, sizeof(std::uint16_t), what), what);
    Codes.resize(count);
}

void TCommonScaleBands::Keep(int k, int outputKind, const TSeriesMatrix& m)
{
    const TBlockStats all = MergedStats(*m.RowStats);
    const auto series = static_cast<std::size_t>(k);
    const double lo = all.Count > 0 ? all.Min : 0.0;
    const double span = all.Count > 0 ? all.Max - all.Min : 0.0;
    const double perCode = span > 0 ? kLastCode / span : 0.0;
    std::uint16_t* codes = Codes.data() + series * Steps * Samples;
    ForEachRow(m, [&](std::size_t row, double* values, double*) {
        std::uint16_t* out = codes + row * Samples;
        for (std::size_t j = 0; j < Samples; ++j)
            out[j] = !std::isfinite(values[j])
                         ? 0
                         : static_cast<std::uint16_t>(
                               1 + std::nearbyint((values[j] - lo) * perCode));
    });
    const std::lock_guard<std::mutex> guard(Lock);
    Lows[series] = lo;
    Spans[series] = span;
    Kinds[series] = outputKind;
    (outputKind == okPower ? PowerStats : AmplitudeStats).Merge(all);
}

TColourScale TCommonScaleBands::Scale(int outputKind) const
{
    const std::lock_guard<std::mutex> guard(Lock);
    return ColourScaleOf(outputKind, outputKind == okPower ? PowerStats : AmplitudeStats);
}

void TCommonScaleBands::Paint(int k, TLevelRows levels, double* positions) const
{
    const auto series = static_cast<std::size_t>(k);
    const TColourScale scale = Scale(Kinds[series]);
    const std::uint16_t* codes = Codes.data() + series * Steps * Samples;
    const double lo = Lows[series];
    const double perCode = Spans[series] / kLastCode;
    const double none = -std::numeric_limits<double>::infinity();
    ForEachRowRange(Steps, LeastRowsPerShare(Samples), [&](std::size_t begin, std::size_t end) {
        std::vector<double> values(Samples), scratch(Samples);
        for (std::size_t row = begin; row < end; ++row) {
            const std::uint16_t* in = codes + row * Samples;
            for (std::size_t j = 0; j < Samples; ++j)
                values[j] = in[j] == 0 ? none : lo + (in[j] - 1) * perCode;
            PaintRow(values.data(), Samples, scale, LevelRow(levels, row),
                     positions ? positions + row * Samples : nullptr, scratch.data());
        }
    });
}
