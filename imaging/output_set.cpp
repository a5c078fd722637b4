#include "imaging/output_set.h"

#include "engine/errors.h"
#include "engine/stop_request.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Advisory locks on the folders a set replaces files in, for the life of the object, taken by
// every run that commits there, so that files written together (RESULT.GIF and RESULT.TIFF)
// always come from one run. A folder that cannot be locked is used unlocked. Each folder is
// locked once, whatever name it goes by: a second lock of it from this process would wait
// for the first.
class TFolderLocks {
public:
    explicit TFolderLocks(const std::vector<std::filesystem::path>& folders)
    {
        for (const std::filesystem::path& folder : folders) {
            const int fd = ::open(folder.empty() ? "." : folder.c_str(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat id {};
            if (fd < 0 || ::fstat(fd, &id) != 0 || Holds(id)) {
                if (fd >= 0)
                    ::close(fd);
                continue;
            }
            held_.push_back({fd, id.st_dev, id.st_ino});
        }
        // One order for every run, so that two runs never wait for each other.
        std::sort(held_.begin(), held_.end(), [](const THeld& a, const THeld& b) {
            return a.Device != b.Device ? a.Device < b.Device : a.Inode < b.Inode;
        });
        for (const THeld& folder : held_)
            ::flock(folder.Fd, LOCK_EX);
    }
    ~TFolderLocks()
    {
        for (const THeld& folder : held_)
            ::close(folder.Fd); // releases the lock
    }
    TFolderLocks(const TFolderLocks&) = delete;
    TFolderLocks& operator=(const TFolderLocks&) = delete;

private:
    struct THeld {
        int Fd;
        dev_t Device;
        ino_t Inode;
    };
    bool Holds(const struct stat& id) const
    {
        return std::any_of(held_.begin(), held_.end(), [&](const THeld& h) {
            return h.Device == id.st_dev && h.Inode == id.st_ino;
        });
    }
    std::vector<THeld> held_;
};

} // namespace

TOutputSet::TOutputSet() = default;
TOutputSet::~TOutputSet() = default;

TReplacement& TOutputSet::Add(const std::string& path)
{
    files_.push_back(std::make_unique<TReplacement>(path));
    return *files_.back();
}

void TOutputSet::Add(const std::string& path, const std::function<void(TFileSink&)>& write)
{
    Add(path).Write(write);
}

void TOutputSet::AddBytes(const std::string& path, std::span<const std::uint8_t> bytes)
{
    Add(path, [bytes](TFileSink& sink) { sink.Write(bytes); });
}

void TOutputSet::Commit()
{
    std::vector<std::filesystem::path> folders;
    for (const auto& file : files_) {
        file->Finish();
        folders.push_back(file->Target().parent_path());
    }
    if (StopRequest() != 0)
        throw ECancelled();
    const TFolderLocks locks(folders);
    for (const auto& file : files_)
        file->PutInPlace();
}
