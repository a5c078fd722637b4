/*
 * Re-encodes an in-memory BMP into the format named by the target's extension. Its first frame is
 * decoded, checked against that format's limits, and encoded as a single frame.
 */
#include "imaging/magick_calls.h"

#include "imaging/image_formats.h"
#include "imaging/magick_codec.h"
#include "imaging/output_formats.h"

std::vector<std::uint8_t> magick_calls::EncodeBmpAs(std::span<const std::uint8_t> bmpBytes,
                                                    const std::string& targetPath)
{
    const Magick::Blob blob(bmpBytes.data(), bmpBytes.size());
    std::optional<Magick::Image> picture = DecodeFirstFrame(blob, "BMP", 0);
    if (!picture)
        throw EImageError("Cannot write \"" + targetPath + "\": the picture is no valid BMP");
    // Also refuses a name that ends in no picture format's extension.
    RequireOutputFormat(targetPath, picture->columns(), picture->rows());
    std::vector<Magick::Image> frames{std::move(*picture)};
    // RequireOutputFormat has already thrown for an unknown extension, so CoderByExtension has a
    // value here.
    return EncodeFrames(frames, *CoderByExtension(targetPath), "\"" + targetPath + "\"");
}
