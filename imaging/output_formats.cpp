#include "imaging/output_formats.h"

#include "engine/memory_budget.h"
#include "imaging/image_formats.h"
#include "imaging/imagick.h"

#include <cstdint>
#include <limits>

namespace {

struct TFormatLimit {
    const char* Coder;
    std::size_t MaxSide;
    bool ThroughBmp;   // made from the picture's BMP form (the library's formats and BMP)
    bool FullColour;   // can hold a full-colour picture
};

// GIF stores sizes in 16 bits; JPEG's library stops at 65500; the PNG library refuses a side
// over its own limit of 1000000 pixels; BMP holds signed 32-bit sizes. The order is that of
// the suggestions in messages.
constexpr TFormatLimit kLimits[] = {
    {"GIF", 65535, true, false},
    {"PNG", 1000000, false, true},
    {"TIFF", std::numeric_limits<std::uint32_t>::max(), true, true},
    {"JPEG", 65500, true, true},
    {"BMP", std::numeric_limits<std::int32_t>::max(), true, true},
};

// The writer of BMP files keeps the file's size in a signed 32-bit field and fails beyond it
// (measured: 65536 x 32767 palette pixels are written, 65536 x 32768 are not).
constexpr std::size_t kLargestBmpFile = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kBmpHeaders = 14 + 40;
constexpr std::size_t kLargestColourTable = 256 * 4;

const TFormatLimit* LimitOf(const std::string& coder)
{
    for (const TFormatLimit& limit : kLimits)
        if (coder == limit.Coder)
            return &limit;
    return nullptr;
}

// The bytes of the picture's BMP file: rows padded to four bytes, three bytes a pixel in full
// colour. Saturates at the largest size_t.
std::size_t BmpFileBytes(std::size_t width, std::size_t height, TPixelDepth depth)
{
    const bool palette = depth == TPixelDepth::Palette;
    std::size_t rowBytes = 0, pixels = 0, total = 0;
    if (__builtin_mul_overflow(width, palette ? 1 : 3, &rowBytes) ||
        __builtin_add_overflow(rowBytes, 3, &rowBytes) ||
        __builtin_mul_overflow(rowBytes / 4 * 4, height, &pixels) ||
        __builtin_add_overflow(pixels, kBmpHeaders + (palette ? kLargestColourTable : 0), &total))
        return std::numeric_limits<std::size_t>::max();
    return total;
}

bool Holds(const TFormatLimit& limit, std::size_t width, std::size_t height, TPixelDepth depth)
{
    if (width > limit.MaxSide || height > limit.MaxSide)
        return false;
    if (depth == TPixelDepth::FullColour && !limit.FullColour)
        return false;
    return !limit.ThroughBmp || BmpFileBytes(width, height, depth) <= kLargestBmpFile;
}

std::string SizeText(std::size_t width, std::size_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string FormatsThatHold(std::size_t width, std::size_t height, TPixelDepth depth)
{
    std::string names;
    for (const TFormatLimit& limit : kLimits) {
        if (Holds(limit, width, height, depth))
            names += std::string(names.empty() ? "" : " or ") + limit.Coder;
    }
    return names.empty() ? "no picture format can hold it" : names + " can hold it";
}

} // namespace

std::string OutputFormatLimit(const std::string& coder, std::size_t width, std::size_t height,
                              TPixelDepth depth)
{
    const TFormatLimit* limit = LimitOf(coder);
    if (!limit)
        return "the program does not write " + coder + " pictures";
    if (Holds(*limit, width, height, depth))
        return {};
    if (depth == TPixelDepth::FullColour && !limit->FullColour)
        return "a " + coder + " picture holds at most 256 colours, this one is in full colour";
    if (width > limit->MaxSide || height > limit->MaxSide)
        return "a " + coder + " picture can be at most " + std::to_string(limit->MaxSide) +
               " pixels wide and high, this one is " + SizeText(width, height);
    return "a " + coder + " picture can hold at most 2 GiB of pixels, this one is " +
           SizeText(width, height) + (depth == TPixelDepth::FullColour ? " in full colour" : "");
}

std::string OutputFormatProblem(const std::string& coder, std::size_t width, std::size_t height,
                                TPixelDepth depth)
{
    const std::string problem = OutputFormatLimit(coder, width, height, depth);
    if (problem.empty() || !LimitOf(coder))
        return problem;
    return problem + "; " + FormatsThatHold(width, height, depth);
}

void RequireOutputFormat(const std::string& targetPath, std::size_t width, std::size_t height,
                         TPixelDepth depth)
{
    const std::optional<std::string> coder = CoderByExtension(targetPath);
    if (!coder)
        throw EImageError("Cannot write \"" + targetPath + "\": a picture file name ends in " +
                          OutputExtensionsText());
    const std::string problem = OutputFormatProblem(*coder, width, height, depth);
    if (!problem.empty())
        throw EImageError("Cannot write \"" + targetPath + "\": " + problem);
}

std::size_t EncodingBytes(const std::string& coder, std::size_t width, std::size_t height,
                          TPixelDepth depth)
{
    const char* const what = "the picture's encoding";
    const std::size_t pixels = CheckedMul(width, height, what);
    const bool fullColour = depth == TPixelDepth::FullColour;
    if (coder == "BMP" || coder == "PNG")
        return fullColour ? CheckedMul(pixels, 4, what) : 0; // converted to 32 bits a pixel
    // The BMP form, the library's copy of it, its decoded pixels and the encoding, at most as
    // large as the BMP form; and what the coder works in besides, measured with
    // bench_export_memory: nothing more for GIF, a byte a pixel for TIFF, two for JPEG, and
    // one more each kept in hand.
    const std::size_t coderBytes = coder == "JPEG" ? 3 : coder == "TIFF" ? 2 : 1;
    const std::size_t bmp = CheckedAdd(CheckedMul(pixels, fullColour ? 3 : 1, what),
                                       CheckedMul(height, 3, what), what);
    return CheckedAdd(CheckedMul(bmp, 3, what),
                      CheckedMul(pixels, kLibraryBytesPerPixel + coderBytes, what), what);
}

std::string OutputExtensionsText() { return ".gif, .png, .bmp, .tif, .tiff, .jpg or .jpeg"; }
