#pragma once
// The replacement of a file by one written piece by piece: the new content goes to a new,
// uniquely named file beside the old one, which takes the old one's name only once it is
// complete. So a failed write, a full disk or a stop leaves the earlier file as it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The new file of a replacement, for a writer that makes the content piece by piece. The
// first write the system refuses is remembered, so the replacement reports the system's
// reason whatever the writer makes of the refusal. Once a stop has been requested
// (engine/stop_request.h) every write is refused, so a long encoding ends at its next piece.
class TFileSink {
public:
    explicit TFileSink(std::FILE* file) : file_(file) {}
    // Appends the bytes; false when the system refuses them or a stop was requested (no later
    // write is tried).
    bool Write(std::span<const std::uint8_t> bytes);
    // The errno of the refused write (ECANCELED for a stop); 0 while every write went through.
    int Error() const { return error_; }
    bool Stopped() const { return stopped_; }

private:
    std::FILE* file_;
    int error_ = 0;
    bool stopped_ = false;
};

// One new file that is to replace `path`. It is created exclusively, as
// ".NAME.<16 hex digits>.tmp" beside the file it replaces (for a symbolic link: beside the
// link's target, which is replaced while the link stays), with that file's permission bits.
// Hard links to the old file keep the old content. Not committed, it is removed with the
// object, leaving `path` as it was.
class TReplacement {
public:
    // EImageError with the system's reason when the new file cannot be created.
    explicit TReplacement(std::string path);
    ~TReplacement();
    TReplacement(const TReplacement&) = delete;
    TReplacement& operator=(const TReplacement&) = delete;

    TFileSink& Sink() { return sink_; }
    const std::string& Path() const { return path_; }
    // The file that is replaced: `path`, or the end of its chain of symbolic links.
    const std::filesystem::path& Target() const { return target_; }

    // Runs `write` on the sink, then Finish(). An exception of `write` passes through, except
    // after a write the sink refused: the refusal is then the reason given.
    void Write(const std::function<void(TFileSink&)>& write);
    // Writes out and closes the new file. ECancelled when a stop was requested while it was
    // written; EImageError "Cannot write the file "path": reason" when the system refused a
    // write, here or in the sink. Does nothing the second time.
    void Finish();
    // Puts the finished file in place of the target (the old file is removed beside the
    // caller: WaitForBackgroundWork waits for that). EImageError when it cannot be renamed.
    void PutInPlace();
    // Finish(), ECancelled if a stop was requested by now, then PutInPlace().
    void Commit();

private:
    std::string path_;
    std::filesystem::path target_;
    std::vector<char> buffer_;
    std::string temporary_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    TFileSink sink_;
    bool finished_ = false;
    bool placed_ = false;
};

// Makes `path` the file that `write` writes into the sink (TReplacement::Write, Commit).
void ReplaceFile(const std::string& path, const std::function<void(TFileSink&)>& write);

// ReplaceFile with a file holding `bytes`.
void ReplaceFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);
