#pragma once
// The batch tool run as a user runs it, a real process writing real files, for the tests of
// its command line and its outputs.
#include "tests/temp_dir.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

struct TOutcome {
    int Status;
    std::string Stderr;
};

class CliRun : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_.File(name); }

    TOutcome Run(const std::string& args) const
    {
        const std::string err = Path("stderr.txt");
        const std::string command =
            std::string(TULVO_CLI) + " " + args + " >/dev/null 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
    }

    // A table of `rows` numbered samples and two series.
    std::string WriteSeriesFile(int rows) const
    {
        std::ofstream out(Path("series.txt"));
        out << "N\tslow\tfast\n";
        for (int i = 1; i <= rows; ++i)
            out << i << '\t' << std::sin(i * 0.05) << '\t' << std::cos(i * 0.9) << '\n';
        return Path("series.txt");
    }

private:
    TTempDir folder_;
};

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The values of a float64 .npy file and its shape, as written by the tool.
inline std::vector<double> ReadNpy(const std::string& path, std::string& header)
{
    std::ifstream in(path, std::ios::binary);
    char prefix[10];
    in.read(prefix, 10);
    EXPECT_EQ(std::string(prefix, 6), "\x93NUMPY");
    const int length = static_cast<unsigned char>(prefix[8]) |
                       static_cast<unsigned char>(prefix[9]) << 8;
    header.resize(static_cast<std::size_t>(length));
    in.read(header.data(), length);
    std::vector<double> values;
    double v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v))
        values.push_back(v);
    return values;
}

// The CSV's lines split at commas, header first.
inline std::vector<std::vector<std::string>> ReadCsv(const std::string& path)
{
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields(1);
        for (const char c : line) {
            if (c == ',')
                fields.emplace_back();
            else
                fields.back().push_back(c);
        }
        lines.push_back(fields);
    }
    return lines;
}

inline double Parsed(const std::string& text)
{
    double value = std::nan("");
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
