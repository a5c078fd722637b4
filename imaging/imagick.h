#pragma once
// The program's only door to the image library (GraphicsMagick's Magick++). Nothing outside
// imaging/ includes a Magick++ header.

#include "engine/errors.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A failure of the image library: a picture that could not be written or assembled.
class EImageError : public TulvoError {
public:
    explicit EImageError(const std::string& message) : TulvoError(message, "EImageError") {}
};

// The library's session for the life of the object; one lives in main() before any window
// exists. Every function below needs one to be alive; keep a single one per process. The
// library is loaded and initialised by the first call that needs it, not by the session, and
// the session's end shuts it down only if it was started.
class ImagickSession {
public:
    ImagickSession();
    ~ImagickSession();
    ImagickSession(const ImagickSession&) = delete;
    ImagickSession& operator=(const ImagickSession&) = delete;
};

// A decoded picture as 8-bit grey levels, 0 black to 255 white, row 0 the top line.
struct GreyImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels; // Width * Height bytes, row by row
};

// Reads `bytes` (the content of a file called `name`) as an image: the format is recognised
// by its signature (BMP, GIF, JPEG, PNG or TIFF only), the size is checked with a ping, and
// the first frame is decoded with that coder and turned into grey levels. Returns nothing
// when the bytes start with no such signature (the caller then reads them as text). Throws
// EImageError "damaged PNG file "name"" (naming the format) when they start with one but do
// not decode cleanly, and EOutOfMemory, before decoding, when width * height *
// `bytesPerPixelDownstream` (what the caller will need to hold the picture), together with
// the library's own pixels and the grey copy, exceeds the memory budget.
std::optional<GreyImage> ReadGreyImage(std::span<const std::uint8_t> bytes, const std::string& name,
                                       std::size_t bytesPerPixelDownstream);

// A picture's width and height as its header gives them.
struct TPictureSize {
    std::size_t Width = 0;
    std::size_t Height = 0;
};

// The size of the first frame of the picture in `bytes`, read by the library's ping from the
// header alone, without decoding a pixel: so a run can be refused for the size before the
// decoding costs its time and memory. Nothing when the bytes start with no picture signature
// or the library cannot read the header (ReadGreyImage then says what is wrong).
std::optional<TPictureSize> PingPictureSize(std::span<const std::uint8_t> bytes);

// Decodes `bmpBytes` (a complete BMP file) and encodes it in the format named by the
// extension of `targetPath` (.gif, .bmp, .png, .tif/.tiff, .jpg/.jpeg, any letter case), which
// also names the file in messages. Palette pictures keep their colours exactly in the lossless
// formats. EImageError when it cannot be encoded, EOutOfMemory when the picture does not fit
// the memory budget.
std::vector<std::uint8_t> EncodeBmpAs(std::span<const std::uint8_t> bmpBytes,
                                      const std::string& targetPath);

// EncodeBmpAs, then the target replaced by the encoding (ReplaceFileBytes): on any failure
// it is left as it was.
void WriteBmpAs(const std::vector<std::uint8_t>& bmpBytes, const std::string& targetPath);

// The bytes AssembleFrames holds at its peak for `frames` frames of `width` x `height`
// pixels, at most: every frame decoded by the library and both encodings (the assembly
// decodes one frame at a time unless it falls back to the whole sequence). EOutOfMemory when
// the count does not fit in size_t.
std::size_t AssemblyBytes(std::size_t frames, std::size_t width, std::size_t height);

// The two results of a 2-D run's frames, encoded.
struct TAssembledFrames {
    std::vector<std::uint8_t> Gif;
    std::vector<std::uint8_t> Tiff;
};

// Assembles the frame files, in order, into an animated GIF (each frame shown for 20
// hundredths of a second, looping endlessly) and every frame of it into a multi-page TIFF
// (8-bit palette pages, LZW). `gifPath` and `tiffPath` name the results in messages; the
// caller writes them. Throws EImageError when a frame cannot be read or encoded, EOutOfMemory
// when the frames do not fit the memory budget.
// `checkpoint`, when given, is called before each frame of each result, from the two threads
// that make them (so it must be thread-safe), and may throw to stop: a stop asked for acts
// within a frame's encoding.
TAssembledFrames AssembleFrames(const std::vector<std::string>& frameFiles,
                                const std::string& gifPath, const std::string& tiffPath,
                                const std::function<void()>& checkpoint = std::function<void()>());
