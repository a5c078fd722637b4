// Every bad file ends in one clear error (message and kind) and leaves the table closed, the
// earlier data gone with it; none crashes or leaves part of a table behind.

#include "data/data_loader.h"
#include "tests/data/temp_file.h"
#include "tests/memory_limit.h"

#include "engine/errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A comma as the decimal separator and day-month-year dates; the cases below use it for dates such
// as 28.02.2005 and for numbers such as 1,5.
const RegionalFormat kRussian{',', doDayMonthYear, '.'};
const RegionalFormat kEnglish{'.', doMonthDayYear, '/'};

// A table holding data from an earlier load, which a failing load must not leave behind.
TDataTable LoadedTable()
{
    // A header line and one data row, so that a later failing load has earlier columns and rows
    // that it must clear.
    const TTempFile file("A\tB\n1\t2\n");
    TDataTable table;
    LoadDataFile(file.Path(), kEnglish, table);
    return table;
}

struct TFailure {
    std::string Message;
    std::string Kind;
};

TFailure LoadFailure(const std::string& path, const RegionalFormat& format = kEnglish)
{
    // Because the table starts loaded rather than empty, the checks below show that the failing
    // load threw the earlier data away, not merely that it added nothing.
    TDataTable table = LoadedTable();
    try {
        LoadDataFile(path, format, table);
    } catch (const TulvoError& error) {
        // Checked inside the handler, after the throw: the table is closed, with no rows and no
        // columns.
        EXPECT_FALSE(table.IsOpen());
        EXPECT_EQ(table.RowCount(), 0);
        EXPECT_EQ(table.ColumnCount(), 0);
        // The kind is the error's class as text, such as "EFileError" or "ETableError", and the
        // cases compare it with these names.
        return {error.what(), error.kind()};
    }
    // No exception was thrown; the empty result also makes the callers' message and kind checks
    // fail.
    ADD_FAILURE() << "the load succeeded";
    return {};
}

TFailure TextFailure(std::string_view bytes, const RegionalFormat& format = kEnglish)
{
    // The bytes are written as they are, NULs included, so each case controls the exact length
    // through its string_view.
    const TTempFile file(bytes);
    return LoadFailure(file.Path(), format);
}

struct TBadCase {
    const char* What;
    std::string_view Bytes;
    const RegionalFormat* Format;
    const char* Message;
    const char* Kind;
};

// The kind reported for errors found at a line of the file; the three macros below are glued by
// literal concatenation onto the line prefix of a message.
const char* const kLineError = "Exception";
#define NUL_BYTE " (a NUL byte: this is no UTF-8 text, but UTF-16 or binary data)"
#define AFTER_END_MARK " (text after the end-of-file mark (Ctrl-Z): a damaged or binary file)"
#define UTF16_MARK " (UTF-16 text; the file must be UTF-8 or plain 8-bit text)"
const char* const kTableError = "ETableError";

const TBadCase kBadCases[] = {
    // Each line error says where (column), what (the text, escaped) and why.
    {"overflowing number", "A\tB\n1\t1e999\n", &kEnglish,
     "Ошибка в строке :2 (column \"B\": \"1e999\" lies beyond the range of numbers)", kLineError},
    {"inf", "A\tB\n1\t2\n2\tinf\n", &kEnglish,
     "Ошибка в строке :3 (column \"B\": \"inf\" is not a number with the decimal separator '.')",
     kLineError},
    {"a missing-value word in another case", "A\tB\n1\tNAN\n", &kEnglish,
     "Ошибка в строке :2 (column \"B\": \"NAN\" is not a number with the decimal separator '.')",
     kLineError},
    {"-inf in a headerless file", "1\t2\n2\t-inf\n", &kEnglish,
     "Ошибка в строке :2 (column \"V0001\": \"-inf\" is not a number with the decimal "
     "separator '.')",
     kLineError},
    {"date that is no day", "DATE\tA\n28.02.2005\t1\n31.02.2005\t2\n", &kRussian,
     "Ошибка в строке :3 (column \"DATE\": \"31.02.2005\" names no calendar day)", kLineError},
    {"date of another form", "DATE\tA\n28.02.2005\t1\n2005-03-01\t2\n", &kRussian,
     "Ошибка в строке :3 (column \"DATE\": \"2005-03-01\" is not a date of the form dd.mm.yyyy)",
     kLineError},
    {"date in a number column", "T\tA\n1\t1\n2005-03-01\t2\n", &kRussian,
     "Ошибка в строке :3 (column \"T\": \"2005-03-01\" is a date in a number column (a date "
     "column's name holds DATE))",
     kLineError},
    {"mixed separators", "A\tB\n1\t1,5\n2\t2.5\n", &kRussian,
     "Ошибка в строке :3 (column \"B\": \"2.5\" is not a number with the decimal separator ',' "
     "(it is one with '.'))",
     kLineError},
    {"thousands separator", "A\tB\n1\t1,000.5\n", &kEnglish,
     "Ошибка в строке :2 (column \"B\": \"1,000.5\" is not a number with the decimal separator "
     "'.')",
     kLineError},
    {"space-separated line", "A B C\n1 2 3\n", &kEnglish,
     "Ошибка в строке :2 (column \"A B C\": \"1 2 3\" holds numbers separated by spaces, not by "
     "TABs)",
     kLineError},
    {"header taken as data", "12\tA\tB\n1\t2\t3\n", &kEnglish,
     "Ошибка в строке :1 (column \"V0001\": \"A\" is not a number with the decimal separator "
     "'.')",
     kLineError},
    {"too many fields", "A\tB\n1\t2\n1\t2\t3\n", &kEnglish,
     "Ошибка в строке :3 (more fields than the 2 columns: field 3 holds \"3\")", kLineError},
    {"trailing tab", "A\tB\n1\t2\t\n", &kEnglish,
     "Ошибка в строке :2 (more fields than the 2 columns: field 3 is empty)", kLineError},
    {"long text cut, quotes and controls escaped",
     "A\tB\n1\t\"\x01\\" "Абвгдеёжзийклмнопрстуфхцчшщъыьэюя0123456789\n", &kEnglish,
     "Ошибка в строке :2 (column \"B\": \"\\\"\\x01\\\\Абвгдеёжзийклмнопрстуфхцчшщъыьэюя0123\"... "
     "is not a number with the decimal separator '.')",
     kLineError},
    {"NUL inside a field", std::string_view("A\tB\n1\t2\0" "3\n", 9), &kEnglish,
     "Ошибка в строке :2" NUL_BYTE, kLineError},
    {"NUL as a blank", std::string_view("A\tB\n1\t2\n2\t\0" "3\n", 12), &kEnglish,
     "Ошибка в строке :3" NUL_BYTE, kLineError},
    {"NUL in a name", std::string_view("A\0\tB\n", 5), &kEnglish, "Ошибка в строке :1" NUL_BYTE,
     kLineError},
    {"UTF-16 text", std::string_view("A\0\t\0B\0\r\0\n\0", 10), &kEnglish,
     "Ошибка в строке :1" NUL_BYTE, kLineError},
    {"UTF-16 numbers without a mark", std::string_view("1\0\t\0" "2\0\n\0", 8), &kEnglish,
     "Ошибка в строке :1" NUL_BYTE, kLineError},
    {"UTF-16LE with its mark", "\xFF\xFE" "A\0", &kEnglish, "Ошибка в строке :1" UTF16_MARK,
     kLineError},
    {"UTF-16BE with its mark", "\xFE\xFF\0A", &kEnglish, "Ошибка в строке :1" UTF16_MARK,
     kLineError},
    {"name that is no UTF-8", "T\xE4glich\tA\n1\t2\n", &kEnglish,
     "Ошибка в строке :1 (a column name that is no UTF-8 text)", kLineError},
    {"lone CR inside a field", "A\tB\n1\t2\r3\n", &kEnglish,
     "Ошибка в строке :2 (column \"B\": \"2\\x0D3\" is not a number with the decimal separator "
     "'.')",
     kLineError},
    {"lone CRs as line ends", "A\tB\r1\t2\r3\t4\r", &kEnglish,
     "Ошибка в строке :1 (column 2: a name that holds a control character)", kLineError},
    {"text after a Ctrl-Z in mid-line", "A\tB\n1\t2\x1A" "3\t4\n", &kEnglish,
     "Ошибка в строке :2" AFTER_END_MARK, kLineError},
    {"text after a Ctrl-Z at a line start", "A\tB\n1\t2\n\x1A" "junk", &kEnglish,
     "Ошибка в строке :3" AFTER_END_MARK, kLineError},
    {"bad field before a Ctrl-Z", "A\tB\n1\tx\n\x1A" "junk", &kEnglish,
     "Ошибка в строке :2 (column \"B\": \"x\" is not a number with the decimal separator '.')",
     kLineError},
    {"names differing in case", "Time\tRiver\tRIVER\n", &kEnglish,
     "A component named RIVER already exists", kTableError},
    {"Cyrillic names differing in case", "Время\tРека\tрека\n", &kEnglish,
     "A component named река already exists", kTableError},
    {"empty header field", "A\t\tB\n1\t2\t3\n", &kEnglish, "Field name missing", kTableError},
    {"empty file", "", &kEnglish, "Field name missing", kTableError},
    {"blank first line", "\n1\t2\n", &kEnglish, "Field name missing", kTableError},
    {"sort key with a trailing blank", "Time \tA\n1\t2\n", &kEnglish, "Field 'Time' not found",
     kTableError},
    {"sort key with a semicolon", "T;X\tA\n1\t2\n", &kEnglish, "Field 'T;X' not found",
     kTableError},
};

// A single table covers every case; SCOPED_TRACE names the failing one, and each case brings its
// own regional format.
TEST(BadInput, EndsInOneClearErrorAndAClosedTable)
{
    for (const TBadCase& c : kBadCases) {
        SCOPED_TRACE(c.What);
        // TextFailure writes the bytes to a temporary file, and LoadFailure checks that the table
        // was closed.
        const TFailure failure = TextFailure(c.Bytes, *c.Format);
        EXPECT_EQ(failure.Message, c.Message);
        EXPECT_EQ(failure.Kind, c.Kind);
    }
}

TEST(BadInput, UnreadableFilesAreFileErrors)
{
    // A name in the temporary folder that this test never creates, so opening it fails with the
    // system's "No such file or directory" text.
    const std::string missing =
        (std::filesystem::temp_directory_path() / "tulvo_no_such_file.txt").string();
    TFailure failure = LoadFailure(missing);
    EXPECT_EQ(failure.Message, "Cannot open file \"" + missing + "\": No such file or directory");
    EXPECT_EQ(failure.Kind, "EFileError");

    // The temporary folder itself exists but is no regular file.
    const std::string folder = std::filesystem::temp_directory_path().string();
    failure = LoadFailure(folder);
    EXPECT_EQ(failure.Message, "Cannot read file \"" + folder + "\": it is a folder, not a regular file");
    EXPECT_EQ(failure.Kind, "EFileError");

    // The library resolves such names on its own; here they are only names of no file.
    failure = LoadFailure("png:" TULVO_FIXTURES "/imaging/grey_3x2.png");
    EXPECT_EQ(failure.Kind, "EFileError");
}

// A FIFO would block the open until a writer came, and a device could stream without end:
// both are refused at once, by what they are.
TEST(BadInput, FifosAndDevicesAreRefusedAtOnce)
{
    // The process id in the name keeps runs that share the temporary folder from meeting at the
    // same FIFO.
    const std::string fifo =
        (std::filesystem::temp_directory_path() / ("tulvo_fifo_" + std::to_string(getpid()))).string();
    // mkfifo only makes the FIFO; if the load opened it for reading, it would wait for a writer
    // that never comes.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const TFailure fromFifo = LoadFailure(fifo);
    // Removed before the checks, so the FIFO is gone whatever they find.
    std::filesystem::remove(fifo);
    EXPECT_EQ(fromFifo.Message, "Cannot read file \"" + fifo + "\": it is a FIFO, not a regular file");
    // /dev/zero never reaches an end, so reading it to the end would not finish.
    EXPECT_EQ(LoadFailure("/dev/zero").Message,
              "Cannot read file \"/dev/zero\": it is a device, not a regular file");
}

TEST(BadInput, FilesOverTheMemoryBudgetAreRefusedBeforeReading)
{
    // 1 << 20 bytes (1.0 MiB) against a budget of 64 << 10 bytes (64.0 KiB): the message gives
    // both, and the refusal comes from the size alone.
    const TTempFile large(std::string(1 << 20, '1'));
    const TMemoryLimit limit(64 << 10);
    const TFailure failure = LoadFailure(large.Path());
    EXPECT_EQ(failure.Message, "Not enough memory for the data file: 1.0 MiB needed, 64.0 KiB available");
    EXPECT_EQ(failure.Kind, "EOutOfMemory");
}

TEST(BadInput, BinaryFilesFail)
{
    // A fixed seed gives the same 65536 bytes on every run, so a failure can be repeated.
    std::mt19937 random(20261210);
    std::string bytes(1 << 16, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    // rfind at position 0 returns 0 only when the message begins with the line-1 prefix: the
    // random bytes are refused at the first line.
    EXPECT_EQ(TextFailure(bytes).Message.rfind("Ошибка в строке :1 (", 0), 0u);

    // On Linux, /proc/self/exe leads to this test program itself, a real binary; only the presence
    // of some kind is checked, since its first bytes decide which error comes.
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_FALSE(LoadFailure(executable).Kind.empty());
}

TEST(BadInput, LinesLongerThan10MBLoadOrFailCleanly)
{
    // 11 << 20 = 11534336, just over the 10 MB of the test's name.
    const std::size_t kLong = 11u << 20;
    // One number of 11 MiB of leading zeros.
    const TTempFile longNumber("A\tB\n2\t" + std::string(kLong, '0') + "1\n");
    TDataTable table;
    LoadDataFile(longNumber.Path(), kEnglish, table);
    // The 11 MiB of zeros before the 1 leave its value at 1.
    EXPECT_EQ(table.CellAsNumber(1, 1), 1);

    // A header name of 11 MiB.
    const TTempFile longName(std::string(kLong, 'x') + "\n");
    // The same table takes a second load; a file holding only a header line loads with one column.
    LoadDataFile(longName.Path(), kEnglish, table);
    // The name is kept whole, all 11 MiB of it.
    EXPECT_EQ(table.ColumnName(0).size(), kLong);

    // Millions of fields for two columns.
    std::string manyFields = "A\tB\n1";
    // About 5.8 million extra fields; the message names field 3, the first one over the two
    // columns, not the last.
    for (std::size_t i = 0; i < kLong / 2; ++i)
        manyFields += "\t2";
    EXPECT_EQ(TextFailure(manyFields).Message,
              "Ошибка в строке :2 (more fields than the 2 columns: field 3 holds \"2\")");
}

TEST(BadInput, HundredThousandColumnsLoad)
{
    // Header C0 to C99999 over a row of c % 7; the last cell is 99999 % 7 = 4.
    constexpr int kColumns = 100000;
    std::string header, row;
    for (int c = 0; c < kColumns; ++c) {
        header += (c ? "\tC" : "C") + std::to_string(c);
        row += (c ? "\t" : "") + std::to_string(c % 7);
    }
    const TTempFile named(header + "\n" + row + "\n");
    TDataTable table;
    LoadDataFile(named.Path(), kEnglish, table);
    ASSERT_EQ(table.ColumnCount(), kColumns);
    EXPECT_EQ(table.ColumnName(kColumns - 1), "C99999");
    EXPECT_EQ(table.CellAsNumber(1, kColumns - 1), 99999 % 7);

    // With no header the first row is data and sets 100000 columns, so the extra "\t1" on the
    // second line is field 100001.
    const TTempFile headerless(row + "\n" + row + "\t1\n");
    EXPECT_EQ(LoadFailure(headerless.Path()).Message,
              "Ошибка в строке :2 (more fields than the 100000 columns: field 100001 holds "
              "\"1\")");
    // "c5" differs from C5 only in case, which is enough to repeat it; the message names the
    // column as this later field spells it.
    const TTempFile repeated(header + "\tc5\n");
    EXPECT_EQ(LoadFailure(repeated.Path()).Message, "A component named c5 already exists");
}

} // namespace
