#include "imaging/file_replacement.h"

#include "engine/parallel_rows.h"
#include "engine/stop_request.h"
#include "imaging/imagick.h"
#include "imaging/stale_temporaries.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <random>
#include <system_error>
#include <sys/stat.h>
#include <thread>
#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The buffer of a replacement file. Writers hand over a picture row by row, rows of a hundred
// bytes among them: through the default buffer of 4 KB, every 4 KB took a call to the system.
constexpr std::size_t kFileBufferBytes = std::size_t{1} << 20;

std::string SystemError(int code) { return std::generic_category().message(code); }

[[noreturn]] void ThrowWriteError(const std::string& path, const std::string& reason)
{
    throw EImageError("Cannot write the file \"" + path + "\": " + reason);
}

// The end of a chain of symbolic links, so a link stays a link and its target gets the new
// content.
std::filesystem::path ResolvedTarget(const std::string& path)
{
    std::filesystem::path target(path);
    std::error_code error;
    for (int hop = 0; hop < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(target, error));
         ++hop) {
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// A name beside `target` that no other file has; the file is created exclusively, so an
// existing file can never be taken over.
std::pair<std::string, std::FILE*> CreateUniqueSibling(const std::filesystem::path& target,
                                                       const std::string& path)
{
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::uint64_t random = (std::uint64_t{entropy()} << 32) | entropy();
        const std::filesystem::path candidate =
            target.parent_path() / TemporaryName(target.filename().string(), random);
        if (std::FILE* file = std::fopen(candidate.string().c_str(), "wbx"))
            return {candidate.string(), file};
        if (errno != EEXIST)
            ThrowWriteError(path, SystemError(errno));
    }
    ThrowWriteError(path, "no unique temporary name is free");
}

// The new file takes the permission bits of the one it replaces (a private file stays private).
void KeepPermissions(std::FILE* file, const std::filesystem::path& target)
{
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0)
        ::fchmod(fileno(file), old.st_mode & 07777);
}

// Gives the complete new file the target's name. A regular file there is exchanged with it
// in one step, and then removed under the temporary name beside the caller: removing a large
// file waits for the disk (ext4 discards its blocks: 7 ms for 26 MB here, 5 to 25 ms for
// 100 MB), and nobody needs to wait for that. Where there is no file or no exchange, a plain
// rename (which on ext4 makes the system write the new file out at once when it replaces one).
void MoveIntoPlace(const std::string& temporary, const std::filesystem::path& target,
                   const std::string& path)
{
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) ==
            0) {
        try {
            RunAlongside([temporary] { ::unlink(temporary.c_str()); });
        } catch (...) {
            ::unlink(temporary.c_str()); // no memory to hand it over: the new file is in place
        }
        return;
    }
#endif
    std::error_code renameError;
    std::filesystem::rename(temporary, target, renameError);
    if (renameError)
        ThrowWriteError(path, renameError.message());
}

// TULVO_PAUSE_WRITING names a file that the first write of a replacement in the process
// creates, and then waits (up to a minute) for a stop to be requested: so a test can send its
// signal while a result is being written, without guessing the moment.
void PauseIfAskedToOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const char* marker = std::getenv("TULVO_PAUSE_WRITING");
        if (!marker || *marker == '\0')
            return;
        if (std::FILE* file = std::fopen(marker, "w"))
            std::fclose(file);
        for (int waited = 0; StopRequest() == 0 && waited < 60000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

} // namespace

bool TFileSink::Write(std::span<const std::uint8_t> bytes)
{
    if (error_ != 0)
        return false;
    PauseIfAskedToOnce();
    if (StopRequest() != 0) {
        stopped_ = true;
        error_ = ECANCELED;
        return false;
    }
    if (bytes.empty()) // an empty span may have no data pointer, which fwrite must not get
        return true;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size())
        return true;
    error_ = errno != 0 ? errno : EIO;
    return false;
}

TReplacement::TReplacement(std::string path)
    : path_(std::move(path)), target_(ResolvedTarget(path_)), buffer_(kFileBufferBytes),
      file_(nullptr, &std::fclose), sink_(nullptr)
{
    RemoveStaleTemporaries(target_.parent_path());
    auto [temporary, file] = CreateUniqueSibling(target_, path_);
    temporary_ = std::move(temporary);
    file_.reset(file);
    sink_ = TFileSink(file);
    std::setvbuf(file, buffer_.data(), _IOFBF, buffer_.size());
    KeepPermissions(file, target_);
}

TReplacement::~TReplacement()
{
    file_.reset();
    if (!placed_) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void TReplacement::Write(const std::function<void(TFileSink&)>& write)
{
    try {
        write(sink_);
    } catch (...) {
        // A writer that gave up because its bytes were refused: the refusal is the reason.
        if (sink_.Error() == 0)
            throw;
    }
    Finish();
}

void TReplacement::Finish()
{
    if (finished_)
        return;
    if (sink_.Stopped())
        throw ECancelled();
    if (sink_.Error() != 0)
        ThrowWriteError(path_, SystemError(sink_.Error()));
    // fclose flushes: only its result says whether the last bytes reached the file.
    if (std::fclose(file_.release()) != 0)
        ThrowWriteError(path_, SystemError(errno));
    finished_ = true;
}

void TReplacement::PutInPlace()
{
    Finish();
    MoveIntoPlace(temporary_, target_, path_);
    placed_ = true;
}

void TReplacement::Commit()
{
    Finish();
    if (StopRequest() != 0)
        throw ECancelled();
    PutInPlace();
}

void ReplaceFile(const std::string& path, const std::function<void(TFileSink&)>& write)
{
    TReplacement file(path);
    file.Write(write);
    file.Commit();
}

void ReplaceFileBytes(const std::string& path, std::span<const std::uint8_t> bytes)
{
    ReplaceFile(path, [bytes](TFileSink& sink) { sink.Write(bytes); });
}
