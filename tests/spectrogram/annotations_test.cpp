/*
 * Tests for the spectrogram's annotations: where a table's label column puts sample marks and what
 * they read, how the data curve, labels, grid lines and captions are drawn into an indexed
 * picture, and how the framed picture places the spectrogram and its legend. Drawing tests fill a
 * picture with one palette index through `Band` or `NewFramedPicture`, draw through a
 * `TIndexedCanvas` and check the indices of chosen pixels. Date tests build day counts since
 * 1899-12-30 with std::chrono and compare the marks with a description built from
 * `DateOfDayCount`.
 */
#include "spectrogram/annotations.h"
#include "picture/indexed_picture.h"
#include "spectrogram/indexed_drawing.h"
#include "spectrogram/sample_labels.h"
#include "tests/spectrogram/table_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// 2005-01-15 as a day count since 1899-12-30.
constexpr double kJan15of2005 = 38367;

TEST(SampleMarks, NumericLabelsEveryThirtiethSample)
{
    std::vector<double> labels = Counting(100);
    // Marks fall every thirtieth sample and read the label rounded: 12.6 reads "13" and -2.5 reads
    // "-3", halves going away from zero, while 1234567 reads in exponent form; -0.4 reads "0",
    // with no sign.
    labels[30] = 12.6;
    labels[60] = -2.5;
    labels[90] = 1234567;
    const TDataTable table = MakeTable("N", ckNumber, labels, {std::vector<double>(100, 1)});
    const TSampleMarks marks = SampleMarks(table, 100);
    EXPECT_EQ(marks.Columns, (std::vector<int>{0, 30, 60, 90}));
    EXPECT_EQ(marks.Texts, (std::vector<std::string>{"1", "13", "-3", "1.2346E+06"}));
    EXPECT_EQ(NumericLabel(7), "7");
    EXPECT_EQ(NumericLabel(99999.4), "99999");
    EXPECT_EQ(NumericLabel(-0.4), "0");
}

// Day counts of `count` dates from `first` (year, month, day), each `months` months apart on
// the same day of the month.
std::vector<double> MonthlyDays(int year, int month, int day, int count, int months)
{
    std::vector<double> days;
    for (int i = 0; i < count; ++i) {
        // `m` counts months from January of `year`, so m / 12 carries the years and m % 12 + 1 is
        // the month: from 1958-03, i = 10 gives m = 12, that is 1959-01.
        const int m = month - 1 + i * months;
        const std::chrono::sys_days date = std::chrono::year(year + m / 12) /
                                           std::chrono::month(static_cast<unsigned>(m % 12 + 1)) /
                                           std::chrono::day(static_cast<unsigned>(day));
        // Subtracting 1899-12-30 gives the day count that `kJan15of2005` and the table's date
        // column use.
        days.push_back(static_cast<double>((date - std::chrono::sys_days(std::chrono::year(1899) /
                                                                          12 / 30))
                                               .count()));
    }
    return days;
}

TSampleMarks DateMarksOf(const std::vector<double>& days)
{
    const int n = static_cast<int>(days.size());
    // One date column with a data column of ones; the sample count is passed as the picture width,
    // one column per sample.
    return SampleMarks(MakeTable("DATE", ckDate, days, {std::vector<double>(days.size(), 1)}), n);
}

// An unbroken daily series is marked as it always was: "yy-mm" on each first of a month, the
// day one sample a day from the first date. (The picture stays byte for byte: tests/cli.)
TEST(SampleMarks, DailyDatesMarkEachFirstOfAMonth)
{
    std::vector<double> days(60);
    for (int c = 0; c < 60; ++c)
        days[c] = kJan15of2005 + c;
    TSampleMarks marks = DateMarksOf(days);
    // From 2005-01-15, sample 17 is February 1 (15 + 17 = 32) and sample 45 is March 1, 28 days
    // later in a year that is not a leap year.
    EXPECT_EQ(marks.Columns, (std::vector<int>{17, 45}));
    EXPECT_EQ(marks.Texts, (std::vector<std::string>{"05-02", "05-03"}));
    // Starts on and off a month's first day, and counts from a single sample to 800, which spans
    // years; each is checked against the description built below.
    for (const double start : {kJan15of2005 + 17, 2.0, 36891.0 /* 2000-12-31 */, 43830.0})
        for (const int count : {1, 40, 800}) {
            std::vector<double> daily(static_cast<std::size_t>(count));
            TSampleMarks described;
            for (int c = 0; c < count; ++c) {
                daily[static_cast<std::size_t>(c)] = start + c;
                const TCalendarDate d = DateOfDayCount(static_cast<long long>(start) + c);
                // Every first of a month is marked at its own column as two-digit year and month;
                // the 8-byte buffer holds "yy-mm" and its terminator.
                if (d.Day == 1) {
                    char text[8];
                    std::snprintf(text, sizeof text, "%02d-%02d", d.Year % 100, d.Month);
                    described.Columns.push_back(c);
                    described.Texts.push_back(text);
                }
            }
            marks = DateMarksOf(daily);
            EXPECT_EQ(marks.Columns, described.Columns) << start << " " << count;
            EXPECT_EQ(marks.Texts, described.Texts) << start << " " << count;
        }
}

// Monthly and yearly dates are marked at their own stored dates, as coarsely as keeps the
// marks 28 samples apart: the CO2 series from 1958 showed "58-04 ... 64-06".
TEST(SampleMarks, MonthlyAndYearlyDatesMarkYearsAtTheirStoredDates)
{
    const std::vector<double> co2 = MonthlyDays(1958, 3, 15, 526, 1); // to 2001-12
    const TSampleMarks monthly = DateMarksOf(co2);
    ASSERT_FALSE(monthly.Columns.empty());
    // The series starts in March 1958, so sample 22 is January 1960, the first January whose year
    // is a multiple of 5.
    EXPECT_EQ(monthly.Columns.front(), 22); // January 1960
    EXPECT_EQ(monthly.Texts.front(), "1960");
    EXPECT_EQ(monthly.Texts.back(), "2000");
    // Each mark stands on a stored January date and reads that date's year, which is a multiple of
    // 5.
    for (std::size_t i = 0; i < monthly.Columns.size(); ++i) {
        const double day = co2[static_cast<std::size_t>(monthly.Columns[i])];
        const TCalendarDate d = DateOfDayCount(static_cast<long long>(day));
        EXPECT_EQ(d.Month, 1);
        EXPECT_EQ(std::to_string(d.Year), monthly.Texts[i]);
        EXPECT_EQ(d.Year % 5, 0);
    }

    std::vector<double> gap = MonthlyDays(1950, 1, 1, 48, 1); // 1950-1953, then 1960-1963
    const std::vector<double> later = MonthlyDays(1960, 1, 1, 48, 1);
    gap.insert(gap.end(), later.begin(), later.end());
    // Each unbroken run is marked at its own start: sample 0 for 1950 and sample 48, the first of
    // the later run, for 1960.
    EXPECT_EQ(DateMarksOf(gap).Columns, (std::vector<int>{0, 48})); // 1950 and 1960

    const TSampleMarks yearly = DateMarksOf(MonthlyDays(1900, 1, 1, 101, 12));
    // 101 yearly dates are marked every 50 samples.
    EXPECT_EQ(yearly.Columns, (std::vector<int>{0, 50, 100}));
    EXPECT_EQ(yearly.Texts, (std::vector<std::string>{"1900", "1950", "2000"}));

    std::vector<double> weekly; // from Wednesday 2001-01-03: half-years lie 26 weeks apart
    for (int c = 0; c < 200; ++c)
        weekly.push_back(36894.0 + 7 * c);
    const TSampleMarks weeks = DateMarksOf(weekly);
    // The marks fall on the first weekly sample of each new year: 52 weeks from 2001-01-03 is
    // 2002-01-02, and sample 157 is 2004-01-07, since sample 156 still falls in 2003.
    EXPECT_EQ(weeks.Columns, (std::vector<int>{52, 104, 157}));
    EXPECT_EQ(weeks.Texts, (std::vector<std::string>{"2002", "2003", "2004"}));
}

QImage Band(int width, int height, int index)
{
    // A picture of the given size, filled with one palette index.
    return NewIndexedPicture(width, height, MakePalette66(PaletteRainbow), index);
}

TEST(DataCurve, OnePixelPerSampleBlackOrWhiteByTheLevelBelow)
{
    // Steps 30: the band is rows 0..29, base row 29.
    const std::vector<double> series = {1.0, 0.5, 0.0, 0.5, 0.5};
    QImage band = Band(5, 31, 40);
    // The curve's pixel is black or white according to the index already at that pixel: the band's
    // index 40 gives black, a low index such as 7 gives white, and white gives black.
    band.scanLine(14)[3] = 7;           // a low level turns white
    band.scanLine(14)[4] = kWhiteIndex; // white turns black
    DrawDataCurve(TIndexedCanvas(band), 29, 30, series);
    EXPECT_EQ(band.pixelIndex(0, 0), kBlackIndex) << "1 lands in the top row";
    // A value v lands on row base - 1 - round((Steps - 2) * v): 29 - 1 - 14 = 14 for 0.5, 28 for 0
    // and 0 for 1.
    EXPECT_EQ(band.pixelIndex(1, 14), kBlackIndex) << "0.5 lands 14 rows above base - 1";
    EXPECT_EQ(band.pixelIndex(2, 28), kBlackIndex) << "0 lands in the second-lowest row";
    EXPECT_EQ(band.pixelIndex(3, 14), kWhiteIndex);
    EXPECT_EQ(band.pixelIndex(4, 14), kBlackIndex);
    int changed = 0;
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 5; ++x)
            changed += band.pixelIndex(x, y) != 40;
    EXPECT_EQ(changed, 5) << "one pixel per column, the band's bottom row untouched";
}

TEST(DataCurve, HalvesRoundToEven)
{
    // (Steps - 2) * v = 2.5 rounds to 2, 3.5 to 4.
    QImage band = Band(2, 10, 40);
    // Base 9, Steps 6: 0.625 gives 2.5, which rounds to 2, so row 9 - 1 - 2 = 6; 0.875 gives 3.5,
    // which rounds to 4, so row 4.
    DrawDataCurve(TIndexedCanvas(band), 9, 6, {0.625, 0.875});
    EXPECT_EQ(band.pixelIndex(0, 6), kBlackIndex);
    EXPECT_EQ(band.pixelIndex(1, 4), kBlackIndex);
}

TEST(SampleLabelDrawing, TextBelowAndGridLineThroughTheBands)
{
    const TDataTable table = MakeTable("N", ckNumber, Counting(100), {std::vector<double>(100)});
    QImage picture = Band(100, 50, 20);
    const TSampleMarks marks = SampleMarks(table, 100);
    EXPECT_EQ(marks.Columns, (std::vector<int>{0, 30, 60, 90}));
    // Labels go from row 35 down and grid lines run from row 0 to row 34 at each mark's column.
    DrawSampleLabels(TIndexedCanvas(picture), marks, 35);
    DrawGridLines(TIndexedCanvas(picture), marks, 0, 35);
    for (int x : {0, 30, 60, 90})
        for (int y = 0; y < 35; ++y)
            ASSERT_EQ(picture.pixelIndex(x, y), kBlackIndex) << "grid line x=" << x << " y=" << y;
    EXPECT_EQ(picture.pixelIndex(0, 35), 20) << "the line stops above the label row";
    EXPECT_EQ(picture.pixelIndex(15, 10), 20) << "no line between labels";
    int inked = 0;
    for (int y = 35; y < 50; ++y)
        for (int x = 31; x < 45; ++x)
            inked += picture.pixelIndex(x, y) == kBlackIndex;
    EXPECT_GT(inked, 3) << "the text of label 31 is drawn";
}

// A writer keeps its scratch picture from caption to caption: a short caption after a long
// one must come out as it does from a new writer.
TEST(CaptionWriter, EachCaptionAsFromANewWriter)
{
    const QString captions[] = {QStringLiteral("1.2346E+06"), QStringLiteral("7"),
                                QStringLiteral("Wg")};
    QImage reused = Band(120, 40, 20), fresh = Band(120, 40, 20);
    TCaptionWriter writer(AnnotationFont(8, true), kBlackIndex, kWhiteIndex);
    for (int i = 0; i < 3; ++i) {
        // Captions of different widths at different places; the writer used for all three must
        // leave the same pixels as a new writer for each.
        writer.Write(TIndexedCanvas(reused), 5 + 40 * i, 3 + 10 * i, captions[i]);
        TCaptionWriter once(AnnotationFont(8, true), kBlackIndex, kWhiteIndex);
        once.Write(TIndexedCanvas(fresh), 5 + 40 * i, 3 + 10 * i, captions[i]);
    }
    EXPECT_EQ(reused, fresh);
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            inked += reused.pixelIndex(x, y) == kBlackIndex;
    EXPECT_GT(inked, 20);
}

TEST(FramedPicture, FrameLegendAndCutOffRows)
{
    // One series of 512 samples with 100 scales: a 512 x 115 spectrogram.
    const TPalette64 palette = QuantisedPalette(2, 5);
    QImage result = NewFramedPicture(512, 115, palette);
    // A 512 x 115 spectrogram framed in 542 x 120 pixels: the spectrogram canvas starts at column
    // 25 and row 10, so its rows from 110 on fall below the picture.
    ASSERT_EQ(result.size(), QSize(542, 120));
    EXPECT_EQ(result.colorCount(), 66);
    const TIndexedCanvas spectrogram = SpectrogramCanvas(result);
    ASSERT_EQ(spectrogram.Width(), 512);
    ASSERT_EQ(spectrogram.Height(), 110) << "its last five rows fall outside";
    for (int y = 0; y < 110; ++y)
        std::memset(spectrogram.Row(y), 30, 512);
    EXPECT_EQ(result.pixelIndex(25, 10), 30) << "spectrogram at (25, 10)";
    EXPECT_EQ(result.pixelIndex(536, 119), 30) << "its row 109 is the last one shown";
    EXPECT_EQ(result.pixelIndex(24, 50), kWhiteIndex);
    EXPECT_EQ(result.pixelIndex(537, 50), kWhiteIndex);
    EXPECT_EQ(result.pixelIndex(100, 9), kWhiteIndex);
    // The legend runs in columns 5 to 19 and rows 10 to 109, from the highest level at the top to
    // the lowest at the bottom, with white around it.
    EXPECT_EQ(result.pixelIndex(5, 10), 63) << "legend top: highest level";
    EXPECT_EQ(result.pixelIndex(19, 109), 0) << "legend bottom: lowest level";
    EXPECT_EQ(result.pixelIndex(4, 50), kWhiteIndex);
    EXPECT_EQ(result.pixelIndex(20, 50), kWhiteIndex);
    EXPECT_EQ(result.pixelIndex(10, 9), kWhiteIndex);
    EXPECT_EQ(result.pixelIndex(10, 110), kWhiteIndex);
}

TEST(FramedPicture, TallPicturesGetA246RowLegend)
{
    const QImage result = NewFramedPicture(10, 400, PaletteRainbow);
    ASSERT_EQ(result.height(), 405);
    // 400 rows give 405; the legend spans rows 149 to 394, 246 rows, with level 63 at its top and
    // level 0 at its last row.
    EXPECT_EQ(result.pixelIndex(10, 405 - 256 - 1), kWhiteIndex);
    EXPECT_EQ(result.pixelIndex(10, 405 - 256), 63);
    EXPECT_EQ(result.pixelIndex(10, 394), 0);
    EXPECT_EQ(result.pixelIndex(10, 395), kWhiteIndex);
}

TEST(IndexedCanvas, ClipsToItsPicture)
{
    QImage picture = Band(20, 10, 1);
    // A canvas asked for 10 x 10 at (15, 8) in a 20 x 10 picture keeps only the 5 x 2 that lies
    // inside the picture.
    const TIndexedCanvas canvas(picture, 15, 8, 10, 10);
    EXPECT_EQ(canvas.Width(), 5);
    EXPECT_EQ(canvas.Height(), 2);
    // Values of 0 with base 1 land on the canvas's row 0; only the 5 columns inside are drawn, in
    // white over index 1.
    DrawDataCurve(canvas, 1, 30, std::vector<double>(20, 0.0));
    EXPECT_EQ(picture.pixelIndex(15, 8), kWhiteIndex) << "(0, 0) is the picture's (15, 8)";
    EXPECT_EQ(picture.pixelIndex(19, 8), kWhiteIndex);
    EXPECT_EQ(picture.pixelIndex(14, 8), 1) << "nothing left of the canvas";
    // A canvas that starts at the picture's right edge has no width.
    EXPECT_EQ(TIndexedCanvas(picture, 20, 0, 5, 5).Width(), 0);
}

} // namespace
