/*
 * Reads a whole regular file into a byte vector. It returns nothing when the file cannot be
 * opened, has no size, is over the limit, or reads short.
 */
#include "imaging/file_bytes.h"

#include "engine/memory_budget.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path,
                                                       std::size_t maxBytes)
{
    // The fclose deleter closes the file on every return, early ones included.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                              &std::fclose);
    if (!file)
        return std::nullopt;
    // Only regular files have a size: devices and pipes, which could stream without end, and
    // folders are no pictures.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (sizeError || size > maxBytes)
        return std::nullopt;
    // The memory budget is checked before the vector is allocated.
    RequireMemory(static_cast<std::size_t>(size), "the image file");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A short read, such as a file that shrank after its size was taken, also gives nothing.
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return std::nullopt;
    return bytes;
}
