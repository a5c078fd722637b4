/*
 * Checks the output locations before any analysis runs. A file's folder, or the current folder for
 * a bare file name, must exist as a folder and allow writing and searching. An output folder is
 * created first and then passes the same test. The picture check hands the table's export size and
 * pixel depth to the format rule.
 */
#include "cli/output_checks.h"

#include "imaging/output_formats.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

void RequireWritableFolder(const fs::path& folder, const std::string& forWhat)
{
    std::error_code error;
    // With an error code, is_directory does not throw. The message tells a missing path apart from
    // a path that exists but is not a folder.
    if (!fs::is_directory(folder, error))
        throw EOutputCheck("Cannot write " + forWhat + ": the folder " + Quoted(folder) +
                           (fs::exists(folder, error) ? " is not a folder" : " does not exist"));
    // Creating entries needs both write and search permission on the folder, and errno from access
    // gives the reason when either is missing.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        throw EOutputCheck("Cannot write " + forWhat + ": the folder " + Quoted(folder) +
                           " is not writable (" + std::strerror(errno) + ")");
}

} // namespace

void CheckFileCanBeWritten(const std::string& path)
{
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    RequireWritableFolder(folder, Quoted(file));
}

void PrepareOutputFolder(const std::string& dir)
{
    std::error_code error;
    fs::create_directories(dir, error);
    if (error)
        throw EOutputCheck("Cannot create the folder " + Quoted(dir) + ": " + error.message());
    RequireWritableFolder(dir, "into " + Quoted(dir));
}

void CheckPictureFitsFormat(const std::string& path, const TDataTable& table, int steps,
                            const TOneDExport& how)
{
    // Tables with fewer than two columns get no size check here.
    if (table.ColumnCount() < 2)
        return;
    const TPictureSize size = OneDExportSize(table, steps, how);
    RequireOutputFormat(path, size.Width, size.Height,
                        how.FullColour() ? TPixelDepth::FullColour : TPixelDepth::Palette);
}
