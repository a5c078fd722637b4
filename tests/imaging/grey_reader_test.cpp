/*
 * Checks the grey-image reader and the header ping of the imaging layer. The inputs are fixture
 * pictures in five formats, a colour and an animated picture, contents that are not pictures, and
 * damaged or oversized pictures. ReadGreyImage takes the file's bytes, a name for messages and the
 * bytes a caller needs per pixel. It returns the grey levels row by row with the top row first,
 * and gives no image for a non-picture. It throws EImageError for a damaged picture and
 * EOutOfMemory for a header that claims too many pixels. PingPictureSize reads only the size in
 * the header.
 */
#include "imaging/imagick.h"

#include "tests/fixtures/imaging/grey_pattern.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

namespace {

const std::string kFixtures = std::string(TULVO_FIXTURES) + "/imaging/";

// What a caller of the table reader needs per pixel: one double.
constexpr std::size_t kTableBytesPerPixel = sizeof(double);

// Copies each char into a byte.
std::vector<std::uint8_t> Bytes(const std::string& content)
{
    return std::vector<std::uint8_t>(content.begin(), content.end());
}

std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file; a missing file yields no bytes.
    return Bytes(std::string(std::istreambuf_iterator<char>(file), {}));
}

std::optional<GreyImage> ReadGreyFile(const std::string& path, std::size_t bytesPerPixel)
{
    // The path doubles as the name used in messages.
    return ReadGreyImage(FileBytes(path), path, bytesPerPixel);
}

struct TFormatCase {
    const char* Extension;
    int Tolerance; // 0: lossless, every level exact
};

class GreyFixture : public testing::TestWithParam<std::tuple<TFormatCase, TFixtureSize>> {};

TEST_P(GreyFixture, DecodesToTheGreyLevelsWrittenTopRowFirst)
{
    // Each pair of format and fixture size reads one file; png at 40 by 30, for example, reads
    // grey_40x30.png.
    const auto [format, size] = GetParam();
    const std::string name = "grey_" + std::to_string(size.Width) + "x" +
                             std::to_string(size.Height) + "." + format.Extension;
    const std::optional<GreyImage> grey = ReadGreyFile(kFixtures + name, kTableBytesPerPixel);
    ASSERT_TRUE(grey) << name;
    ASSERT_EQ(grey->Width, size.Width);
    ASSERT_EQ(grey->Height, size.Height);
    // Checked before the loop, so the index y * Width + x stays inside Pixels.
    ASSERT_EQ(grey->Pixels.size(), std::size_t(size.Width) * size.Height);
    for (int y = 0; y < size.Height; ++y)
        for (int x = 0; x < size.Width; ++x)
            EXPECT_NEAR(grey->Pixels[std::size_t(y) * size.Width + x],
                        FixtureGrey(x, y, size.Width, size.Height), format.Tolerance)
                << name << " at " << x << "," << y;
}

std::string GreyFixtureName(const testing::TestParamInfo<GreyFixture::ParamType>& info)
{
    const TFormatCase format = std::get<0>(info.param);
    const TFixtureSize size = std::get<1>(info.param);
    // Names each instance by extension, width and height, for example png_40x30.
    return std::string(format.Extension) + "_" + std::to_string(size.Width) + "x" +
           std::to_string(size.Height);
}

INSTANTIATE_TEST_SUITE_P(AllFormats, GreyFixture,
                         testing::Combine(testing::Values(TFormatCase{"bmp", 0},
                                                          TFormatCase{"png", 0},
                                                          TFormatCase{"gif", 0},
                                                          TFormatCase{"tif", 0},
                                                          TFormatCase{"jpg", 3}),
                                          testing::ValuesIn(kFixtureSizes)),
                         GreyFixtureName);

TEST(ReadGreyImage, WeighsTheColourChannelsLikeLuma)
{
    const std::optional<GreyImage> grey = ReadGreyFile(kFixtures + "colour_3x2.png", 1);
    ASSERT_TRUE(grey);
    // red, green, blue; white, black, mid grey: 0.299 R + 0.587 G + 0.114 B
    const int expected[] = {76, 150, 29, 255, 0, 128};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(grey->Pixels[i], expected[i], 1) << "pixel " << i;
}

TEST(ReadGreyImage, TakesOnlyTheFirstFrameOfAnAnimation)
{
    const std::optional<GreyImage> grey = ReadGreyFile(kFixtures + "two_frames_3x2.gif", 1);
    ASSERT_TRUE(grey);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(grey->Pixels[i], FixtureGrey(i % 3, i / 3, 3, 2)) << "pixel " << i;
}

// Contents that the library could interpret if it were allowed to guess the format.
struct TNotAnImage {
    const char* Name;
    std::string Content;
};

class NotAnImage : public testing::TestWithParam<TNotAnImage> {};

TEST_P(NotAnImage, IsNoImageAndIsNotInterpreted)
{
    TTempDir folder;
    std::string content = GetParam().Content;
    const std::string sideEffect = folder.File("written-by-script.png");
    const std::string marker = "SIDE_EFFECT";
    // The marker becomes a path inside the temporary folder, so any write the content triggers
    // would leave a file there to detect.
    if (const auto at = content.find(marker); at != std::string::npos)
        content.replace(at, marker.size(), sideEffect);

    // The reader must return no image without throwing, since a throw would also fail the test.
    EXPECT_FALSE(ReadGreyImage(Bytes(content), "data.png", kTableBytesPerPixel));
    // The file must not exist, which shows that the content was never acted on.
    EXPECT_FALSE(std::filesystem::exists(sideEffect));
}

INSTANTIATE_TEST_SUITE_P(
    HostileOrBroken, NotAnImage,
    testing::Values(
        TNotAnImage{"Empty", ""},
        TNotAnImage{"Text", "1\t2\t3\n4\t5\t6\n"},
        TNotAnImage{"Svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                           "<rect width=\"10\" height=\"10\"/></svg>"},
        TNotAnImage{"Mvg", "viewbox 0 0 10 10\nfill black\nrectangle 0,0 10,10\n"},
        TNotAnImage{"Msl", "<?xml version=\"1.0\"?><image><read filename=\"xc:black\"/>"
                           "<write filename=\"SIDE_EFFECT\"/></image>"},
        TNotAnImage{"PostScript", "%!PS-Adobe-3.0\nnewpath 0 0 moveto 10 10 lineto stroke\n"},
        TNotAnImage{"UrlReference", "https://example.com/picture.png\n"},
        TNotAnImage{"FileList", "@/etc/passwd\n"},
        TNotAnImage{"BmpSignatureOnly", "BM this is text"}),
    [](const testing::TestParamInfo<TNotAnImage>& info) { return info.param.Name; });

// A picture's signature makes it a picture: one that does not decode is a damaged file of
// that format, not a text.
TEST(ReadGreyImage, DamagedPicturesNameTheirFormat)
{
    const std::vector<std::uint8_t> gif = FileBytes(kFixtures + "grey_40x30.gif");
    // Each damaged picture must throw EImageError whose message names its format and the name "x".
    // The cases are a truncated PNG, the first 40 bytes of a GIF fixture, a bare GIF header and
    // four JPEG signature bytes.
    const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
        {FileBytes(kFixtures + "truncated.png"), "damaged PNG file \"x\""},
        {std::vector<std::uint8_t>(gif.begin(), gif.begin() + 40), "damaged GIF file \"x\""},
        {Bytes("GIF89a"), "damaged GIF file \"x\""},
        {Bytes(std::string("\xFF\xD8\xFF\xE0", 4)), "damaged JPEG file \"x\""},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            ReadGreyImage(bytes, "x", kTableBytesPerPixel);
            ADD_FAILURE() << message;
        } catch (const EImageError& error) {
            // Only containment is checked, so the message may hold more than the quoted part.
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

// The ping reads the size of every format from its header; a text, or a header the library
// cannot read, has none. The huge header's 10^10 pixels are never decoded.
TEST(PingPictureSize, ReadsTheHeaderOfEveryFormat)
{
    for (const char* extension : {"bmp", "png", "gif", "tif", "jpg"}) {
        const std::optional<TPictureSize> size =
            PingPictureSize(FileBytes(kFixtures + "grey_40x30." + extension));
        ASSERT_TRUE(size) << extension;
        EXPECT_EQ(size->Width, 40u) << extension;
        EXPECT_EQ(size->Height, 30u) << extension;
    }
    // Only the header is read: the width 100000 comes back although the picture is never decoded.
    const std::optional<TPictureSize> huge = PingPictureSize(FileBytes(kFixtures + "huge_header.png"));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->Width, 100000u);
    // A text has no header, and a bare GIF header is too short to give a size.
    EXPECT_FALSE(PingPictureSize(Bytes("1\t2\n")));
    EXPECT_FALSE(PingPictureSize(Bytes("GIF89a")));
}

TEST(ReadGreyImage, RefusesAHeaderClaimingTooManyPixelsBeforeDecoding)
{
    // 100000 x 100000 pixels need 80 GB as a table of doubles alone.
    try {
        // The refusal must arrive as an EOutOfMemory whose message mentions the image.
        ReadGreyFile(kFixtures + "huge_header.png", kTableBytesPerPixel);
        FAIL() << "the picture was not refused";
    } catch (const EOutOfMemory& refused) {
        EXPECT_NE(std::string(refused.what()).find("image"), std::string::npos) << refused.what();
    }
}

} // namespace
