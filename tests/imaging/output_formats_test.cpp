/*
 * Checks how the output formats' size limits are reported. OutputFormatProblem gives an empty
 * string when a coder holds a picture of the given width and height; otherwise it gives a sentence
 * naming the limit and the formats that can hold the picture. OutputFormatLimit gives the same
 * sentence without those alternatives. RequireOutputFormat takes the coder from a path's
 * extension, whatever its case, and throws EImageError for unknown names or pictures too large.
 */
#include "imaging/output_formats.h"

#include "imaging/imagick.h"

#include <gtest/gtest.h>

namespace {

struct TFit {
    const char* Coder;
    std::size_t Width, Height;
    const char* Problem; // empty: the format holds it
};

TEST(OutputFormatProblem, NamesTheLimitAndTheFormatsThatHoldThePicture)
{
    // Each limit is tried at its largest size and one pixel past it. The alternatives follow the
    // order GIF, PNG, TIFF, BMP and include only formats that hold the picture, so JPEG at 1 x
    // 65501 offers all four while PNG at 2 x 1000001 offers only TIFF and BMP.
    const TFit cases[] = {
        {"GIF", 65535, 32767, ""},
        {"GIF", 65536, 1, "a GIF picture can be at most 65535 pixels wide and high, this one "
                          "is 65536 x 1; PNG or TIFF or BMP can hold it"},
        {"PNG", 1000000, 2, ""},
        {"PNG", 2, 1000001, "a PNG picture can be at most 1000000 pixels wide and high, this one "
                            "is 2 x 1000001; TIFF or BMP can hold it"},
        {"JPEG", 65500, 32000, ""},
        {"JPEG", 1, 65501, "a JPEG picture can be at most 65500 pixels wide and high, this one "
                           "is 1 x 65501; GIF or PNG or TIFF or BMP can hold it"},
        {"TIFF", 5000000, 1, ""},
        {"XPM", 1, 1, "the program does not write XPM pictures"},
    };
    for (const TFit& c : cases)
        EXPECT_EQ(OutputFormatProblem(c.Coder, c.Width, c.Height), c.Problem) << c.Coder;
}

// Every format but PNG is made from the picture's BMP form, whose writer fails once the file
// passes 2 GiB - 1 (measured: 65536 x 32767 palette pixels are written, 65536 x 32768 are not,
// nor 65536 x 10923 in full colour): 300 000 x 7227 was analysed for 40 s and then failed.
TEST(OutputFormatProblem, BmpFormsOfMoreThanTwoGiBAreRefused)
{
    // The byte counts show the cut. 65536 x 32767 palette pixels are 2 147 418 112 bytes, under
    // 2^31 - 1, while 65536 x 32768 is exactly 2^31. At three bytes a full-colour pixel, 10922
    // rows give 2 147 352 576 and 10923 give 2 147 549 184. PNG holds 1000000 x 1000000 because it
    // is not made from the BMP form.
    const struct {
        const char* Coder;
        std::size_t Width, Height;
        TPixelDepth Depth;
        bool Holds;
    } cases[] = {
        {"BMP", 65536, 32767, TPixelDepth::Palette, true},
        {"BMP", 65536, 32768, TPixelDepth::Palette, false},
        {"BMP", 65536, 10922, TPixelDepth::FullColour, true},
        {"BMP", 65536, 10923, TPixelDepth::FullColour, false},
        {"TIFF", 300000, 7227, TPixelDepth::Palette, false},
        {"GIF", 65535, 65535, TPixelDepth::Palette, false},
        {"JPEG", 65500, 32800, TPixelDepth::Palette, false},
        {"PNG", 1000000, 1000000, TPixelDepth::Palette, true},
        {"GIF", 10, 10, TPixelDepth::FullColour, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputFormatProblem(c.Coder, c.Width, c.Height, c.Depth).empty(), c.Holds)
            << c.Coder << " " << c.Width << " x " << c.Height;
    // The TIFF call gives no depth, yet it still meets the 2 GiB limit at this size, and only PNG
    // is offered.
    EXPECT_EQ(OutputFormatProblem("TIFF", 300000, 7227),
              "a TIFF picture can hold at most 2 GiB of pixels, this one is 300000 x 7227; PNG "
              "can hold it");
    EXPECT_EQ(OutputFormatProblem("BMP", 400000, 10923, TPixelDepth::FullColour),
              "a BMP picture can hold at most 2 GiB of pixels, this one is 400000 x 10923 in "
              "full colour; PNG can hold it");
    EXPECT_EQ(OutputFormatLimit("GIF", 65536, 1),
              "a GIF picture can be at most 65535 pixels wide and high, this one is 65536 x 1");
}

TEST(RequireOutputFormat, RefusesUnknownNamesAndPicturesTooLarge)
{
    EXPECT_NO_THROW(RequireOutputFormat("/x/p.Tiff", 70000, 70000 / 8));
    // These names have an unknown extension, no extension, or a known one followed by another;
    // each refusal lists the accepted extensions.
    for (const char* name : {"/x/p.webp", "/x/p", "/x/p.gif.txt"}) {
        try {
            RequireOutputFormat(name, 1, 1);
            ADD_FAILURE() << name;
        } catch (const EImageError& e) {
            EXPECT_NE(std::string(e.what()).find(".gif, .png, .bmp"), std::string::npos);
        }
    }
    EXPECT_THROW(RequireOutputFormat("/x/p.gif", 70000, 1), EImageError);
}

} // namespace
