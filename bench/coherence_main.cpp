// Coherence's Monte Carlo level beside the plain FFTW loop of the surrogates' transforms, in
// one run, on the same pool of threads:
//   levels   1000 pairs of 1000 samples x 100 scales (log 100..1, Morlet K0 6, Sigma 1)
//            beside 2000 x 100 inverse complex FFTs of 1000 values;
//   whole    two 100 000-sample series x 300 scales: their coherence, phase and cross power
//            and the levels of 100 pairs, beside the 100 x 2 x 300 inverse FFTs of 100 000
//            values (a tenth of them timed and the time multiplied by ten, unless --full).
//
//     bench_coherence [--levels] [--whole] [--full]   (both cases without a choice)
//
// Wall and processor time (user + system, all threads) are printed with the load average:
// the machine is shared, so read the ratios.

#include "bench/timing.h"
#include "engine/parallel_rows.h"
#include "engine/scales.h"
#include "inference/coherence.h"
#include "inference/coherence_levels.h"
#include "inference/random_series.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one;
    in >> one;
    return one;
}

struct TTimes {
    double Wall = 0, Processor = 0;
};

TTimes Timed(const std::function<void()>& work)
{
    const double before = ProcessorSeconds();
    TTimes t;
    t.Wall = Seconds(work);
    t.Processor = ProcessorSeconds() - before;
    return t;
}

// `transforms` inverse complex FFTs of `length` values, shared between the cores as the
// pairs are.
TTimes FftLoop(std::size_t transforms, int length)
{
    const FftPlan plan(1, length, FftDirection::Backward, false);
    return Timed([&] {
        ForEachShare(transforms, 1, [&](std::size_t, std::size_t begin, std::size_t end) {
            ComplexBuffer in = AllocateComplex(length, "bench");
            ComplexBuffer out = AllocateComplex(length, "bench");
            for (int j = 0; j < length; ++j)
                in[j] = {std::sin(j * 0.1), std::cos(j * 0.37)};
            for (std::size_t i = begin; i < end; ++i)
                plan.Execute(in.get(), out.get());
        });
    });
}

void Print(const char* what, const TTimes& t, const TTimes& floor, double floorFactor = 1)
{
    std::printf("%-34s wall %7.2f s  cpu %7.2f s   FFT loop: wall %7.2f s  cpu %7.2f s   "
                "ratio (cpu) %.2f\n",
                what, t.Wall, t.Processor, floor.Wall * floorFactor,
                floor.Processor * floorFactor, t.Processor / (floor.Processor * floorFactor));
}

TMonteCarloRequest Request(std::size_t pairs)
{
    TMonteCarloRequest request;
    request.AlphaX = 0.5;
    request.AlphaY = 0.7;
    request.Pairs = pairs;
    request.Seed = 1;
    return request;
}

void LevelsCase()
{
    const T1WaveTransformer transformer(1000);
    const TMorlet1D wave(6, 1);
    const std::vector<double> scales = LogScales(100, 1, 100);
    const TTimes ours =
        Timed([&] { CoherenceLevels(transformer, wave, scales, 1000, Request(1000)); });
    const TTimes floor = FftLoop(2000 * 100, 1000);
    Print("levels 1000 x 1000 x 100", ours, floor);
}

void WholeCase(bool full)
{
    const int n = 100000;
    const T1WaveTransformer transformer(n);
    const TMorlet1D wave(6, 1);
    const std::vector<double> scales = LogScales(100, 1, 300);
    TNormalSource source(5);
    std::vector<double> x(n), y(n);
    FillAR1(source, 0.6, x.data(), n);
    for (int j = 0; j < n; ++j)
        y[j] = (j >= 10 ? x[j - 10] : 0.0) + 0.5 * source.Normal();
    std::vector<double> coherence(scales.size() * n), phase(coherence.size()),
        cross(coherence.size());
    const TTimes ours = Timed([&] {
        TCoherenceRequest request;
        request.Scales = &scales;
        const TCoherenceResult r = AnalyseCoherence(transformer, wave, x, y, request,
                                                    coherence.data(), phase.data(), cross.data());
        TMonteCarloRequest levels = Request(100);
        levels.AlphaX = r.AlphaX;
        levels.AlphaY = r.AlphaY;
        CoherenceLevels(transformer, wave, scales, n, levels);
    });
    const std::size_t transforms = 100 * 2 * scales.size();
    const TTimes floor = FftLoop(full ? transforms : transforms / 10, n);
    Print("whole 2 x 100000 x 300, 100 pairs", ours, floor, full ? 1 : 10);
}

} // namespace

int main(int argc, char** argv)
{
    bool levels = false, whole = false, full = false;
    for (int i = 1; i < argc; ++i) {
        levels = levels || std::strcmp(argv[i], "--levels") == 0;
        whole = whole || std::strcmp(argv[i], "--whole") == 0;
        full = full || std::strcmp(argv[i], "--full") == 0;
    }
    if (!levels && !whole)
        levels = whole = true;
    std::printf("%zu threads, load average %s at the start\n", WorkerSlots(),
                LoadAverage().c_str());
    if (levels)
        LevelsCase();
    if (whole)
        WholeCase(full);
    return 0;
}
