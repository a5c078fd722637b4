#pragma once
// Whole files into memory, so the image library only ever sees bytes, never a file name
// (names like "msl:x" or "@list" mean something to it). Files are written through
// imaging/file_replacement.h.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The bytes of the regular file at `path`; nothing when it cannot be opened or read, or
// holds more than `maxBytes`. Throws EOutOfMemory when the file does not fit the memory
// budget.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path,
                                                       std::size_t maxBytes);
