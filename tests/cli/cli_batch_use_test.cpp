// The batch tool as scripts use it: failing before the work, one way of speaking, many files
// in one call, warnings about the data, and stopping on a signal.
#include "tests/cli/batch_fixture.h"
#include "tests/full_disk.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

TEST_F(CliBatchUse, NoArgumentsAndVersion)
{
    const TOutcome bare = Run("");
    EXPECT_EQ(bare.Status, 2);
    EXPECT_TRUE(bare.Stdout.empty());
    EXPECT_NE(bare.Stderr.find("Usage:"), std::string::npos);

    const TOutcome version = Run("--version");
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Stdout.rfind("tulvo1d-cli 1.", 0), 0u) << version.Stdout;
    EXPECT_TRUE(version.Stderr.empty());
}

// Each is refused before the analysis starts: no series is transformed (a large table would
// take seconds), and what can be known without the input is refused before it is read.
TEST_F(CliBatchUse, WhatCanBeKnownEarlyIsRefusedBeforeTheAnalysis)
{
    const std::string wide = WriteTable("wide.txt", 70000, 1);
    struct TCase {
        std::string Args;
        int Status;
        std::string Says;
        bool ReadsInput;
    };
    const TCase cases[] = {
        {"1d '" + wide + "' -o '" + Path("x.svg") + "'", 2, "ends in .gif, .png, .bmp", false},
        {"1d '" + wide + "' -o '" + Path("no/such/x.gif") + "'", 1, "does not exist", false},
        {"1d '" + wide + "' -o '" + Path("x.png") + "' --coefs /proc/nope/c.npy", 1,
         "\"/proc/nope\"", false},
        {"2d '" + wide + "' --out-dir /proc/nope", 1, "\"/proc/nope", false},
        {"1d '" + wide + "' -o '" + Path("x.gif") + "' --steps 30", 1,
         "70030 x 50; PNG or TIFF or BMP can hold it", true},
        {"1d '" + wide + "' --out-dir '" + Path("out") + "' --format svg", 2, "--format", false},
    };
    for (const TCase& c : cases) {
        const TOutcome run = Run(c.Args);
        EXPECT_EQ(run.Status, c.Status) << c.Args;
        EXPECT_NE(run.Stderr.find(c.Says), std::string::npos) << run.Stderr;
        EXPECT_EQ(run.Stderr.find("lines read") != std::string::npos, c.ReadsInput) << run.Stderr;
        EXPECT_EQ(run.Stderr.find("Current dataset"), std::string::npos) << run.Stderr;
    }
    EXPECT_FALSE(fs::exists(Path("x.gif")));
    EXPECT_FALSE(fs::exists(Path("x.png")));
}

// Progress and usage included: stderr is a pipe here, so the progress comes as one line per
// phase, each with the prefix.
TEST_F(CliBatchUse, EveryMessageHasTheOnePrefix)
{
    const std::string gaps = WriteTable("gaps.txt", 80, 2, true);
    std::ofstream(Path("bad.txt")) << "N\tA\n1\t2\n2\tx\n";
    const std::string quiet = " --quiet --steps 30";
    const std::string runs[] = {
        "",
        "1d '" + gaps + "' -o '" + Path("p.png") + "' --steps 30",
        "2d '" + gaps + "' --out-dir '" + Path("two") + "' --wavelet morlet",
        "1d '" + gaps + "' -o '" + Path("g.png") + "'" + quiet,
        "1d '" + Path("bad.txt") + "' -o '" + Path("b.png") + "'" + quiet,
        "2d '" + Path("bad.txt") + "' --out-dir '" + Path("two") + "' --quiet",
        "2d '" + Path("missing.txt") + "' --out-dir '" + Path("two") + "' --quiet",
        "1d '" + gaps + "' -o '" + Path("g.png") + "' --steps 3",
        "1d '" + gaps + "' -o /proc/nope/g.png --quiet",
    };
    for (const std::string& args : runs) {
        const TOutcome run = Run(args);
        ASSERT_FALSE(run.Stderr.empty()) << args;
        for (const std::string& line : Lines(run.Stderr))
            EXPECT_EQ(line.rfind("tulvo1d-cli: ", 0), 0u) << args << "\n" << run.Stderr;
        EXPECT_EQ(run.Stderr.find("QStandardPaths"), std::string::npos);
    }
}

TEST_F(CliBatchUse, DataWarningsNameTheFileAndTheSeries)
{
    const std::string gaps = WriteTable("gaps.txt", 80, 2, true);
    const TOutcome run = Run("1d '" + gaps + "' -o '" + Path("g.png") + "' --steps 30 --quiet");
    EXPECT_EQ(run.Status, 0) << run.Stderr;
    EXPECT_TRUE(fs::exists(Path("g.png")));
    const std::string head = "tulvo1d-cli: warning: " + gaps + ": ";
    EXPECT_NE(run.Stderr.find(head + "column \"S0\": 8 empty cells, read as 0\n"),
              std::string::npos)
        << run.Stderr;
    EXPECT_NE(run.Stderr.find(head + "labels unevenly spaced: steps from 1 to 83\n"),
              std::string::npos)
        << run.Stderr;
    EXPECT_EQ(run.Stderr.find("S1"), std::string::npos);
    const TOutcome filled = Run("1d '" + gaps + "' -o '" + Path("g.png") +
                                "' --steps 30 --gaps interpolate --quiet");
    EXPECT_NE(
        filled.Stderr.find(head + "column \"S0\": 8 empty cells, filled by interpolation\n"),
        std::string::npos)
        << filled.Stderr;

    std::ofstream(Path("tiny.txt")) << "N\tA\n1\t1e-300\n2\t0\n3\t-1e-300\n4\t5e-301\n";
    const TOutcome tiny = Run("1d '" + Path("tiny.txt") + "' -o '" + Path("t.png") +
                              "' --steps 30 --quiet");
    EXPECT_EQ(tiny.Status, 0) << tiny.Stderr;
    EXPECT_NE(tiny.Stderr.find("tulvo1d-cli: warning: " + Path("tiny.txt") +
                               ": column \"A\": its values span less than 1e-100, too little "
                               "to show: its band is washed out and its curve flat\n"),
              std::string::npos)
        << tiny.Stderr;
}

TEST_F(CliBatchUse, ManyFilesGoOnPastABadOne)
{
    const std::string first = WriteTable("first.txt", 64, 2);
    const std::string second = WriteTable("second.data.txt", 50, 1);
    std::ofstream(Path("bad.txt")) << "N\tA\n1\t2\n2\tx\n";
    const TOutcome run = Run("1d '" + first + "' '" + Path("bad.txt") + "' '" + second +
                             "' --out-dir '" + Path("out") + "' --format bmp --steps 30 --max-scale 10");
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(fs::exists(Path("out/first.bmp")));
    EXPECT_TRUE(fs::exists(Path("out/second.data.bmp")));
    EXPECT_FALSE(fs::exists(Path("out/bad.bmp")));
    EXPECT_EQ(run.Stderr, "tulvo1d-cli: " + Path("bad.txt") +
                              ": line 3: column \"A\": \"x\" is not a number with the decimal "
                              "separator '.'\n");
    EXPECT_EQ(run.Stdout, "3 files: 2 written, 1 failed\n");
    const TOutcome one = Run("1d '" + first + "' --out-dir '" + Path("one") + "' --quiet");
    EXPECT_EQ(one.Stdout, "1 file: 1 written, 0 failed\n");

    const TOutcome twoD = Run("2d '" + first + "' '" + second + "' --out-dir '" +
                              Path("planes") + "' --quiet");
    EXPECT_EQ(twoD.Status, 0) << twoD.Stderr;
    EXPECT_TRUE(fs::exists(Path("planes/first/RESULT.GIF")));
    EXPECT_TRUE(fs::exists(Path("planes/second.data/RESULT.TIFF")));

    // Two inputs of one name would write one result.
    fs::create_directory(Path("again"));
    const std::string twin = Path("again/first.txt");
    fs::copy_file(first, twin);
    EXPECT_EQ(Run("1d '" + first + "' '" + twin + "' --out-dir '" + Path("out") + "'").Status, 2);
}

// "...txt" has the stem "..": its results would have gone to DIR/../, over the user's files.
TEST_F(CliBatchUse, ManyFilesResultsStayInsideTheOutputFolder)
{
    fs::create_directories(Path("box/src"));
    std::ofstream(Path("box/RESULT.GIF")) << "the user's";
    const std::string dots = WriteTable("box/src/...txt", 20, 2);
    const std::string plain = WriteTable("box/src/a.txt", 20, 2);
    const TOutcome run =
        Run("2d '" + dots + "' '" + plain + "' --out-dir '" + Path("box/out") + "' --quiet");
    ASSERT_EQ(run.Status, 0) << run.Stderr;
    EXPECT_EQ(ReadText(Path("box/RESULT.GIF")), "the user's");
    EXPECT_FALSE(fs::exists(Path("box/RESULT.TIFF")));
    EXPECT_TRUE(fs::exists(Path("box/out/_../RESULT.GIF")));
    EXPECT_TRUE(fs::exists(Path("box/out/a/RESULT.TIFF")));
    EXPECT_EQ(run.Stderr, "tulvo1d-cli: warning: " + dots + ": the name \"..\" would not stay "
                          "inside the output folder; its result is named \"_..\"\n");
}

// A limit that is no byte count was once read as 1 byte, 0 or no limit at all.
TEST_F(CliBatchUse, MemoryLimitIsReadStrictly)
{
    const std::string input = WriteTable("small.txt", 40, 1);
    const std::string run = "1d '" + input + "' -o '" + Path("x.png") + "' --steps 30 --quiet";
    for (const char* bad : {"1e9", "0x100", "-1", " 5000", "abc"}) {
        const TOutcome outcome = Run(run, "TULVO_MEMORY_LIMIT='" + std::string(bad) + "' ");
        EXPECT_EQ(outcome.Status, 2) << bad;
        EXPECT_NE(outcome.Stderr.find("tulvo1d-cli: TULVO_MEMORY_LIMIT is \"" + std::string(bad) +
                                      "\": it should be"),
                  std::string::npos)
            << outcome.Stderr;
    }
    const TOutcome tiny = Run(run, "TULVO_MEMORY_LIMIT=1K ");
    EXPECT_EQ(tiny.Status, 1);
    EXPECT_NE(tiny.Stderr.find("1.0 KiB available"), std::string::npos) << tiny.Stderr;
    EXPECT_EQ(Run(run, "TULVO_MEMORY_LIMIT=1G ").Status, 0);
}

// A PNG whose header claims `side` x `side` grey pixels, with hardly any data behind it: what
// a decoder would need is known from the header alone.
std::string HugeHeaderPng(std::uint32_t side)
{
    const auto bigEndian = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    const auto chunk = [&](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
        return bigEndian(static_cast<std::uint32_t>(data.size())) + body + bigEndian(crc);
    };
    const std::string header = bigEndian(side) + bigEndian(side) + std::string("\x08\0\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", "");
}

// A picture too large for the 2-D run is refused from its header, at once: a real 20000 x 20000
// PNG was decoded for 24 s, to 4.3 GB, before its refusal.
TEST_F(CliBatchUse, TwoDRefusesAPictureTooLargeBeforeDecodingIt)
{
    setenv("TULVO_MEMORY_LIMIT", "8G", 1);
    const std::pair<std::uint32_t, std::string> cases[] = {
        {20000, "Not enough memory for the 2-D run (a picture of 20000 x 20000, its table and "
                "32 frames): 168.0 GiB needed, 8.0 GiB available."},
        // No GIF holds the frames, and no other format is offered: the 2-D mode has none.
        {100000, "Cannot write the 2-D results, an animated GIF and a TIFF: a GIF picture can "
                 "be at most 65535 pixels wide and high, this one is 100000 x 100000.\n"},
    };
    for (const auto& [side, says] : cases) {
        std::ofstream(Path("big.png"), std::ios::binary) << HugeHeaderPng(side);
        const auto start = std::chrono::steady_clock::now();
        const TOutcome run = Run("2d '" + Path("big.png") + "' --out-dir '" + Path("out") + "'");
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(1)) << side;
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Stderr.rfind("tulvo1d-cli: " + Path("big.png") + ": " + says, 0), 0u)
            << run.Stderr;
        EXPECT_FALSE(fs::exists(Path("out/RESULT.GIF")));
    }
    unsetenv("TULVO_MEMORY_LIMIT");
}

// A signal while the picture is written (the writer waits at its first write until one
// comes) stops the write: the earlier file stays, no new file is left, and the status says
// which signal it was.
TEST_F(CliBatchUse, SignalDuringTheWriteKeepsTheEarlierFile)
{
    const std::string input = WriteTable("short.txt", 200, 2);
    for (const int signal : {SIGTERM, SIGINT}) {
        fs::remove(Path("writing"));
        std::ofstream(Path("out.png")) << "the earlier picture";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::freopen("/dev/null", "w", stderr);
            setenv("TULVO_PAUSE_WRITING", Path("writing").c_str(), 1);
            execl(TULVO_CLI, TULVO_CLI, "1d", input.c_str(), "-o", Path("out.png").c_str(),
                  "--steps", "30", "--scales", Path("s.csv").c_str(), nullptr);
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(Path("writing")) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal;
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_EQ(ReadText(Path("out.png")), "the earlier picture");
        const std::vector<std::string> left = SortedNames(Path(""));
        EXPECT_EQ(left, (std::vector<std::string>{"out.png", "short.txt", "writing"}));
    }
}

// A later output that cannot be written (a full disk) leaves the earlier ones of the run as
// they were, and says why.
TEST_F(CliBatchUse, AFailingOutputLeavesTheEarlierSetWhole)
{
    fs::create_directory(Path("full"));
    const TFullDisk disk(Path("full"), "size=64k");
    if (!disk.Mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    {
        std::ofstream filler(Path("full/filler"));
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<long>(block.size())))
            ;
    }
    const std::string input = WriteTable("series.txt", 300, 2);
    struct TCase {
        std::string Args, Kept;
    } cases[] = {
        {"1d '" + input + "' -o '" + Path("p.png") + "' --steps 30", Path("p.png")},
        {"2d '" + input + "' --out-dir '" + Path("planes") + "'", Path("planes/RESULT.GIF")},
    };
    fs::create_directory(Path("planes"));
    for (const TCase& c : cases) {
        std::ofstream(c.Kept) << "the earlier result";
        const TOutcome run = Run(c.Args + " --scales '" + Path("full/s.csv") + "' --quiet");
        EXPECT_EQ(run.Status, 1) << c.Args;
        EXPECT_NE(run.Stderr.find("s.csv\": No space left on device"), std::string::npos)
            << run.Stderr;
        EXPECT_EQ(ReadText(c.Kept), "the earlier result");
        EXPECT_FALSE(fs::exists(Path("full/s.csv")));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("planes")), {}), 1);
}

// The image library decodes a TIFF's or a GIF's picture into ten bytes a pixel and more: the
// estimate a run is refused by counts that, before the analysis, where it once came after.
TEST_F(CliBatchUse, TheMemoryBudgetCountsThePicturesEncoding)
{
    const std::string input = WriteTable("small.txt", 2000, 2); // a picture of 2030 x 221
    for (const char* output : {"p.png", "p.tif", "p.gif"}) {
        const TOutcome run = Run("1d '" + input + "' -o '" + Path(output) + "' --steps 100",
                                 "TULVO_MEMORY_LIMIT=6M ");
        const bool png = std::string(output) == "p.png";
        EXPECT_EQ(run.Status, png ? 0 : 1) << output << run.Stderr;
        if (!png) {
            EXPECT_NE(run.Stderr.find("Not enough memory for the 1-D run and its "), std::string::npos)
                << run.Stderr;
            EXPECT_EQ(run.Stderr.find("Current dataset"), std::string::npos) << run.Stderr;
        }
    }
}

// Whether the process `child` has `path` open.
bool HasOpen(pid_t child, const std::string& path)
{
    std::error_code error;
    for (const fs::directory_entry& fd :
         fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", error))
        if (fs::read_symlink(fd.path(), error) == fs::path(path))
            return true;
    return false;
}

// A stop during the load of a long table, from the moment the file is open (its reading, the
// count of its lines, its rows), ends the run within 0.2 s, with nothing written.
TEST_F(CliBatchUse, SignalDuringTheLoadStopsWithinAFifthOfASecond)
{
    const std::string input = Path("million.txt");
    {
        std::string text = "N\tA\n";
        text.reserve(std::size_t(16) << 20);
        for (int i = 1; i <= 1000000; ++i)
            text += std::to_string(i) + '\t' + std::to_string(i % 977) + '\n';
        std::ofstream(input, std::ios::binary) << text;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::freopen("/dev/null", "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        execl(TULVO_CLI, TULVO_CLI, "1d", input.c_str(), "-o", Path("long.bmp").c_str(),
              "--steps", "30", nullptr);
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!HasOpen(child, input) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto stop = std::chrono::steady_clock::now();
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    const auto took = std::chrono::steady_clock::now() - stop;
    EXPECT_LT(took, std::chrono::milliseconds(200));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 143);
    EXPECT_FALSE(fs::exists(Path("long.bmp")));
    std::size_t entries = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(Path("")))
        ++entries;
    EXPECT_EQ(entries, 1u) << "only the table";
}

// SIGINT and SIGTERM stop the run at its next checkpoint, with no output left behind.
TEST_F(CliBatchUse, SignalStopsTheRunAndLeavesNoOutput)
{
    const std::string input = WriteTable("long.txt", 20000, 24);
    for (const int signal : {SIGTERM, SIGINT}) {
        const std::string err = Path("stderr.txt");
        fs::remove(err); // the last round's words must not start this one early
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::freopen(err.c_str(), "w", stderr);
            std::freopen("/dev/null", "w", stdout);
            execl(TULVO_CLI, TULVO_CLI, "1d", input.c_str(), "-o", Path("long.png").c_str(),
                  "--steps", "300", "--raw-coefs", Path("raw.npy").c_str(), nullptr);
            _exit(127);
        }
        // The load's line appears once the first series is being transformed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (ReadText(err).find("lines read") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal;
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_NE(ReadText(err).find("tulvo1d-cli: stopped, nothing written"), std::string::npos);
        const std::vector<std::string> left = SortedNames(Path(""));
        EXPECT_EQ(left, (std::vector<std::string>{"long.txt", "stderr.txt"}));
    }
}

} // namespace
