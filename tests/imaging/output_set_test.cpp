// Files written together: all put in place or none, a stop honoured while they are written,
// and what killed runs left behind removed, nothing else.
#include "engine/errors.h"
#include "engine/stop_request.h"
#include "imaging/imagick.h"
#include "imaging/output_set.h"
#include "imaging/stale_temporaries.h"

#include "tests/file_size_limit.h"
#include "tests/folder_content.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::span<const std::uint8_t> BytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A later member that cannot be written leaves the earlier ones as they were: the set was
// once written file by file, and a full disk on the last left a mix of old and new.
TEST(OutputSet, AFailingMemberLeavesEveryFileAsItWas)
{
    TTempDir folder;
    const std::string picture = folder.File("p.png"), table = folder.File("s.csv");
    std::ofstream(picture) << "old picture";
    std::ofstream(table) << "old table";
    const std::string large(5000, 'x');
    {
        const TFileSizeLimit cap(1000);
        TOutputSet outputs;
        outputs.AddBytes(picture, BytesOf("new picture"));
        TReplacement& streamed = outputs.Add(table); // refused when the buffer is written out
        streamed.Sink().Write(BytesOf(large));
        try {
            outputs.Commit();
            ADD_FAILURE() << "the table fitted under the cap";
        } catch (const EImageError& failure) {
            EXPECT_STREQ(failure.what(),
                         ("Cannot write the file \"" + table + "\": File too large").c_str());
        }
    }
    EXPECT_EQ(FileContent(picture), "old picture");
    EXPECT_EQ(FileContent(table), "old table");
    EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"p.png", "s.csv"}));

    TOutputSet outputs;
    outputs.AddBytes(picture, BytesOf("new picture"));
    outputs.AddBytes(table, BytesOf("new table"));
    outputs.Commit();
    EXPECT_EQ(FileContent(picture), "new picture");
    EXPECT_EQ(FileContent(table), "new table");
    EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"p.png", "s.csv"}));
}

// A stop asked for (a signal) while the files are written refuses the next write and the
// commit, and leaves nothing behind.
TEST(OutputSet, AStopDuringTheWriteLeavesEveryFileAsItWas)
{
    TTempDir folder;
    const std::string picture = folder.File("p.png");
    std::ofstream(picture) << "old picture";
    {
        TOutputSet outputs;
        TReplacement& file = outputs.Add(picture);
        EXPECT_TRUE(file.Sink().Write(BytesOf("the first rows")));
        RequestStop(SIGTERM);
        EXPECT_FALSE(file.Sink().Write(BytesOf("the next rows")));
        EXPECT_TRUE(file.Sink().Stopped());
        EXPECT_THROW(outputs.Commit(), ECancelled);
        RequestStop(0);
    }
    {
        TOutputSet outputs; // written in full, but the stop comes before the commit
        outputs.AddBytes(picture, BytesOf("new picture"));
        RequestStop(SIGINT);
        EXPECT_THROW(outputs.Commit(), ECancelled);
        RequestStop(0);
    }
    EXPECT_EQ(FileContent(picture), "old picture");
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{"p.png"});
}

void Age(const fs::path& path, std::chrono::hours age)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

// SIGKILL leaves a replacement's new file, or a 2-D run's frame folder, under our own names.
// A day later the next write into the folder removes them, and never anything else.
TEST(StaleTemporaries, OnlyOurOwnOlderThanADayAreRemoved)
{
    TTempDir folder;
    const auto file = [&](const std::string& name, std::chrono::hours age) {
        std::ofstream(folder.File(name)) << "x";
        Age(folder.File(name), age);
    };
    const std::string ours = TemporaryName("out.png", 0x0123456789abcdefULL);
    ASSERT_EQ(ours, ".out.png.0123456789abcdef.tmp");
    file(ours, std::chrono::hours(25));
    file(TemporaryName("out.npy", 42), std::chrono::hours(23)); // a run may still write it
    file(".out.png.0123456789abcdeg.tmp", std::chrono::hours(48));
    file("out.png.0123456789abcdef.tmp", std::chrono::hours(48));
    file(".x.tmp", std::chrono::hours(48));
    fs::create_symlink("elsewhere", folder.File(".lnk.png.0123456789abcdef.tmp"));
    for (const char* frames : {".tulvo-frames-Ab12Cd", ".tulvo-frames-Xy34Zw"}) {
        fs::create_directory(folder.File(frames));
        std::ofstream(folder.File(std::string(frames) + "/Muimg00001-360.BMP")) << "frame";
    }
    std::ofstream(folder.File(".tulvo-frames-Xy34Zw/notes.txt")) << "the user's";
    Age(folder.File(".tulvo-frames-Ab12Cd"), std::chrono::hours(30));
    Age(folder.File(".tulvo-frames-Xy34Zw"), std::chrono::hours(30));

    ReplaceFileBytes(folder.File("out.png"), BytesOf("new picture"));

    EXPECT_EQ(NamesIn(folder.Path()),
              (std::set<std::string>{"out.png", TemporaryName("out.npy", 42),
                                     ".out.png.0123456789abcdeg.tmp", "out.png.0123456789abcdef.tmp",
                                     ".x.tmp", ".lnk.png.0123456789abcdef.tmp",
                                     ".tulvo-frames-Xy34Zw"}));
    EXPECT_EQ(NamesIn(folder.File(".tulvo-frames-Xy34Zw")),
              (std::set<std::string>{"Muimg00001-360.BMP", "notes.txt"}));
}

} // namespace
