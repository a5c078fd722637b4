// The rows of the real route (r2c once, c2r of the even part for the real part, of the odd
// part for the imaginary part) against the direct evaluation, for odd and even lengths, and at
// scales where most of the wavelet's band underflows to zero and is skipped.
#include "tests/engine/dft_oracle.h"
#include "tests/engine/rows_of.h"
#include "engine/errors.h"
#include "engine/row_weights.h"
#include "engine/transform_rows.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct TRouteCase {
    const char* name;
    std::shared_ptr<TWave1D> wave;
    bool phase;
};

TEST(RealRoute, RowsAgreeWithDirectEvaluation)
{
    const TRouteCase cases[] = {
        {"morlet real part", std::make_shared<TMorlet1D>(6, 1), false},
        {"morlet phase (two c2r)", std::make_shared<TMorlet1D>(6, 1), true},
        {"narrow morlet phase", std::make_shared<TMorlet1D>(3, 4), true},
        {"dog real part", std::make_shared<TSDog1D>(1.25), false},
        {"dog with alpha below 1", std::make_shared<TSDog1D>(0.8), false},
    };
    std::mt19937 gen(29);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (int n : {1, 2, 3, 127, 128}) {
        std::vector<double> series(static_cast<std::size_t>(n));
        for (double& x : series)
            x = dist(gen);
        const T1WaveTransformer transformer(n);
        ComplexBuffer buf = transformer.NewBuffer();
        std::vector<double> row(static_cast<std::size_t>(n));
        for (const TRouteCase& c : cases)
            for (double scale : {0.5, 3.0, 40.0, 2000.0, -7.0}) {
                TransformRow(transformer, *c.wave, series.data(), row.size(), scale, true,
                             c.phase, buf.get(), row.data());
                const std::vector<OracleComplex> ref = OracleFilter(series, *c.wave, scale);
                double largest = 0;
                for (const OracleComplex& z : ref)
                    largest = std::fmax(largest, std::hypot(double(z.re), double(z.im)));
                for (int j = 0; j < n; ++j) {
                    const double re = static_cast<double>(ref[j].re);
                    const double im = static_cast<double>(ref[j].im);
                    if (!c.phase) {
                        EXPECT_NEAR(row[j], re, 1e-9 * std::fmax(largest, 1e-300))
                            << c.name << " n=" << n << " scale " << scale << " sample " << j;
                        continue;
                    }
                    if (std::hypot(re, im) < 1e-6 * largest)
                        continue; // the phase of rounding noise means nothing
                    double d = std::remainder(row[j] - std::atan2(im, re), 2 * kPi);
                    EXPECT_NEAR(d, 0, 1e-9)
                        << c.name << " n=" << n << " scale " << scale << " sample " << j;
                }
            }
    }
}

std::vector<double> Rows(const T1WaveTransformer& transformer, const TWave1D& wave,
                         const std::vector<double>& series, const std::vector<double>& scales,
                         bool phase, const TRowWeights* weights)
{
    TRowsRequest options;
    options.Phase = phase;
    options.Weights = weights;
    return RowsOf(transformer, wave, series, scales, options);
}

// Weights made once for many series give the rows bit for bit; weights of other scales are
// not used.
TEST(RowWeights, RowsAreBitForBitThoseMadeWithout)
{
    const TRouteCase cases[] = {
        {"morlet", std::make_shared<TMorlet1D>(6, 1), false},
        {"morlet phase", std::make_shared<TMorlet1D>(6, 1), true},
        {"dog", std::make_shared<TSDog1D>(1.25), false},
        {"dog phase (flat)", std::make_shared<TSDog1D>(1.25), true},
    };
    const std::vector<double> scales{0.5, 3.0, 40.0, 2000.0, -7.0};
    const std::vector<double> others{0.5, 3.0, 41.0, 2000.0, -7.0};
    // 2501: more bins than a block of the weighting; 6001: three blocks, so that at the large
    // scales the last one lies past a block of zeros and is not evaluated without weights.
    for (int n : {3, 128, 2501, 6001}) {
        std::vector<double> series(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j)
            series[static_cast<std::size_t>(j)] = std::sin(0.3 * j) + 0.01 * j;
        const T1WaveTransformer transformer(n);
        for (const TRouteCase& c : cases) {
            const std::vector<double> want = Rows(transformer, *c.wave, series, scales, c.phase,
                                                  nullptr);
            const TRowWeights own(transformer, *c.wave, scales);
            const TRowWeights ofOthers(transformer, *c.wave, others);
            EXPECT_TRUE(own.Serve(scales)) << c.name;
            EXPECT_FALSE(ofOthers.Serve(scales)) << c.name;
            for (const TRowWeights* weights : {&own, &ofOthers}) {
                const std::vector<double> got =
                    Rows(transformer, *c.wave, series, scales, c.phase, weights);
                EXPECT_EQ(std::memcmp(got.data(), want.data(), want.size() * sizeof(double)), 0)
                    << c.name << " n=" << n;
            }
        }
    }
}

// The weights of a long series take a while: a stop asked for meanwhile is heard before the
// next scale, not after the last.
TEST(RowWeights, StopBetweenScales)
{
    class TStopAtSecondScale : public TCommandProgress {
    public:
        int Checks = 0;
        void SetStatusText(const std::string&) override {}
        void ProcessPendingMessages() override {}
        void CheckCancelled() override
        {
            if (++Checks == 2)
                throw ECancelled();
        }
    };
    const T1WaveTransformer transformer(1000);
    const TMorlet1D wave(6, 1);
    TStopAtSecondScale progress;
    EXPECT_THROW(TRowWeights(transformer, wave, {1.0, 2.0, 3.0, 4.0}, &progress), ECancelled);
    EXPECT_EQ(progress.Checks, 2);
}

} // namespace
