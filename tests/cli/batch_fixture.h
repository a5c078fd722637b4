#pragma once
// The batch tool run as a process in a folder of its own: its exit status and what it wrote to
// stdout and stderr, and small tables to run it on.

#include "tests/temp_dir.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

struct TOutcome {
    int Status;
    std::string Stdout;
    std::string Stderr;
};

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::vector<std::string> SortedNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class CliBatchUse : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_.File(name); }

    // `environment`: shell assignments put before the command ("NAME=value ").
    TOutcome Run(const std::string& args, const std::string& environment = {}) const
    {
        const std::string out = Path("stdout.txt"), err = Path("stderr.txt");
        const std::string command = environment + std::string(TULVO_CLI) + " " + args + " >'" +
                                    out + "' 2>'" + err + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(out), ReadText(err)};
    }

    // `rows` numbered samples of `series` series; `gaps` leaves every 10th cell of the
    // first series empty and makes the labels jump after the middle.
    std::string WriteTable(const std::string& name, int rows, int series, bool gaps = false) const
    {
        std::ofstream out(Path(name));
        out << "N";
        for (int k = 0; k < series; ++k)
            out << "\tS" << k;
        out << '\n';
        for (int i = 1; i <= rows; ++i) {
            out << (gaps && i > rows / 2 ? 3 * i : i);
            for (int k = 0; k < series; ++k) {
                out << '\t';
                if (!(gaps && k == 0 && i % 10 == 0))
                    out << std::sin(i * 0.01 * (k + 1));
            }
            out << '\n';
        }
        return Path(name);
    }

private:
    TTempDir folder_;
};
