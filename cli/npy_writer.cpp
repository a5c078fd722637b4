/*
 * Writes a NumPy version 1.0 array through a replacement file taken from the output set. The
 * constructor writes the header for the full shape at once, and Append and AppendComplex then
 * stream raw little-endian doubles. Finish compares the number of elements written with the
 * product of the shape before completing the file. Appends must arrive in C order, since the
 * header declares fortran_order False.
 */
#include "cli/npy_writer.h"

#include "imaging/output_set.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <span>
#include <stdexcept>

namespace {

// Version 1.0 header: magic, version, header length, then a dict padded with blanks and
// ended by a newline so that the data starts at a multiple of 64 bytes.
std::string NpyHeader(const std::vector<std::size_t>& shape, TNpyType type)
{
    std::string dims;
    for (std::size_t d : shape) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, d).ptr;
        dims.append(dims.empty() ? "" : ", ").append(digits, end);
    }
    // A one-element Python tuple is written "(n,)", so a 1-D shape needs the trailing comma. An
    // empty shape gives "()" and an expected count of 1.
    if (shape.size() == 1)
        dims += ","; // a one-element tuple
    const char* const descr = type == TNpyType::Complex128 ? "<c16" : "<f8";
    std::string dict = std::string("{'descr': '") + descr + "', 'fortran_order': False, 'shape': (" +
                       dims + "), }";
    // Ten bytes come before the dict: six of magic, two of version and two of length, and the +1
    // counts the newline. For example, a 70-character dict gives 81 unpadded bytes, so (64-17)%64
    // = 47 blanks are added, for 128 bytes in all.
    const std::size_t unpadded = 10 + dict.size() + 1;
    dict.append((64 - unpadded % 64) % 64, ' ');
    dict.push_back('\n');
    std::string header = "\x93NUMPY";
    header.push_back('\x01');
    header.push_back('\x00');
    // The dict length is stored little-endian in two bytes, so it has to stay below 65536.
    header.push_back(static_cast<char>(dict.size() & 0xff));
    header.push_back(static_cast<char>(dict.size() >> 8));
    return header + dict;
}

std::span<const std::uint8_t> BytesOf(const void* data, std::size_t size)
{
    return {static_cast<const std::uint8_t*>(data), size};
}

} // namespace

TNpyWriter::TNpyWriter(TOutputSet& outputs, const std::string& path,
                       std::vector<std::size_t> shape, TNpyType type)
    : file_(outputs.Add(path))
{
    static_assert(std::endian::native == std::endian::little, "the .npy data is little-endian");
    for (std::size_t d : shape)
        expected_ *= d;
    const std::string header = NpyHeader(shape, type);
    file_.Sink().Write(BytesOf(header.data(), header.size()));
}

void TNpyWriter::Append(const std::vector<double>& values)
{
    file_.Sink().Write(BytesOf(values.data(), values.size() * sizeof(double)));
    written_ += values.size();
}

void TNpyWriter::AppendComplex(const std::vector<double>& re, const std::vector<double>& im)
{
    if (re.size() != im.size())
        throw std::invalid_argument("AppendComplex: parts of different sizes");
    // Interleaved a block at a time, so no copy of the whole matrix is made.
    constexpr std::size_t kBlock = 1 << 15;
    // The buffer holds at most 2^15 pairs (512 KiB) and is smaller when the input is shorter.
    std::vector<double> pairs(2 * std::min(kBlock, re.size()));
    for (std::size_t first = 0; first < re.size(); first += kBlock) {
        const std::size_t count = std::min(kBlock, re.size() - first);
        for (std::size_t i = 0; i < count; ++i) {
            pairs[2 * i] = re[first + i];
            pairs[2 * i + 1] = im[first + i];
        }
        file_.Sink().Write(BytesOf(pairs.data(), 2 * count * sizeof(double)));
    }
    // written_ counts complex elements, not doubles, so it matches the element count taken from
    // the shape.
    written_ += re.size();
}

void TNpyWriter::Finish()
{
    // A short or excess write throws here instead of completing the file.
    if (written_ != expected_)
        throw std::runtime_error("File \"" + file_.Path() + "\" did not receive every value");
    file_.Finish();
}
