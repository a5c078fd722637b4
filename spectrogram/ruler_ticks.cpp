#include "spectrogram/ruler_ticks.h"

#include "spectrogram/sample_labels.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

struct TCandidate {
    TTick Tick;
    int Rank; // lower ranks are placed first
};

// Places candidates by rank, then by position, each only where it keeps `minGap` (in
// positions) from every tick placed earlier. The nearest placed tick on either side decides,
// so thousands of candidates cost no more than a sort.
std::vector<TTick> Thin(std::vector<TCandidate> candidates, double minGap)
{
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TCandidate& a, const TCandidate& b) { return a.Rank < b.Rank; });
    std::vector<TTick> kept;
    std::set<double> placed;
    for (const TCandidate& c : candidates) {
        const double at = c.Tick.Position;
        const auto above = placed.lower_bound(at);
        const bool crowded = (above != placed.end() && std::fabs(*above - at) < minGap) ||
            (above != placed.begin() && std::fabs(*std::prev(above) - at) < minGap);
        if (crowded)
            continue;
        kept.push_back(c.Tick);
        placed.insert(at);
    }
    std::sort(kept.begin(), kept.end(),
              [](const TTick& a, const TTick& b) { return a.Position < b.Position; });
    return kept;
}

// The fractional index where a monotone sequence takes `value`; -1 outside it. The ends
// count within rounding: a grid reaches its last bound only up to rounding. Labels run to a
// hundred thousand samples and more, so the place is found by bisection.
double PositionIn(const std::vector<double>& values, double value)
{
    const double span = std::fabs(values.back() - values.front());
    const double slack = 1e-9 * std::max(span, std::fabs(values.back()));
    if (std::fabs(value - values.back()) <= slack)
        return static_cast<double>(values.size() - 1);
    if (std::fabs(value - values.front()) <= slack)
        return 0.0;
    const bool ascending = values.back() >= values.front();
    const auto before = [ascending](double a, double b) { return ascending ? a < b : a > b; };
    if (before(value, values.front()) || before(values.back(), value))
        return -1.0;
    const auto next = std::upper_bound(values.begin(), values.end(), value, before);
    const std::size_t i = static_cast<std::size_t>(next - values.begin()) - 1;
    const double a = values[i], b = values[std::min(i + 1, values.size() - 1)];
    return a == b ? static_cast<double>(i) : static_cast<double>(i) + (value - a) / (b - a);
}

// More multiples than a ruler could show, or multiples so far from zero that adding one no
// longer changes a double (labels such as 20-digit IDs): no stepped ticks for that range.
bool Countable(double lo, double hi, double step)
{
    constexpr double kMostMultiples = 1e6;
    constexpr double kExactIntegers = 4503599627370496.0; // 2^52
    const double first = lo / step, count = (hi - lo) / step;
    return std::fabs(first) < kExactIntegers && count < kMostMultiples;
}

// Multiples of a nice step over [lo, hi], the coarser multiples (of 5 or 10 steps) ranked first.
std::vector<TCandidate> SteppedValues(double lo, double hi, double step,
                                      const std::vector<double>& where)
{
    std::vector<TCandidate> out;
    if (!Countable(lo, hi, step))
        return out;
    for (double k = std::ceil(lo / step - 1e-9); k * step <= hi + 1e-9 * step; k += 1) {
        const double value = k * step;
        const double position = PositionIn(where, value);
        if (position >= 0)
            out.push_back({{value + 0.0, position}, std::fmod(k, 10) == 0 ? 0 : std::fmod(k, 5) == 0 ? 1 : 2});
    }
    return out;
}

std::vector<TCandidate> LogValues(double lo, double hi, const std::vector<double>& grid)
{
    std::vector<TCandidate> out;
    for (int e = static_cast<int>(std::floor(std::log10(lo))); e <= std::ceil(std::log10(hi)); ++e)
        for (const int m : {1, 2, 5}) {
            const double value = m * std::pow(10.0, e);
            const double position = PositionIn(grid, value);
            if (position >= 0)
                out.push_back({{value, position}, m == 1 ? 0 : 1});
        }
    return out;
}

// Ticks at the first sample of each month (January ranked first, then quarters).
std::vector<TCandidate> MonthStarts(const std::vector<double>& days)
{
    std::vector<TCandidate> out;
    long long day = static_cast<long long>(std::floor(days.front()));
    TCalendarDate date = DateOfDayCount(day);
    if (date.Day != 1) { // move to the next first of a month
        day += 32 - date.Day;
        day -= DateOfDayCount(day).Day - 1;
    }
    for (; day <= days.back(); day += 32, day -= DateOfDayCount(day).Day - 1) {
        const auto at = std::lower_bound(days.begin(), days.end(), static_cast<double>(day));
        date = DateOfDayCount(day);
        const int rank = date.Month == 1 ? 0 : (date.Month - 1) % 3 == 0 ? 1 : 2;
        out.push_back({{static_cast<double>(day), static_cast<double>(at - days.begin())}, rank});
    }
    return out;
}

// Every place between neighbouring rows where `periods` passes `value`, each a candidate.
void AddCrossings(const std::vector<double>& periods, double value, int rank,
                  std::vector<TCandidate>& out)
{
    for (std::size_t j = 0; j + 1 < periods.size(); ++j) {
        const double a = periods[j], b = periods[j + 1];
        if (!((a <= value && value <= b) || (b <= value && value <= a)) || a == b)
            continue;
        const double position = static_cast<double>(j) + (value - a) / (b - a);
        if (out.empty() || out.back().Tick.Value != value ||
            out.back().Tick.Position != position)
            out.push_back({{value, position}, rank});
    }
}

// 1, 2 and 5 times the powers of ten over [lo, hi] (in units of `unit`), powers ranked first,
// and the multiples of a nice step below them; none finer than `finest`.
void AddRoundPeriods(const std::vector<double>& periods, double lo, double hi, double unit,
                     double fit, double finest, std::vector<TCandidate>& out)
{
    if (!(lo > 0) || !(hi >= lo))
        return;
    for (int e = static_cast<int>(std::floor(std::log10(lo))); e <= std::ceil(std::log10(hi)); ++e)
        for (const int m : {1, 2, 5})
            if (m * std::pow(10.0, e) >= finest)
                AddCrossings(periods, m * std::pow(10.0, e) * unit, m == 1 ? 0 : 1, out);
    const double step = NiceStep(std::max((hi - lo) / fit, finest));
    if (!Countable(lo, hi, step))
        return;
    for (double k = std::ceil(lo / step - 1e-9); k * step <= hi + 1e-9 * step; k += 1) {
        const int coarseness = std::fmod(k, 10) == 0 ? 0 : std::fmod(k, 5) == 0 ? 1
                             : std::fmod(k, 2) == 0 ? 2 : 3;
        AddCrossings(periods, k * step * unit, 2 + coarseness, out);
    }
}

std::vector<double> SampleNumbers(std::size_t count)
{
    std::vector<double> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<double>(i);
    return samples;
}

} // namespace

double NiceStep(double rough)
{
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * decade >= rough * (1 - 1e-12))
            return m * decade;
    return 10 * decade;
}

int DecimalsFor(double step)
{
    int decimals = 0;
    while (decimals < 12 && std::fabs(step - std::round(step)) > 1e-9 * std::max(1.0, step)) {
        step *= 10;
        ++decimals;
    }
    return decimals;
}

std::vector<TTick> ScaleTicks(const std::vector<double>& grid, int stepKind, double rowPixels,
                              double minGap)
{
    if (grid.empty() || !(rowPixels > 0))
        return {};
    const auto [lo, hi] = std::minmax_element(grid.begin(), grid.end());
    const double gapRows = minGap / rowPixels;
    if (*lo == *hi)
        return {{grid.front(), 0.0}};
    if (stepKind == 2 && *lo > 0) {
        std::vector<TTick> decades = Thin(LogValues(*lo, *hi, grid), gapRows);
        if (decades.size() >= 2)
            return decades;
        // A range within one decade: round values as on a linear grid.
    }
    const double fit = std::max(1.0, static_cast<double>(grid.size() - 1) / gapRows);
    return Thin(SteppedValues(*lo, *hi, NiceStep((*hi - *lo) / fit), grid), gapRows);
}

std::vector<TTick> LabelTicks(const std::vector<double>& labels, bool even, bool dates,
                              double samplePixels, double minGap)
{
    if (labels.empty() || !(samplePixels > 0))
        return {};
    const double gapSamples = minGap / samplePixels;
    const double fit = std::max(1.0, static_cast<double>(labels.size()) / gapSamples);
    if (dates && labels.back() - labels.front() >= 62) {
        std::vector<TTick> months = Thin(MonthStarts(labels), gapSamples);
        if (months.size() >= 2)
            return months;
    }
    if (even && labels.size() > 1) {
        const double span = labels.back() - labels.front();
        const double step = dates ? std::max(1.0, NiceStep(span / fit)) : NiceStep(span / fit);
        if (Countable(labels.front(), labels.back(), step))
            return Thin(SteppedValues(labels.front(), labels.back(), step, labels), gapSamples);
    }
    const std::vector<double> samples = SampleNumbers(labels.size());
    std::vector<TCandidate> picks =
        SteppedValues(0, static_cast<double>(labels.size() - 1), NiceStep(labels.size() / fit),
                      samples);
    for (TCandidate& c : picks)
        c.Tick.Value = labels[static_cast<std::size_t>(c.Tick.Position)];
    return Thin(std::move(picks), gapSamples);
}

std::vector<TTick> PeriodTicks(const std::vector<double>& periods, bool months, double rowPixels,
                               double minGap)
{
    if (periods.size() < 2 || !(rowPixels > 0))
        return {};
    double lo = INFINITY, hi = 0;
    for (const double p : periods)
        if (p > 0 && std::isfinite(p)) {
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
    const double gapRows = minGap / rowPixels;
    const double fit = std::max(1.0, static_cast<double>(periods.size() - 1) / gapRows);
    std::vector<TCandidate> candidates;
    if (!months) {
        AddRoundPeriods(periods, lo, hi, 1.0, fit, 0.0, candidates);
        return Thin(std::move(candidates), gapRows);
    }
    for (const double m : {1.0, 2.0, 3.0, 6.0})
        AddCrossings(periods, m, 1, candidates);
    AddRoundPeriods(periods, std::max(lo / 12, 1.0), hi / 12, 12.0, fit, 1.0, candidates);
    return Thin(std::move(candidates), gapRows);
}
