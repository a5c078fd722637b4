/*
 * Tests loading pictures: a file with one of seven image extensions and image content becomes a
 * GreyImage plus a table. That table has one column per pixel of a row, named V0000 upward, and
 * one row per picture row, kept in picture order. A file with an image extension but text content
 * falls back to the text reader. Image bytes under a text extension go to the text reader and fail
 * there. Damaged or oversized images throw before the table opens.
 */
#include "data/data_loader.h"
#include "data/image_table.h"
#include "tests/data/table_dump.h"
#include "tests/data/temp_file.h"
#include "tests/data/tiny_images.h"

#include "engine/memory_budget.h"

#include <gtest/gtest.h>

namespace {

// Decimal point, month/day/year dates, '/' as the date separator.
const RegionalFormat kEnglish{'.', doMonthDayYear, '/'};

// The top row starts with the largest value: sorting would move it.
const TGreyPicture kThreeByTwo{3, 2, {200, 1, 2, 10, 20, 255}};

class ImageTable : public testing::Test {
protected:
    // The function-local static is built at the first suite setup and lives until the program
    // ends, so every test in the suite shares one session.
    static void SetUpTestSuite() { static ImagickSession session; }
};

// The extension keeps its dot and is taken from the last dot of the final path part. "x.png.txt"
// gives .TXT, "dir.png/noext" gives nothing, and a bare ".bmp" still counts as an image.
TEST(ImageExtensions, AreTheSevenImageTypesComparedInUpperCase)
{
    const struct {
        const char* Path;
        const char* Extension;
        bool Image;
    } cases[] = {
        {"photo.jpg", ".JPG", true},     {"scan.Tiff", ".TIFF", true},
        {"a.tif", ".TIF", true},         {"b.jpeg", ".JPEG", true},
        {"c.PNG", ".PNG", true},         {"d.gif", ".GIF", true},
        {"e.bmp", ".BMP", true},         {"data.dat", ".DAT", false},
        {"data.txt", ".TXT", false},     {"x.png.txt", ".TXT", false},
        {"dir.png/noext", "", false},    {".bmp", ".BMP", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperExtension(c.Path), c.Extension) << c.Path;
        EXPECT_EQ(IsImageExtension(UpperExtension(c.Path)), c.Image) << c.Path;
    }
}

// Text loads sort their rows by the first column (see the text case below), but the row starting
// with 200 stays on top here.
TEST_F(ImageTable, ImagesBecomeUnsortedTablesOfGreyLevels)
{
    for (const auto& [extension, bytes] : {std::pair{".bmp", BmpBytes(kThreeByTwo)},
                                           std::pair{".PNG", PngBytes(kThreeByTwo)}}) {
        SCOPED_TRACE(extension);
        const TTempFile file(bytes, extension);
        TDataTable table;
        const std::optional<GreyImage> picture = LoadDataFile(file.Path(), kEnglish, table).Picture;
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Width, 3);
        EXPECT_EQ(picture->Height, 2);
        EXPECT_EQ(picture->Pixels, kThreeByTwo.Levels);
        EXPECT_EQ(DumpNames(table), "V0000|V0001|V0002");
        EXPECT_EQ(DumpRows(table), "200 1 2|10 20 255");
        EXPECT_EQ(table.ColumnKind(2), ckNumber);
    }
}

// A width of 301 is not a multiple of 4. Since 301·7 mod 256 = 59, the level pattern also shifts
// from one row to the next, so a misplaced pixel shows.
TEST_F(ImageTable, AWiderPictureKeepsEveryPixelInPlace)
{
    TGreyPicture picture{301, 7, {}};
    for (std::uint32_t i = 0; i < picture.Width * picture.Height; ++i)
        picture.Levels.push_back(static_cast<std::uint8_t>(i * 7 % 256));
    const TTempFile file(BmpBytes(picture), ".bmp");
    TDataTable table;
    ASSERT_TRUE(LoadDataFile(file.Path(), kEnglish, table).Picture);
    ASSERT_EQ(table.ColumnCount(), 301);
    // Column names are padded to four digits: column index 300 is V0300.
    EXPECT_EQ(table.ColumnName(300), "V0300");
    ASSERT_EQ(table.RowCount(), 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 301; ++x)
            ASSERT_EQ(table.CellAsNumber(y + 1, x), picture.Levels[y * 301 + x]) << x << "," << y;
}

TEST_F(ImageTable, FilesThatAreNoImagesAreReadAsText)
{
    // The text rows come back sorted by their first column: 5, 2, 9 become 2, 5, 9.
    const TTempFile text("5\t1\n2\t2\n9\t3\n", ".png");
    TDataTable table;
    EXPECT_FALSE(LoadDataFile(text.Path(), kEnglish, table).Picture);
    EXPECT_EQ(DumpRows(table), "2 2|5 1|9 3");

    const TTempFile svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>\n",
                        ".png");
    EXPECT_FALSE(LoadDataFile(svg.Path(), kEnglish, table).Picture);
    // An SVG under .png yields no picture and an open table with no rows.
    EXPECT_TRUE(table.IsEmpty());

    // An image under a text name stays text: its bytes then stop the load.
    const TTempFile bmpAsText(BmpBytes(kThreeByTwo), ".txt");
    EXPECT_THROW(LoadDataFile(bmpAsText.Path(), kEnglish, table), TulvoError);
    // The failed load leaves the table closed.
    EXPECT_FALSE(table.IsOpen());
}

TEST_F(ImageTable, BrokenOrHugeImagesFailWithAClearError)
{
    const std::string png = PngBytes(kThreeByTwo);
    // Cutting the last 20 bytes keeps the PNG signature, so the error calls the file damaged
    // rather than not an image.
    const TTempFile truncated(png.substr(0, png.size() - 20), ".png");
    TDataTable table;
    try {
        LoadDataFile(truncated.Path(), kEnglish, table);
        ADD_FAILURE() << "a truncated PNG loaded";
    } catch (const EImageError& error) {
        EXPECT_EQ(std::string(error.what()), "damaged PNG file \"" + truncated.Path() +
                                                 "\": it starts as one but does not decode");
    }
    EXPECT_FALSE(table.IsOpen());

    // The header claims 100000 × 100000 pixels with no pixel data. The budget refuses it with
    // EOutOfMemory, and the table stays closed.
    const TTempFile huge(PngBytes({100000, 100000, {}}, false), ".png");
    EXPECT_THROW(LoadDataFile(huge.Path(), kEnglish, table), EOutOfMemory);
    EXPECT_FALSE(table.IsOpen());
}

} // namespace
