#pragma once
// What each picture format the program writes can hold, and what its encoder needs. The
// library refuses some sizes only half-way through an encoding (and then hands back no data),
// so every picture is checked here first, and a run can be refused before its work from the
// size it will produce.

#include <cstddef>
#include <string>

// How a picture's pixels are held when it is encoded: a byte each with a colour table (the
// spectrogram, the frames, a grey picture), or full colour (a picture with its rulers).
enum class TPixelDepth { Palette, FullColour };

// What the library itself holds for one decoded pixel: a colour packet of four 16-bit samples
// and a palette index (the module checks this against the library's own types).
inline constexpr std::size_t kLibraryBytesPerPixel = 10;

// Empty when a picture of `width` x `height` pixels fits `coder` ("BMP", "GIF", "JPEG", "PNG",
// "TIFF"); otherwise why not ("a PNG picture can be at most 1000000 pixels wide and high, this
// one is 10 x 1000001"). Every format but PNG is made from the picture's BMP form, whose size
// the writer keeps in a signed 32-bit field: so they hold at most 2 GiB.
std::string OutputFormatLimit(const std::string& coder, std::size_t width, std::size_t height,
                              TPixelDepth depth = TPixelDepth::Palette);

// OutputFormatLimit and, when it is not empty, which of the formats can hold the picture
// ("...; TIFF or BMP can hold it").
std::string OutputFormatProblem(const std::string& coder, std::size_t width, std::size_t height,
                                TPixelDepth depth = TPixelDepth::Palette);

// Throws EImageError "Cannot write "path": ..." when the extension of `targetPath` names no
// format the program writes, or its format cannot hold a picture of `width` x `height`.
void RequireOutputFormat(const std::string& targetPath, std::size_t width, std::size_t height,
                         TPixelDepth depth = TPixelDepth::Palette);

// The bytes the encoder of `coder` holds at its peak beside the picture itself: a full-colour
// picture's conversion, the BMP form and the library's decoded pixels and encoding for the
// formats the library writes. Overflow-checked (EOutOfMemory).
std::size_t EncodingBytes(const std::string& coder, std::size_t width, std::size_t height,
                          TPixelDepth depth = TPixelDepth::Palette);

// The file name endings the program writes pictures as, for messages: ".gif, .png, ...".
std::string OutputExtensionsText();
