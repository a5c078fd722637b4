// The coherence command of the batch tool as a user runs it: what it writes, and what it
// refuses before the work.
#include "tests/cli/batch_fixture.h"

#include <QImage>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The header of a float64 .npy file: its shape as NumPy writes it, e.g. "(30, 400)".
std::string NpyShape(const std::string& path)
{
    // The taken length runs from the opening through the closing parenthesis: for "'shape': (30,
    // 400)" found at `at`, '(' sits at at + 9 and ')' at at + 17, so 17 - 8 keeps all 9
    // characters. A file without the key gives an empty string, which matches no expected shape.
    const std::string bytes = ReadText(path);
    const std::size_t at = bytes.find("'shape': ");
    return at == std::string::npos ? "" : bytes.substr(at + 9, bytes.find(')', at) - at - 8);
}

TEST_F(CliBatchUse, CoherenceWritesItsPictureMatricesAndTables)
{
    const std::string table = WriteTable("pair.txt", 400, 3);
    const TOutcome run = Run("coherence '" + table + "' --x S2 --y 1 -o '" + Path("c.png") +
                             "' --steps 30 --pairs 100 --seed 5 --ar1 0.2,0.4 --level 90" +
                             " --pad mirror --detrend linear" +
                             " --coherence '" + Path("r2.npy") + "' --cross-power '" +
                             Path("xp.npy") + "' --phase '" + Path("ph.npy") + "' --spectra '" +
                             Path("s.csv") + "' --scales '" + Path("rows.csv") + "' --axes --coi");
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    // The log names the pair as the tool resolved it: S2 for --x S2 and S0 for --y 1.
    EXPECT_NE(run.Stderr.find("Coherence : S2 / S0"), std::string::npos) << run.Stderr;
    for (const char* matrix : {"r2", "xp", "ph"}) {
        // Each matrix has one row per scale step and one column per sample, 30 x 400 here, and its
        // .scales.npy holds the 30 scales of those rows.
        EXPECT_EQ(NpyShape(Path(std::string(matrix) + ".npy")), "(30, 400)") << matrix;
        EXPECT_EQ(NpyShape(Path(std::string(matrix) + ".scales.npy")), "(30,)") << matrix;
    }
    const std::vector<std::string> spectra = Lines(ReadText(Path("s.csv")));
    // A header line plus one line per scale row: 1 + 30 = 31.
    ASSERT_EQ(spectra.size(), 31u);
    EXPECT_EQ(spectra[0],
              "row,scale,period_samples,period_label,ar1_x,ar1_y,cross_threshold,coherence_level");
    // The two --ar1 coefficients are written as given, side by side in the ar1_x and ar1_y
    // columns.
    EXPECT_NE(spectra[1].find(",0.2,0.4,"), std::string::npos) << spectra[1];
    EXPECT_EQ(Lines(ReadText(Path("rows.csv"))).size(), 31u);
    const QImage picture(QString::fromStdString(Path("c.png")));
    // --axes adds rulers, so the picture must be wider than 400 + 30 = 430 pixels.
    EXPECT_GT(picture.width(), 400 + 30) << "the rulers are around it";
}

TEST_F(CliBatchUse, CoherenceRefusesBeforeTheWork)
{
    const std::string table = WriteTable("pair.txt", 400, 2);
    const std::string picture = " -o '" + Path("c.png") + "'";
    struct TCase {
        std::string Args;
        int Status;
        std::string Says;
    };
    // Status 2 marks a refused option value; status 1 marks what is checked against the table or
    // the scale grid: series names not in the table, and a grid without positive scales.
    const TCase cases[] = {
        {"--wavelet gauss", 2, "needs --wavelet morlet"},
        {"--pairs 50", 2, "--pairs must lie between 100 and 100000"},
        {"--ar1 0.3,1", 2, "--ar1 takes auto or coefficients"},
        {"--level 80", 2, "--level takes one of 90, 95, 99"},
        {"--x S7", 1, "no series \"S7\""},
        {"--y 3", 1, "no series \"3\""},
        {"--min-scale 0 --step linear", 1, "positive scales"},
    };
    for (const TCase& c : cases) {
        const TOutcome run = Run("coherence '" + table + "'" + picture + " " + c.Args);
        EXPECT_EQ(run.Status, c.Status) << c.Args;
        EXPECT_NE(run.Stderr.find(c.Says), std::string::npos) << run.Stderr;
        // The absence of any Monte Carlo text in the log shows each refusal came before the Monte
        // Carlo stage started.
        EXPECT_EQ(run.Stderr.find("Monte Carlo"), std::string::npos) << run.Stderr;
    }
    // Every case above was refused, so none of them left the picture behind.
    EXPECT_FALSE(fs::exists(Path("c.png")));
    // Many inputs give a picture each; their matrices would have one name.
    const std::string other = WriteTable("other.txt", 300, 2);
    const TOutcome many = Run("coherence '" + table + "' '" + other + "' --out-dir '" +
                              Path("out") + "' --pairs 100 --steps 30");
    EXPECT_EQ(many.Status, 0) << many.Stderr;
    // With many inputs each picture is named after its input file's stem inside --out-dir, and
    // nothing else is written there.
    EXPECT_EQ(SortedNames(Path("out")), (std::vector<std::string>{"other.png", "pair.png"}));
    // Naming one coherence matrix file for many inputs is refused as a usage error, status 2.
    EXPECT_EQ(Run("coherence '" + table + "' '" + other + "' --out-dir '" + Path("out") +
                  "' --coherence '" + Path("r2.npy") + "'")
                  .Status,
              2);
}

} // namespace
