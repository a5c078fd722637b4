/*
 * Reads picture bytes for the program: the signature picks the coder, the library decodes only the
 * first frame, and the result comes back as 8-bit grey levels. No signature yields nothing, so the
 * caller reads the bytes as text. A matching signature that does not decode is reported as a
 * damaged file.
 */
#include "imaging/magick_calls.h"

#include "imaging/image_formats.h"
#include "imaging/magick_codec.h"
#include "engine/memory_budget.h"

namespace {

// The grey copy handed back to the caller.
constexpr std::size_t kGreyBytesPerPixel = 1;

// Grey as the library computes it (also for CMYK and palette pictures), 8 bits a pixel.
GreyImage GreyLevelsOf(Magick::Image& image)
{
    image.type(Magick::GrayscaleType);
    GreyImage grey;
    grey.Width = static_cast<int>(image.columns());
    grey.Height = static_cast<int>(image.rows());
    // The cast makes the product size_t-wide; the decode's memory check has already bounded
    // columns * rows.
    grey.Pixels.resize(static_cast<std::size_t>(image.columns()) * image.rows());
    image.write(0, 0, image.columns(), image.rows(), "I", Magick::CharPixel, grey.Pixels.data());
    return grey;
}

[[noreturn]] void ThrowDamaged(const std::string& coder, const std::string& name)
{
    throw EImageError("damaged " + coder + " file \"" + name +
                      "\": it starts as one but does not decode");
}

} // namespace

std::optional<TPictureSize> magick_calls::PingPictureSize(std::span<const std::uint8_t> bytes)
{
    const std::optional<std::string> coder = CoderBySignature(bytes.data(), bytes.size());
    // No known signature means not a picture at all, rather than a damaged one.
    if (!coder)
        return std::nullopt;
    return PingFirstFrame(Magick::Blob(bytes.data(), bytes.size()), *coder);
}

std::optional<GreyImage> magick_calls::ReadGreyImage(std::span<const std::uint8_t> bytes,
                                                     const std::string& name,
                                                     std::size_t bytesPerPixelDownstream)
{
    const std::optional<std::string> coder = CoderBySignature(bytes.data(), bytes.size());
    if (!coder)
        return std::nullopt;
    // The grey copy is held on top of what the caller will need: a caller needing 4 bytes a pixel
    // makes this 5, counted with the library's own pixels in the budget check.
    const std::size_t extraBytesPerPixel =
        CheckedAdd(bytesPerPixelDownstream, kGreyBytesPerPixel, "the image");
    std::optional<Magick::Image> image = DecodeFirstFrame(
        Magick::Blob(bytes.data(), bytes.size()), *coder, extraBytesPerPixel);
    if (!image)
        ThrowDamaged(*coder, name);
    // An export failure after a clean decode still counts as damage, not as a library error.
    try {
        return GreyLevelsOf(*image);
    } catch (const Magick::Exception&) {
        ThrowDamaged(*coder, name);
    }
}
