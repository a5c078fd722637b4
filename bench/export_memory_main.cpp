// The memory a 1-D run of the batch tool takes at its peak, writing its picture in each format
// (plain and with the rulers), beside the estimate it is refused by before any work. The
// estimate must not be below the peak; the peak includes the program itself (~25 MiB).
//
//     bench_export_memory [PATH_TO_tulvo1d-cli] [--steps N]
//
// 10 series of 30 000 samples: with 300 scales a picture of 30 030 x 3029 (91 Mpx).

#include "bench/child_run.h"
#include "data/data_loader.h"
#include "spectrogram/oned_estimate.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kSeries = 10;
constexpr int kSamples = 30000;

std::string WriteTable(const std::filesystem::path& folder)
{
    const std::string path = (folder / "series.txt").string();
    std::ofstream out(path);
    out << "N";
    for (int k = 0; k < kSeries; ++k)
        out << "\tS" << k;
    out << "\n";
    for (int i = 0; i < kSamples; ++i) {
        out << i;
        for (int k = 0; k < kSeries; ++k)
            out << "\t" << std::sin(i * 0.001 * (k + 1));
        out << "\n";
    }
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    std::string cli = "bin/tulvo1d-cli";
    int steps = 300;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--steps") == 0 && i + 1 < argc)
            steps = std::atoi(argv[++i]);
        else
            cli = argv[i];
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tulvo-bench-export-memory";
    std::filesystem::create_directories(folder);
    const std::string table = WriteTable(folder);
    TDataTable loaded;
    LoadDataFile(table, RegionalFormat{}, loaded);
    const double tableMiB = loaded.RowCount() * double(loaded.ColumnCount()) * kTableCellBytes / 1048576.0;
    std::printf("%d series x %d samples, %d scales (table %.0f MiB)\n", kSeries, kSamples, steps,
                tableMiB);
    std::printf("%-6s %-6s %12s %12s %8s\n", "format", "axes", "estimate MiB", "peak MiB", "ratio");
    for (const bool axes : {false, true})
        for (const char* coder : {"PNG", "BMP", "GIF", "TIFF", "JPEG"}) {
            if (axes && std::strcmp(coder, "GIF") == 0)
                continue; // a full-colour picture is no GIF
            const std::string extension = std::strcmp(coder, "JPEG") == 0 ? "jpg" : coder;
            const std::string output = (folder / ("out." + extension)).string();
            const TOneDExport how{coder, axes, false};
            const double estimate =
                tableMiB + OneDRunAndExportBytes(loaded, steps, pdNone, how) / 1048576.0;
            std::vector<std::string> args = {cli, "1d", table, "-o", output, "--steps",
                                             std::to_string(steps), "--quiet"};
            if (axes)
                args.push_back("--axes");
            const TChildRun run = RunChild(args, (folder / "errors.txt").string());
            std::printf("%-6s %-6s %12.0f %12.0f %8.2f%s\n", coder, axes ? "yes" : "no", estimate,
                        run.PeakMiB, estimate / run.PeakMiB, run.Ok ? "" : "  (failed)");
        }
    std::filesystem::remove_all(folder);
}
