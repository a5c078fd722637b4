// The batch front end as a user runs it: a real process, real files.
#include "engine/scales.h"
#include "picture/palette.h"
#include "tests/cli/cli_run.h"

#include <QImage>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

TEST_F(CliRun, OneDimensionalPictureShowsTheLevelsOfTheWrittenCoefficients)
{
    // 150 samples and 40 scale steps set both the picture's size and the shape of the coefficient
    // matrices checked below.
    const int w = 150, steps = 40;
    const std::string input = WriteSeriesFile(w);
    const TOutcome run = Run("1d '" + input + "' -o '" + Path("out.png") + "' --steps 40" +
                             " --wavelet morlet --colors 64 --locale en_US --coefs '" +
                             Path("c.npy") + "' --raw-coefs '" + Path("raw.npy") + "'");
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    // The log's dataset report is followed directly by the tool's success line.
    EXPECT_NE(run.Stderr.find("Current dataset : 1\ntulvo1d-cli: O'k"), std::string::npos)
        << run.Stderr;

    const QImage picture(QString::fromStdString(Path("out.png")));
    // Each of the two series takes a band of steps + 1 rows, and 30 columns and 19 rows of margin
    // surround the bands: 150 + 30 = 180 wide, 2 * 41 + 19 = 101 high.
    ASSERT_EQ(picture.size(), QSize(w + 30, 2 * (steps + 1) + 14 + 5));
    std::string header;
    const std::vector<double> coefs = ReadNpy(Path("c.npy"), header);
    // The matrix is ordered series, scale row, sample, so point (k, j, c) sits at flat index (k *
    // steps + j) * w + c.
    EXPECT_NE(header.find("'shape': (2, 40, 150)"), std::string::npos) << header;
    ASSERT_EQ(coefs.size(), 2u * steps * w);
    // The raw coefficients have as many values as the scaled ones.
    EXPECT_EQ(ReadNpy(Path("raw.npy"), header).size(), coefs.size());

    const TPalette64 palette = QuantisedPalette(0, 5);
    int mismatches = 0, compared = 0;
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < steps; ++j)
            for (int c = 61; c < w; ++c) {
                // Sample c of row j in series k is drawn at x = c + 25, y = k * (steps + 1) + j +
                // 10: a left margin of 25 pixels, a top margin of 10, and one row between the
                // bands.
                const QRgb colour = picture.pixel(c + 25, k * (steps + 1) + j + 10);
                if (colour == qRgb(0, 0, 0) || colour == qRgb(255, 255, 255) || c % 30 == 0)
                    continue; // data curve, grid lines
                // The expected colour is the palette entry for the written coefficient, so the
                // picture must be drawn from exactly these values.
                const TRgb want = palette[ColorIndex(coefs[(k * steps + j) * w + c])];
                ++compared;
                mismatches += colour != qRgb(want.R, want.G, want.B);
            }
    // At least 80 of the 87 non-grid columns per row must be compared on average, 2 * 40 * 80 =
    // 6400 in all, so skipping the curve's black and white pixels cannot empty the comparison.
    EXPECT_GT(compared, 2 * steps * 80);
    EXPECT_EQ(mismatches, 0);
}

TEST_F(CliRun, GifOutputAndTwoDimensionalResults)
{
    const std::string input = WriteSeriesFile(64);
    // Without --axes and with 30 steps, 64 samples give 64 + 30 = 94 by 2 * 31 + 19 = 81, the same
    // layout as the PNG above.
    ASSERT_EQ(Run("1d '" + input + "' -o '" + Path("out.gif") + "' --steps 30").Status, 0);
    const QImage gif(QString::fromStdString(Path("out.gif")));
    EXPECT_EQ(gif.size(), QSize(94, 2 * 31 + 19));

    // --out-dir creates the folder together with its missing parent, unlike -o in the next test.
    const TOutcome twoD = Run("2d '" + input + "' --out-dir '" + Path("new/folder") +
                              "' --wavelet morlet --step linear");
    ASSERT_EQ(twoD.Status, 0) << twoD.Stderr;
    EXPECT_TRUE(fs::exists(Path("new/folder/RESULT.GIF")));
    EXPECT_TRUE(fs::exists(Path("new/folder/RESULT.TIFF")));
    // The 2d log ends with the angle line and then the success line.
    EXPECT_NE(twoD.Stderr.find("angle 360 ( [ 32 ]/ [ 32 ] ) \ntulvo1d-cli: O'k"), std::string::npos);
}

TEST_F(CliRun, UsageErrorsAndFailuresHaveTheirExitStatus)
{
    const std::string input = WriteSeriesFile(40);
    const std::string out = " -o '" + Path("x.gif") + "'";
    // Status 0 for --help, --version and runs that succeed, 2 for usage errors found in the
    // command line, 1 for failures of a run. The pairs matter: 29 steps is refused while 30 runs;
    // --min-scale 0 is refused with the default step yet accepted with --step quadratic; --ar1
    // -0.5 is accepted but 1 and white are not; --axes, --coi and --signif are refused for a GIF
    // output, and --spectra for many inputs.
    const std::pair<std::string, int> cases[] = {
        {"--help", 0},
        {"", 2},
        {"--version", 0},
        {"3d x", 2},
        {"1d '" + input + "'", 2},
        {"1d '" + input + "'" + out + " --steps 29", 2},
        {"1d '" + input + "'" + out + " --max-scale 0", 2},
        {"1d '" + input + "'" + out + " --min-scale 0", 2},
        {"1d '" + input + "'" + out + " --min-scale 0 --step quadratic --steps 30", 0},
        {"1d '" + input + "'" + out + " --alpha 1,5", 2},
        {"1d '" + input + "'" + out + " --alpha nan", 2},
        {"1d '" + input + "'" + out + " --alpha -1e308", 2},
        {"2d '" + input + "' --alpha 0", 2},
        {"1d '" + input + "'" + out + " --k0 0", 2},
        {"1d '" + input + "'" + out + " --sigma -1", 2},
        {"1d '" + input + "'" + out + " --colors 5", 2},
        {"1d '" + input + "'" + out + " --bogus", 2},
        {"1d '" + input + "'" + out + " --output power --ar1 auto --level 99", 0},
        {"1d '" + input + "'" + out + " --output amplitude --ar1 -0.5", 0},
        {"1d '" + input + "'" + out + " --ar1 1", 2},
        {"1d '" + input + "'" + out + " --ar1 white", 2},
        {"1d '" + input + "'" + out + " --level 80", 2},
        {"1d '" + input + "' -o '" + Path("x.webp") + "'", 2},
        {"2d '" + input + "' --steps 40", 2},
        {"2d '" + input + "' --out-dir '" + Path("big_alpha") + "' --alpha 1e10", 0},
        {"1d '" + input + "'" + out + " --axes", 2},
        {"1d '" + input + "'" + out + " --coi", 2},
        {"1d '" + input + "'" + out + " --signif", 2},
        {"1d '" + input + "' '" + input + "' --out-dir '" + Path("d") + "' --spectra '" + Path("s.csv") + "'", 2},
        {"2d '" + input + "' --axes", 2},
        {"1d '" + Path("missing.txt") + "'" + out, 1},
        {"1d '" + input + "' -o '" + Path("no/such/dir/x.gif") + "' --steps 30", 1},
    };
    for (const auto& [args, status] : cases)
        EXPECT_EQ(Run(args).Status, status) << args;
    // The failed output into no/such/dir created none of its folders.
    EXPECT_FALSE(fs::exists(Path("no")));
}

// Parameters that would give nothing are refused with their rule before any file is read;
// a run that can show some rows only poorly says how many, and goes on.
TEST_F(CliRun, ParameterRulesRefuseAndScaleWarningsWarn)
{
    const std::string input = WriteSeriesFile(100);
    const std::string out = " -o '" + Path("x.png") + "'";
    // The input is missing, yet the status is 2 and the alpha rule is the first line: the options
    // are checked before the file is opened.
    const TOutcome alpha = Run("1d '" + Path("missing.txt") + "'" + out + " --alpha 1");
    EXPECT_EQ(alpha.Status, 2);
    EXPECT_EQ(alpha.Stderr.substr(0, alpha.Stderr.find('\n')),
              "tulvo1d-cli: --alpha must lie above 1 up to 1e50 in magnitude, not 1");
    const TOutcome k0 = Run("1d '" + input + "'" + out + " --k0 1.7e308");
    // 1.7e308 is a finite double but far beyond the 1e50 bound, so the rule with both bounds is
    // named.
    EXPECT_NE(k0.Stderr.find("--k0 must lie between 1e-50 and 1e50, not 1.7e308"),
              std::string::npos) << k0.Stderr;

    const TOutcome morlet = Run("1d '" + input + "'" + out + " --wavelet morlet --quiet");
    EXPECT_EQ(morlet.Status, 0) << morlet.Stderr;
    const std::string head = "tulvo1d-cli: warning: " + input + ": ";
    // --quiet keeps the warnings: the log is exactly two lines, one per kind of poorly shown row,
    // each prefixed by the input's path, and the run still succeeds.
    EXPECT_EQ(morlet.Stderr,
              head + "14 of 100 rows: period below 2 samples, finer than the sampling can show\n" +
                  head + "23 of 100 rows: wholly inside the cone of influence, shaped by the "
                         "ends of the series\n");

    const TOutcome shortSeries = Run("1d '" + WriteSeriesFile(3) + "'" + out + " --quiet");
    // Three samples fail with status 1, and the failure comes before any scale warning is printed.
    EXPECT_EQ(shortSeries.Status, 1);
    EXPECT_NE(shortSeries.Stderr.find("A series needs at least 4 samples; this table has 3."),
              std::string::npos) << shortSeries.Stderr;
    EXPECT_EQ(shortSeries.Stderr.find("warning"), std::string::npos) << shortSeries.Stderr;
}

// In English, with the file, the line, the column, the text and the reason.
TEST_F(CliRun, LoadFailuresSayWhereAndWhy)
{
    std::ofstream(Path("bad.txt")) << "N\tA\n1\t2\n2\tx\n";
    const TOutcome run = Run("1d '" + Path("bad.txt") + "' -o '" + Path("x.gif") + "' --quiet");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Stderr, "tulvo1d-cli: " + Path("bad.txt") +
                              ": line 3: column \"A\": \"x\" is not a number with the decimal "
                              "separator '.'\n");
    // A failed load leaves no picture.
    EXPECT_FALSE(fs::exists(Path("x.gif")));
}

// A file of another layout is read as it is written, and the run says how; --locale names
// the numbers' and dates' form outright.
TEST_F(CliRun, FilesOfOtherLayoutsAreReadAndSaidSo)
{
    std::ofstream csv(Path("pandas.csv"));
    // A comma-separated table whose first column is an index with an empty header cell.
    csv << ",a,b\n";
    for (int i = 0; i < 40; ++i)
        csv << i << ',' << std::sin(i * 0.3) << ',' << std::cos(i * 0.7) << '\n';
    csv.close();
    const TOutcome read = Run("1d '" + Path("pandas.csv") + "' -o '" + Path("p.png") +
                              "' --quiet --max-scale 5");
    EXPECT_EQ(read.Status, 0) << read.Stderr;
    // With --quiet only the layout warning remains, so the run found the comma separator by
    // itself.
    EXPECT_EQ(read.Stderr, "tulvo1d-cli: warning: " + Path("pandas.csv") +
                               ": read with fields separated by ','\n");

    std::ofstream(Path("commas.txt")) << "N\tA\n1\t0,5\n2\t1,5\n3\t1\n4\t2\n";
    const TOutcome named = Run("1d '" + Path("commas.txt") + "' -o '" + Path("c.png") +
                               "' --quiet --locale en_US");
    EXPECT_EQ(named.Status, 1);
    EXPECT_NE(named.Stderr.find(": line 2: column \"A\": \"0,5\" is not a number with the "
                                "decimal separator '.' (it is one with ',')\n"),
              std::string::npos) << named.Stderr;
}

// Two runs into one folder at the same time: each result pair is that of one run alone, both
// succeed, and no file of the user's there is touched.
TEST_F(CliRun, ConcurrentTwoDRunsIntoOneFolderDoNotMix)
{
    for (const char* name : {"a", "b"}) {
        std::ofstream matrix(Path(std::string(name) + ".txt"));
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 16; ++c)
                matrix << (c ? "\t" : "") << (name[0] == 'a' ? (r * c) % 7 : (r + 2 * c) % 5)
                       << (c == 15 ? "\n" : "");
    }
    const std::string options = " --step linear --wavelet morlet";
    // Each matrix run alone into its own folder gives the reference GIF and TIFF pair.
    for (const char* name : {"a", "b"})
        ASSERT_EQ(Run(std::string("2d '") + Path(std::string(name) + ".txt") + "' --out-dir '" +
                      Path(std::string("solo_") + name) + "'" + options).Status, 0);
    const auto pairIn = [&](const std::string& dir) {
        return std::pair{ReadBytes(dir + "/RESULT.GIF"), ReadBytes(dir + "/RESULT.TIFF")};
    };
    const auto soloA = pairIn(Path("solo_a")), soloB = pairIn(Path("solo_b"));
    ASSERT_NE(soloA.first, soloB.first);

    const std::string shared = Path("shared");
    fs::create_directory(shared);
    // Two files of the user's with names close to the tool's outputs must keep their bytes through
    // every round.
    std::ofstream(shared + "/Muimg00000-360.BMP") << "the user's";
    std::ofstream(shared + "/Result.Avi") << "the user's";
    for (int round = 0; round < 4; ++round) {
        const auto start = [&](const char* name) {
            return std::string(TULVO_CLI) + " 2d '" + Path(std::string(name) + ".txt") +
                   "' --out-dir '" + shared + "'" + options + " >/dev/null 2>&1";
        };
        // a runs in the background and b in the foreground; the line exits 0 only if b's status is
        // 0 and the wait for a succeeds.
        const std::string both = start("a") + " & a=$!; " + start("b") +
                                 "; b=$?; wait $a && test $b -eq 0";
        ASSERT_EQ(std::system(both.c_str()), 0) << "round " << round;
        const auto result = pairIn(shared);
        // The GIF and the TIFF must both come from the same run, never one from each.
        EXPECT_TRUE(result == soloA || result == soloB) << "round " << round;
    }
    EXPECT_EQ(ReadBytes(shared + "/Muimg00000-360.BMP"), "the user's");
    EXPECT_EQ(ReadBytes(shared + "/Result.Avi"), "the user's");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(shared))
        ++entries;
    // Two user files plus RESULT.GIF and RESULT.TIFF: no partial or temporary file is left behind.
    EXPECT_EQ(entries, 4u);
}

// "-" reads standard input into memory, whatever it is; a line without end is refused once
// it passes the line cap, not after the memory is gone.
TEST_F(CliRun, DashReadsStandardInput)
{
    const std::string input = WriteSeriesFile(64);
    // A piped table gives the same 94 x 81 picture as the file would.
    const TOutcome piped = Run("1d - -o '" + Path("piped.gif") + "' --steps 30 < '" + input + "'");
    ASSERT_EQ(piped.Status, 0) << piped.Stderr;
    EXPECT_EQ(QImage(QString::fromStdString(Path("piped.gif"))).size(), QSize(94, 2 * 31 + 19));

    // /dev/zero is one line that never ends; the run stops with status 1 at the 256 MiB cap and
    // writes no picture.
    const TOutcome endless = Run("1d - -o '" + Path("zero.gif") + "' < /dev/zero");
    EXPECT_EQ(endless.Status, 1);
    EXPECT_NE(endless.Stderr.find("standard input: line 1: the line is longer than 256 MiB"),
              std::string::npos) << endless.Stderr;
    EXPECT_FALSE(fs::exists(Path("zero.gif")));
}

// Pictures the chosen format cannot hold are refused from the table's size, before the
// analysis, instead of crashing in the library once the work is done.
TEST_F(CliRun, OutputsTheFormatCannotHoldAreRefusedBeforeTheWork)
{
    {
        // One row of 10000 columns: 9999 bands of 101 rows, over a million pixels high.
        std::ofstream wide(Path("wide.txt"));
        // With the defaults each band is 101 rows, so the height is 9999 * 101 + 19 = 1009918 and
        // the width is 1 sample + 30 = 31.
        for (int c = 0; c < 10000; ++c)
            wide << (c == 0 ? "" : "\t") << c % 7;
        wide << '\n';
    }
    {
        // One series: the height is 101 + 19 = 120.
        std::ofstream longSeries(Path("long.txt")); // 65501 samples: 65531 pixels wide
        for (int i = 0; i < 65501; ++i)
            longSeries << i << '\t' << i % 5 << '\n';
    }
    {
        // 100 000 samples of 22 series, 1000 scales: 100 030 x 22 041 pixels, just over the
        // 2 GiB of a BMP file, which once failed only after the analysis.
        std::ofstream many(Path("many.txt"));
        const std::string row = [] {
            std::string cells;
            for (int k = 0; k < 22; ++k)
                cells += "\t1";
            return cells + "\n";
        }();
        // 22 series of a constant 1 under 1000 steps: 22 * 1001 + 19 = 22041 rows and 100000 + 30
        // = 100030 columns, 2204761230 pixels, just above 2^31 = 2147483648.
        for (int i = 0; i < 100000; ++i)
            many << i << row;
    }
    struct TCase {
        std::string Input, Output, Says;
        std::string Options = {};
    };
    // Each message gives the format's limit, the picture's size and, where shown, the formats that
    // could hold it.
    const TCase cases[] = {
        {"many.txt", "x.bmp", "a BMP picture can hold at most 2 GiB of pixels, this one is 100030 "
                              "x 22041; PNG can hold it", " --steps 1000"},
        {"many.txt", "x.tif", "a TIFF picture can hold at most 2 GiB", " --steps 1000"},
        {"wide.txt", "x.png", "a PNG picture can be at most 1000000 pixels wide and high, this "
                              "one is 31 x 1009918; TIFF or BMP can hold it"},
        {"wide.txt", "x.gif", "GIF picture can be at most 65535"},
        {"long.txt", "x.jpg", "a JPEG picture can be at most 65500 pixels wide and high, this "
                              "one is 65531 x 120; GIF or PNG or TIFF or BMP can hold it"},
    };
    for (const TCase& c : cases) {
        const TOutcome run = Run("1d '" + Path(c.Input) + "' -o '" + Path(c.Output) + "'" + c.Options);
        EXPECT_EQ(run.Status, 1) << c.Output;
        EXPECT_NE(run.Stderr.find(c.Says), std::string::npos) << run.Stderr;
        // The dataset report never appears, so the refusal came before the analysis, and no output
        // file is created.
        EXPECT_EQ(run.Stderr.find("Current dataset"), std::string::npos) << run.Stderr;
        EXPECT_FALSE(fs::exists(Path(c.Output)));
    }
}

} // namespace

namespace {

// The whole file as binary bytes; a missing file gives an empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const std::string kTwoSines = std::string(TULVO_FIXTURES) + "/cli/two_sines.txt";

} // namespace

// The fixture picture was written by the tool before the rulers existed:
// tulvo1d-cli 1d two_sines.txt -o two_sines_steps60.gif --steps 60
TEST_F(CliRun, DefaultPictureStaysByteForByteAsBefore)
{
    const std::string before = FileBytes(std::string(TULVO_FIXTURES) + "/cli/two_sines_steps60.gif");
    // An empty read means the fixture is missing, which would make the comparisons below
    // meaningless.
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(Run("1d '" + kTwoSines + "' -o '" + Path("a.gif") + "' --steps 60").Status, 0);
    EXPECT_TRUE(FileBytes(Path("a.gif")) == before);
    // Asking for the scales and coefficient files as well must leave the picture's bytes
    // unchanged.
    ASSERT_EQ(Run("1d '" + kTwoSines + "' -o '" + Path("b.gif") + "' --steps 60 --scales '" +
                  Path("s.csv") + "' --coefs '" + Path("c.npy") + "'")
                  .Status,
              0);
    EXPECT_TRUE(FileBytes(Path("b.gif")) == before);
}

TEST_F(CliRun, ScaleFilesDescribeEveryBandRow)
{
    // The matrix named "raw" without .npy still gets its scales beside it as raw.scales.npy, as
    // c.npy gets c.scales.npy.
    const TOutcome run =
        Run("1d '" + kTwoSines + "' -o '" + Path("p.gif") + "' --steps 40 --wavelet morlet" +
            " --sigma 2 --step quadratic --min-scale -10 --scales '" + Path("s.csv") +
            "' --coefs '" + Path("c.npy") + "' --raw-coefs '" + Path("raw") + "'");
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    // The grid the run used: quadratic steps between 100 and -10 over 40 rows; the formulas below
    // take the scales by magnitude.
    const std::vector<double> grid = ScaleGrid(ssQuadratic, 100, -10, 40);
    const auto csv = ReadCsv(Path("s.csv"));
    ASSERT_EQ(csv.size(), grid.size() + 1);
    EXPECT_EQ(csv[0], (std::vector<std::string>{"row", "scale", "period_samples",
                                                "period_label", "coi_samples", "label_unit"}));
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const auto& f = csv[i + 1];
        ASSERT_EQ(f.size(), 6u);
        EXPECT_EQ(f[5], "label");
        EXPECT_EQ(f[0], std::to_string(i));
        EXPECT_EQ(Parsed(f[1]), grid[i]); // written to round-trip
        // The period in samples is 2π|scale|/6 and the cone's half-width 2√2|scale|: scale 3 gives
        // a period of π ≈ 3.14 and a cone of about 8.49 samples.
        const double period = 2 * 3.141592653589793 * std::fabs(grid[i]) / 6;
        EXPECT_NEAR(Parsed(f[2]), period, 1e-9 * (1 + period));
        EXPECT_NEAR(Parsed(f[3]), 0.5 * period, 1e-9 * (1 + period)); // labels step by 0.5
        EXPECT_NEAR(Parsed(f[4]), 2 * std::sqrt(2.0) * std::fabs(grid[i]), 1e-9 * (1 + period));
    }
    for (const char* name : {"c.scales.npy", "raw.scales.npy"}) {
        std::string header;
        EXPECT_EQ(ReadNpy(Path(name), header), grid) << name;
        EXPECT_NE(header.find("'shape': (40,)"), std::string::npos) << header;
    }

    std::ofstream(Path("uneven.txt")) << "N\tA\n1\t2\n2\t5\n4\t1\n5\t7\n";
    ASSERT_EQ(Run("1d '" + Path("uneven.txt") + "' -o '" + Path("u.gif") + "' --steps 30 --scales '" +
                  Path("u.csv") + "'")
                  .Status,
              0);
    const auto uneven = ReadCsv(Path("u.csv"));
    ASSERT_EQ(uneven.size(), 31u);
    EXPECT_EQ(uneven[5][3], "");
    EXPECT_EQ(uneven[5][5], "");
    EXPECT_FALSE(uneven[5][2].empty());

    // Monthly dates (28 to 31 days apart) give periods in months.
    std::ofstream monthly(Path("monthly.txt"));
    monthly << "DATE\tT\n";
    for (int m = 0; m < 60; ++m)
        monthly << "15." << (m % 12 + 1) << '.' << 1950 + m / 12 << '\t' << (m * 7) % 11 << '\n';
    monthly.close();
    ASSERT_EQ(Run("1d '" + Path("monthly.txt") + "' -o '" + Path("m.png") + "' --steps 30 " +
                  "--max-scale 10 --scales '" + Path("m.csv") + "' --quiet")
                  .Status,
              0);
    const auto months = ReadCsv(Path("m.csv"));
    // Row 7's unit is months, and its label is the same number as its period in samples.
    EXPECT_EQ(months[7][5], "months");
    EXPECT_EQ(months[7][3], months[7][2]);
}

// The fixture picture was written by the tool before the date marks came from the stored
// dates: tulvo1d-cli 1d daily_dates.txt -o daily_dates_steps30.gif --steps 30
TEST_F(CliRun, DailyDatesKeepTheirPictureByteForByte)
{
    const std::string fixtures = std::string(TULVO_FIXTURES) + "/cli/";
    const std::string before = FileBytes(fixtures + "daily_dates_steps30.gif");
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(Run("1d '" + fixtures + "daily_dates.txt' -o '" + Path("d.gif") + "' --steps 30")
                  .Status,
              0);
    // Daily dates must give the fixture's GIF byte for byte.
    EXPECT_TRUE(FileBytes(Path("d.gif")) == before);
}

// The matrices follow the rules every output follows: a link's target is replaced and the
// link stays, a private file stays private, a leftover of a killed run blocks nothing, and
// two runs writing the same file at once both succeed, one of them whole.
TEST_F(CliRun, NpyOutputsAreReplacedAsEveryOutputIs)
{
    const std::string run = "1d '" + kTwoSines + "' -o '" + Path("p.gif") + "' --steps 30";
    ASSERT_EQ(Run(run + " --coefs '" + Path("alone.npy") + "'").Status, 0);
    // The bytes of a plain run are the reference each case below must reproduce.
    const std::string alone = FileBytes(Path("alone.npy"));

    std::ofstream(Path("target.npy")) << "old";
    // A relative link, a file readable and writable by its owner alone, and a leftover .part file
    // from an interrupted run.
    fs::create_symlink("target.npy", Path("link.npy"));
    std::ofstream(Path("private.npy")) << "old";
    fs::permissions(Path("private.npy"), fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(Path("left.npy.part")) << "a killed run's";
    ASSERT_EQ(Run(run + " --coefs '" + Path("link.npy") + "' --raw-coefs '" +
                  Path("private.npy") + "'").Status, 0);
    EXPECT_TRUE(fs::is_symlink(Path("link.npy")));
    // The link is kept and its target gets the new matrix; the private file keeps its owner-only
    // permissions.
    EXPECT_TRUE(FileBytes(Path("target.npy")) == alone);
    EXPECT_EQ(fs::status(Path("private.npy")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The stray left.npy.part does not stop left.npy from being written whole.
    ASSERT_EQ(Run(run + " --coefs '" + Path("left.npy") + "'").Status, 0);
    EXPECT_TRUE(FileBytes(Path("left.npy")) == alone);

    const std::string both = std::string(TULVO_CLI) + " " + run + " --coefs '" +
                             Path("shared.npy") + "' --quiet 2>/dev/null";
    // Two runs write shared.npy at once; both exit 0 and the file ends as one run's whole output.
    ASSERT_EQ(std::system((both + " & a=$!; " + both + "; b=$?; wait $a && test $b -eq 0").c_str()), 0);
    EXPECT_TRUE(FileBytes(Path("shared.npy")) == alone);
}

TEST_F(CliRun, AxesSurroundThePictureAndTheConeShadesOnlyNearTheEnds)
{
    const std::string common = "1d '" + kTwoSines + "' --steps 60 -o '";
    ASSERT_EQ(Run(common + Path("plain.png") + "'").Status, 0);
    ASSERT_EQ(Run(common + Path("axes.png") + "' --axes").Status, 0);
    ASSERT_EQ(Run(common + Path("cone.png") + "' --coi").Status, 0);
    ASSERT_EQ(Run(common + Path("axes.tif") + "' --axes --coi").Status, 0); // any full-colour format
    EXPECT_GT(fs::file_size(Path("axes.tif")), 0u);
    const QImage plain(QString::fromStdString(Path("plain.png")));
    const QImage axes(QString::fromStdString(Path("axes.png")));
    const QImage cone(QString::fromStdString(Path("cone.png")));
    ASSERT_FALSE(plain.isNull());
    // --axes adds 150 columns on the left and 12 on the right, 32 rows above and 40 below, as the
    // copy offset and the size differences give.
    EXPECT_EQ(axes.size(), plain.size() + QSize(150 + 12, 32 + 40));
    ASSERT_EQ(cone.size(), plain.size());
    // The picture sits unchanged inside the rulers.
    EXPECT_EQ(axes.copy(150, 32, plain.width(), plain.height()).convertToFormat(QImage::Format_RGB32),
              plain.convertToFormat(QImage::Format_RGB32));
    // Row 0 (scale 100) is inside the cone everywhere across 300 samples; the bottom row
    // (scale 1, cone half-width 1.4 samples) only at its first and last samples.
    const int top = 10, bottom = 10 + 59, middle = 25 + 150;
    // top is row 0 of the first band, bottom its row 59, middle the pixel of sample 150: the cone
    // shades row 0 there, but neither sample 150 nor sample 5 of the bottom row.
    EXPECT_NE(cone.pixel(middle, top), plain.pixel(middle, top));
    EXPECT_EQ(cone.pixel(middle, bottom), plain.pixel(middle, bottom));
    EXPECT_EQ(cone.pixel(25 + 5, bottom), plain.pixel(25 + 5, bottom));
}

// The contour lies over the bands only, where the power of a series is above its level; with
// the rulers the global spectra widen the left margin. The picture underneath is unchanged.
TEST_F(CliRun, SignificanceContourAndGlobalSpectra)
{
    const std::string common = "1d '" + kTwoSines + "' --steps 60 --wavelet morlet -o '";
    ASSERT_EQ(Run(common + Path("plain.png") + "'").Status, 0);
    ASSERT_EQ(Run(common + Path("signif.png") + "' --signif").Status, 0);
    ASSERT_EQ(Run(common + Path("both.png") + "' --signif --axes --ar1 0").Status, 0);
    const QImage plain(QString::fromStdString(Path("plain.png")));
    const QImage signif(QString::fromStdString(Path("signif.png")));
    const QImage both(QString::fromStdString(Path("both.png")));
    ASSERT_EQ(signif.size(), plain.size());
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (signif.pixel(x, y) != plain.pixel(x, y)) {
                ++changed;
                // offset counts rows from the first band's top; offset % 61 below 60 excludes the
                // separator row between the two bands.
                const int offset = y - 10, row = offset % 61;
                ASSERT_TRUE(x >= 25 && offset >= 0 && offset < 2 * 61 && row < 60)
                    << "off the bands at " << x << ", " << y;
                // Changed pixels belong to the contour, which is drawn only in black or white.
                ASSERT_TRUE(signif.pixel(x, y) == qRgb(0, 0, 0) ||
                            signif.pixel(x, y) == qRgb(255, 255, 255));
            }
    EXPECT_GT(changed, 100); // two strong sines stand out of their backgrounds
    // With the rulers, the global spectra take another 100 columns of left margin.
    EXPECT_EQ(both.size(), plain.size() + QSize(150 + 100 + 12, 32 + 40));
}

TEST_F(CliRun, TwoDimensionalScalesListTheFramesWithTheirWavelengths)
{
    const std::string input = WriteSeriesFile(40);
    const TOutcome run = Run("2d '" + input + "' --out-dir '" + Path("out") +
                             "' --wavelet morlet --k0 4 --step linear --max-scale 20 --scales '" +
                             Path("f.csv") + "'");
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    const auto csv = ReadCsv(Path("f.csv"));
    // Without --steps the 2d run gives 32 frames: a header line and 32 rows.
    ASSERT_EQ(csv.size(), 33u);
    EXPECT_EQ(csv[0], (std::vector<std::string>{"frame", "scale", "wavelength_pixels"}));
    const std::vector<double> grid = ScaleGrid(ssLinear, 1, 20, 32);
    for (std::size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(Parsed(csv[i + 1][1]), grid[i]);
        // The wavelength in pixels is 2π·scale/k0 with --k0 4: scale 2 gives π ≈ 3.14 pixels.
        EXPECT_NEAR(Parsed(csv[i + 1][2]), 2 * 3.141592653589793 * grid[i] / 4, 1e-6 * grid[i]);
    }
}
