/*
 * Each frame is encoded as BMP bytes in memory and written into a folder that mkdtemp creates
 * under the output directory after stale temporaries there are cleared. Only successfully written
 * names go into Files_, in order. Assemble turns those files into GIF and TIFF bytes and hands
 * them to a TOutputSet, and the destructor deletes the folder.
 */
#include "twod/frame_writer.h"

#include "data/data_errors.h"
#include "imaging/file_replacement.h"
#include "imaging/output_set.h"
#include "imaging/stale_temporaries.h"
#include "imaging/imagick.h"

#include <QBuffer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

std::string MakePrivateFolder(const std::string& dir)
{
    // mkdtemp replaces the six X's in place, so on success `pattern` is the created folder's path.
    std::string pattern = dir + kFrameFolderPrefix + "XXXXXX";
    if (!mkdtemp(pattern.data())) {
        // errno is saved before the message is built, since building it could change errno.
        const int error = errno;
        throw EFileError("Cannot create a folder for the frames in \"" + dir + "\": " +
                         std::strerror(error));
    }
    return pattern + "/";
}

// Frame folders that killed runs left behind go first.
std::string FreshFrameFolder(const std::string& dir)
{
    RemoveStaleTemporaries(dir);
    return MakePrivateFolder(dir);
}

std::vector<std::uint8_t> BmpBytes(const QImage& Bitmap, const std::string& Name)
{
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (Bitmap.isNull() || !Bitmap.save(&buffer, "BMP"))
        throw EFileError("Cannot create file \"" + Name + "\": the frame cannot be encoded");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(bmp.constData());
    return std::vector<std::uint8_t>(bytes, bytes + bmp.size());
}

} // namespace

MuImage::MuImage(std::string Dir) : Dir_(std::move(Dir)), FrameDir_(FreshFrameFolder(Dir_)) {}

MuImage::~MuImage()
{
    // The folder was made for this writer alone: everything in it is the run's own.
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing, and any failure to remove is
    // ignored.
    std::filesystem::remove_all(std::filesystem::u8path(FrameDir_), ignored);
}

std::string MuImage::FrameName(int A, int B)
{
    char name[48];
    // %.5d pads to at least five digits without cutting: 7 and 360 give "Muimg00007-360.BMP",
    // while 123456 stays whole.
    std::snprintf(name, sizeof name, "Muimg%.5d-%.3d.BMP", A, B);
    return name;
}

void MuImage::AddFrame(const QImage& Bitmap, int A, int B)
{
    SaveFrame(Bitmap, FrameDir_ + FrameName(A, B));
}

void MuImage::SaveFrame(const QImage& Bitmap, const std::string& Name)
{
    try {
        ReplaceFileBytes(Name, BmpBytes(Bitmap, Name));
    } catch (const EImageError& failure) {
        throw EFileError(failure.what());
    }
    // A name is recorded only after its write succeeded, so Assemble reads only complete frames.
    Files_.push_back(Name);
}

void MuImage::Assemble(TOutputSet& outputs, const std::function<void()>& checkpoint)
{
    const TAssembledFrames results = AssembleFrames(Files_, GifPath(), TiffPath(), checkpoint);
    outputs.AddBytes(GifPath(), results.Gif);
    outputs.AddBytes(TiffPath(), results.Tiff);
}
