/*
 * Checks the statistics and normalisations of engine/stats against hand-worked values and against
 * a sequential extended-precision reference written here. The whole-series normalisations work in
 * place on a vector, on the real parts of a complex plane or on a padded view. Block statistics
 * are compared bit for bit between the multi-row and piece-by-piece paths and the single-row
 * BlockStatsOf. Exact equality is used wherever the engine splits the work, since the split must
 * not change a single rounding.
 */
#include "engine/stats.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// Fails at once on a size mismatch, so the loop never reads past either vector. Each element may
// then differ by 1e-6, which is enough for the six-digit quoted figures.
void ExpectValues(const std::vector<double>& got, const std::vector<double>& want,
                  const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6) << what << " element " << i;
}

TEST(SeriesStats, OfOneToFour)
{
    std::vector<double> v = {1, 2, 3, 4};
    const TSeriesStats s = SeriesStats(v);
    EXPECT_EQ(s.Mean, 2.5L);
    // The deviation divides by n - 1: the squared deviations 2.25 + 0.25 + 0.25 + 2.25 sum to 5,
    // and sqrt(5 / 3) = 1.29099...
    EXPECT_NEAR(static_cast<double>(s.StdDev), 1.2909944487358056, 1e-15);
    EXPECT_EQ(s.MaxValue, 4.0L);
    EXPECT_EQ(s.MinValue, 1.0L);
}

// One row of the quoted-results table: the normalisation to apply in place, its input and the
// values it must leave.
struct NormCase {
    const char* what;
    void (*apply)(std::vector<double>&);
    std::vector<double> input;
    std::vector<double> want;
};

void Clip15(std::vector<double>& v) { ClipNormalize(v, 1.5L); }
void Clip35(std::vector<double>& v) { ClipNormalize(v, 3.5L); }
void MinMax(std::vector<double>& v) { NormalizeMinMax(v); }
// A padded series of three values: its padding follows the series' own map.
void MinMaxOfThree(std::vector<double>& v) { NormalizeMinMaxByLeading(ViewOf(v), 3); }
void Log(std::vector<double>& v) { NormalizeLog(v); }
void StdDev(std::vector<double>& v) { NormalizeStdDev(v); }

TEST(Normalisations, QuotedResults)
{
    const double ln05 = std::log(0.5);
    // Worked: minmax maps {2, 4, 6} through (x - 2) / 4. The leading-three case takes lo 2 and hi
    // 6 from the first three values only, so the padding values 0 and 8 become -0.5 and 1.5,
    // outside [0, 1]. Log turns 0, 0.5, 1 into 0, ln 0.5, 0. Clip 3.5 on {2, 4, 6} has the band 4
    // ± 7, wider than the data, so it gives the same result as minmax.
    const NormCase cases[] = {
        {"minmax", MinMax, {2, 4, 6}, {0, 0.5, 1}},
        {"minmax constant", MinMax, {7, 7, 7}, {0, 0, 0}},
        {"minmax single", MinMax, {3}, {0}},
        {"minmax by the leading three", MinMaxOfThree, {2, 4, 6, 0, 8}, {0, 0.5, 1, -0.5, 1.5}},
        {"log: minimum and maximum both 0", Log, {2, 4, 6}, {0, ln05, 0}},
        {"stddev", StdDev, {1, 2, 3}, {0, 0.5, 1}},
        {"clip 1.5 cuts the outlier", Clip15, {0, 1, 2, 3, 100},
         {0, 0.011455, 0.022910, 0.034365, 1}},
        {"clip within the band equals minmax", Clip35, {2, 4, 6}, {0, 0.5, 1}},
        {"clip constant", Clip35, {5, 5, 5, 5}, {0, 0, 0, 0}},
    };
    for (const NormCase& c : cases) {
        // Copies the input so the table itself stays untouched.
        std::vector<double> v = c.input;
        c.apply(v);
        ExpectValues(v, c.want, c.what);
    }
}

TEST(Normalisations, ClipLimitsOfTheQuotedExample)
{
    std::vector<double> v = {0, 1, 2, 3, 100};
    const TSeriesStats s = SeriesStats(v);
    EXPECT_NEAR(static_cast<double>(s.Mean), 21.2, 1e-12);
    // Sample deviation: the squared distances from 21.2 sum to 7766.8, which over 4 is 1941.7,
    // with root 44.0647. The band's bottom, 21.2 - 66.1, lies below the minimum 0, so 0 stays the
    // bottom.
    EXPECT_NEAR(static_cast<double>(s.StdDev), 44.0647, 1e-4);
    ClipNormalize(v, 1.5L);
    // hi = Mean + 1.5 StdDev = 87.2971...: 1 / hi is the second value.
    EXPECT_NEAR(v[1], 1.0 / 87.29714, 1e-7);
    // 100 lies above the band's top, is clipped to it, and so maps to exactly 1.
    EXPECT_EQ(v[4], 1.0);
}

// The rules written out sequentially, element by element, in extended precision: large arrays
// are shared between the cores and must still give exactly these values.
struct TReference {
    // Min-max as plain loops in long double. With log set, each scaled value u becomes ln u,
    // except that u at or below 1e-100 becomes 0 rather than minus infinity.
    static void MinMaxLike(std::vector<double>& v, bool log)
    {
        // Starts beyond any double, so the first element sets both extremes.
        long double hi = -1.1e4932L, lo = 1.1e4932L;
        for (double x : v) {
            hi = std::fmax(hi, static_cast<long double>(x));
            lo = std::fmin(lo, static_cast<long double>(x));
        }
        long double r = hi - lo;
        // A range of about zero, as in a constant series, becomes 1e-100, so every value maps to 0
        // instead of dividing by zero.
        if (std::fabs(r) < 1e-100L)
            r = 1e-100L;
        for (double& x : v) {
            // Computed in long double and rounded once to double.
            const double u = static_cast<double>((x - lo) / r);
            x = !log ? u : u <= 1e-100 ? 0.0 : std::log(u);
        }
    }
    // Clipping as sequential loops: the sample mean and deviation (dividing by n - 1), a band of k
    // deviations around the mean narrowed to the data's own extremes, then each value clipped into
    // the band and scaled by the band's width.
    static void Clip(std::vector<double>& v, long double k)
    {
        long double sum = 0, hi = -1.1e4932L, lo = 1.1e4932L;
        for (double x : v) {
            sum += x;
            hi = std::fmax(hi, static_cast<long double>(x));
            lo = std::fmin(lo, static_cast<long double>(x));
        }
        const long double mean = sum / v.size();
        long double q = 0;
        for (double x : v)
            q += (mean - x) * (mean - x);
        const long double sd = std::sqrt(q / (v.size() - 1));
        // Taking the minimum with the data's maximum, and the maximum with its minimum, keeps the
        // band inside the data, so the largest in-band value still maps to 1.
        const long double top = std::fmin(mean + k * sd, hi);
        const long double bottom = std::fmax(mean - k * sd, lo);
        const long double r = top - bottom;
        for (double& x : v) {
            // Each clamp rounds back to double before the next step, because the element is stored
            // as a double.
            x = static_cast<double>(std::fmin(static_cast<long double>(x), top));
            x = static_cast<double>(std::fmax(static_cast<long double>(x), bottom));
            x = static_cast<double>((x - bottom) / r);
        }
    }
};

TEST(Normalisations, LargeArraysGiveExactlyTheSequentialResult)
{
    // An odd count, far above any single block, so uneven splits and tails are exercised. The
    // fixed seed keeps the input reproducible.
    std::vector<double> input(300001);
    std::mt19937_64 random(3);
    std::normal_distribution<double> noise(5, 2);
    for (double& x : input)
        x = noise(random);
    // 80 lies far above mean + 3.5 deviations of a normal(5, 2) sample, so clipping cuts it and it
    // maps to exactly 1.
    input[1234] = 80; // an outlier for the clipping

    std::vector<double> got = input, want = input;
    NormalizeMinMax(got);
    TReference::MinMaxLike(want, false);
    // EXPECT_EQ on the vectors demands every element to the bit.
    EXPECT_EQ(got, want) << "minmax";

    got = input, want = input;
    NormalizeLog(got);
    TReference::MinMaxLike(want, true);
    EXPECT_EQ(got, want) << "log";

    got = input, want = input;
    ClipNormalize(got, 3.5L);
    TReference::Clip(want, 3.5L);
    EXPECT_EQ(got, want) << "clip";
    EXPECT_EQ(got[1234], 1.0);
}

TEST(Normalisations, RealPartsOfAPlaneLeaveImaginaryPartsAlone)
{
    // Only the real parts 2, 4 and 6 are normalised, to 0, 0.5 and 1; the imaginary 9s must stay
    // as they were.
    TComplex plane[3] = {{2, 9}, {4, 9}, {6, 9}};
    NormalizeMinMax(RealPartsOf(plane, 3));
    EXPECT_EQ(plane[0].Re, 0.0);
    EXPECT_EQ(plane[1].Re, 0.5);
    EXPECT_EQ(plane[2].Re, 1.0);
    for (const TComplex& z : plane)
        EXPECT_EQ(z.Im, 9.0);
}

// Short rows have their statistics gathered four at a time: each row's figures are the bits
// it gets alone, whatever the row count and length (tails of lanes and of rows included).
TEST(BlockStats, RowsTakenTogetherGiveEachRowsOwnFigures)
{
    std::mt19937_64 random(11);
    std::normal_distribution<double> noise(-3, 7);
    // Row counts below, at and past a multiple of four, and lengths with and without a tail of
    // lanes. Each combination runs both with and without moments.
    for (std::size_t rows : {1, 3, 4, 5, 9})
        for (std::size_t count : {1, 3, 4, 7, 101})
            for (bool moments : {false, true}) {
                std::vector<double> values(rows * count);
                for (double& x : values)
                    x = noise(random);
                std::vector<TBlockStats> together(rows);
                BlockStatsOfRows(values.data(), rows, count, moments, together.data());
                for (std::size_t r = 0; r < rows; ++r) {
                    const TBlockStats alone = BlockStatsOf(values.data() + r * count, count, moments);
                    const TBlockStats& got = together[r];
                    const std::string where = std::to_string(rows) + " rows of " +
                                              std::to_string(count) + ", row " +
                                              std::to_string(r) + (moments ? ", moments" : "");
                    // Exact equality: a row's figures must not depend on the rows taken with it.
                    // M2 is compared in both modes, so the two paths must agree even without
                    // moments.
                    EXPECT_EQ(got.Count, alone.Count) << where;
                    EXPECT_EQ(got.Min, alone.Min) << where;
                    EXPECT_EQ(got.Max, alone.Max) << where;
                    EXPECT_EQ(got.Mean, alone.Mean) << where;
                    EXPECT_EQ(got.M2, alone.M2) << where;
                }
            }
}

// A row gathered piece by piece while it is made has the bits of BlockStatsOf over the whole
// row, whatever the pieces (a multiple of four long but the last; the row's tail in lane 0).
TEST(BlockStats, RowGatheredInPiecesGivesTheWholeRowsFigures)
{
    std::mt19937_64 random(12);
    std::normal_distribution<double> noise(5, 3);
    // A 4163-long row in pieces of 2048 arrives as 2048, 2048 and a last piece of 67. Shorter rows
    // arrive in a single piece.
    for (std::size_t count : {1, 3, 4, 7, 101, 4163})
        for (std::size_t piece : {4, 64, 2048}) {
            std::vector<double> values(count);
            for (double& x : values)
                x = noise(random);
            TStatsLanes lanes;
            for (std::size_t j = 0; j < count; j += piece)
                GatherStats(lanes, values.data() + j, std::min(piece, count - j));
            // Extremes and mean are reduced from all the lanes once every piece is in.
            // GatherDeviations must come after this, since it needs the mean in got and passes
            // over the whole row again for M2.
            TBlockStats got = ExtremesAndMeanOf(lanes);
            GatherDeviations(values.data(), got);
            const TBlockStats whole = BlockStatsOf(values.data(), count, true);
            const std::string where = std::to_string(count) + " in pieces of " + std::to_string(piece);
            EXPECT_EQ(got.Count, whole.Count) << where;
            EXPECT_EQ(got.Min, whole.Min) << where;
            EXPECT_EQ(got.Max, whole.Max) << where;
            EXPECT_EQ(got.Mean, whole.Mean) << where;
            EXPECT_EQ(got.M2, whole.M2) << where;
        }
}

} // namespace
