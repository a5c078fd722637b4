/*
 * Builds and recognises the names of the program's temporary files and frame folders, and sweeps
 * stale ones out of a folder. RemoveStaleTemporaries first checks a process-wide record, so each
 * folder is scanned at most once. It then deletes temporary files and frame folders that belong to
 * the effective user and were left unmodified for more than a day. A frame folder is emptied and
 * removed only when every entry in it is a frame file.
 */
#include "imaging/stale_temporaries.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One day. An entry modified more recently may belong to a run that is still writing it, so it is
// kept.
constexpr std::time_t kStaleSeconds = 24 * 60 * 60;
constexpr std::string_view kTemporaryEnd = ".tmp";
// The width of the random part. TemporaryName pads with zeros to exactly this many lowercase hex
// digits.
constexpr std::size_t kRandomDigits = 16;

bool AllOf(std::string_view text, int (*test)(int))
{
    for (const char c : text)
        if (!test(static_cast<unsigned char>(c)))
            return false;
    return true;
}

int IsDecimalDigit(int c) { return c >= '0' && c <= '9'; }
int IsLowerHexDigit(int c) { return IsDecimalDigit(c) || (c >= 'a' && c <= 'f'); }

// Each entry of `folder`, skipping what cannot be read (the folder may be another's).
template <typename Visit>
void ForEachEntry(const std::filesystem::path& folder, Visit visit)
{
    std::error_code error;
    // A failure to open or to advance ends the walk silently, so an unreadable folder just yields
    // fewer entries or none.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        visit(it->path());
}

// Ours, and left long enough ago that no run still writing it can be alive.
bool IsStaleEntryOfOurs(const std::filesystem::path& path, bool folder)
{
    struct stat entry {};
    // lstat judges a symbolic link as itself, so it fails the regular-file and directory tests
    // below instead of being followed. Entries of other users are never touched.
    if (::lstat(path.c_str(), &entry) != 0 || entry.st_uid != ::geteuid())
        return false;
    if (folder ? !S_ISDIR(entry.st_mode) : !S_ISREG(entry.st_mode))
        return false;
    return std::time(nullptr) - entry.st_mtime > kStaleSeconds;
}

// A frame folder that holds anything but frames is left whole.
void RemoveFrameFolder(const std::filesystem::path& folder)
{
    bool framesOnly = true;
    ForEachEntry(folder, [&framesOnly](const std::filesystem::path& entry) {
        // Once false it stays false, though the walk still runs to its end.
        framesOnly = framesOnly && IsFrameFileName(entry.filename().string());
    });
    if (!framesOnly)
        return;
    // Failures of unlink and rmdir are ignored; a folder that is still not empty simply stays.
    ForEachEntry(folder, [](const std::filesystem::path& entry) { ::unlink(entry.c_str()); });
    ::rmdir(folder.c_str());
}

// Whether `folder` is seen for the first time in this process.
bool FirstVisit(const std::filesystem::path& folder)
{
    static std::mutex mutex;
    static std::set<std::string> visited;
    std::error_code error;
    // A normalised absolute path lets differently spelled relative paths to one folder share one
    // record. Symbolic links are not resolved.
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error).lexically_normal();
    const std::lock_guard<std::mutex> lock(mutex);
    return visited.insert(absolute.string()).second;
}

} // namespace

std::string TemporaryName(const std::string& fileName, std::uint64_t random)
{
    char digits[kRandomDigits + 1];
    // Example: random 0x2a gives 000000000000002a, so the name for RESULT.GIF is
    // .RESULT.GIF.000000000000002a.tmp.
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random));
    return "." + fileName + "." + digits + std::string(kTemporaryEnd);
}

bool IsTemporaryName(const std::string& name)
{
    // "." + at least one character + "." + 16 digits + ".tmp"
    const std::size_t tail = 1 + kRandomDigits + kTemporaryEnd.size();
    // tail is 1 + 16 + 4 = 21 characters. With the leading dot and at least one name character, a
    // match needs at least 23.
    if (name.size() < 2 + tail || name.front() != '.' || !name.ends_with(kTemporaryEnd))
        return false;
    // Uppercase hex digits are rejected, since TemporaryName writes only lowercase ones.
    const std::string_view random(name.data() + name.size() - tail, tail);
    return random.front() == '.' &&
           AllOf(random.substr(1, kRandomDigits), IsLowerHexDigit);
}

bool IsFrameFileName(const std::string& name)
{
    // "Muimg" + at least five digits + "-" + at least three digits + ".BMP"
    constexpr std::string_view start = "Muimg", end = ".BMP";
    if (!name.starts_with(start) || !name.ends_with(end))
        return false;
    const std::string_view numbers(name.data() + start.size(),
                                   name.size() - start.size() - end.size());
    const std::size_t dash = numbers.find('-');
    // Example: Muimg00007-360.BMP leaves 00007-360, with the first dash at 5 and three digits
    // after it. A second dash fails the digit test.
    return dash != std::string_view::npos && dash >= 5 && numbers.size() - dash - 1 >= 3 &&
           AllOf(numbers.substr(0, dash), IsDecimalDigit) &&
           AllOf(numbers.substr(dash + 1), IsDecimalDigit);
}

void RemoveStaleTemporaries(const std::filesystem::path& folder)
{
    // An empty path means the current folder, and it is recorded as such for the once-per-process
    // check.
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    if (!FirstVisit(where))
        return;
    ForEachEntry(where, [](const std::filesystem::path& entry) {
        const std::string name = entry.filename().string();
        if (IsTemporaryName(name) && IsStaleEntryOfOurs(entry, false))
            ::unlink(entry.c_str());
        else if (name.starts_with(kFrameFolderPrefix) && IsStaleEntryOfOurs(entry, true))
            RemoveFrameFolder(entry);
    });
}
