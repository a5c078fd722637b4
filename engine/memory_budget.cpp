/*
 * Checks sizes against a memory budget before large allocations. The budget is three quarters of
 * the memory available now, read from /proc/meminfo or else from sysconf, and it is capped by
 * TULVO_MEMORY_LIMIT as ParseByteCount reads it. CheckedMul and CheckedAdd guard the size
 * arithmetic that comes before RequireMemory compares the result with the budget. Every
 * MemoryBudget call reads the memory figures and the environment again.
 */
#include "engine/memory_budget.h"

#include "engine/errors.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace {

// Thrown by CheckedMul and CheckedAdd when a size overflows size_t; it differs from a size that
// fits but exceeds the budget.
[[noreturn]] void ThrowTooLarge(const char* what)
{
    throw EOutOfMemory(std::string("Not enough memory for ") + what +
                       ": the requested size cannot be represented");
}

std::size_t AvailableBytes()
{
    // MemAvailable counts reclaimable caches, unlike the free page count.
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    unsigned long long kib = 0;
    std::string unit;
    // Each line is read as a key, a number and a unit; the MemAvailable entry is given in KiB and
    // is converted to bytes.
    while (meminfo >> key >> kib >> unit) {
        if (key == "MemAvailable:")
            return static_cast<std::size_t>(kib) * 1024u;
    }
    // Without /proc/meminfo or a MemAvailable entry, the count of free physical pages is used.
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
    // When neither source answers, the available size is unbounded, so only the configured limit
    // caps the budget.
    return std::numeric_limits<std::size_t>::max();
}

constexpr char kLimitVariable[] = "TULVO_MEMORY_LIMIT";

// TULVO_MEMORY_LIMIT caps the budget: on a shared machine, and for tests that must not depend
// on what other programs use at the moment.
std::size_t ConfiguredLimit()
{
    const char* text = std::getenv(kLimitVariable);
    // Unset or empty means no cap; the minimum in MemoryBudget then ignores it.
    if (!text || *text == '\0')
        return std::numeric_limits<std::size_t>::max();
    const std::optional<std::size_t> limit = ParseByteCount(text);
    if (!limit)
        throw EGeneric(MemoryLimitProblem());
    return *limit;
}

} // namespace

std::size_t CheckedMul(std::size_t a, std::size_t b, const char* what)
{
    std::size_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        ThrowTooLarge(what);
    return product;
}

std::size_t CheckedAdd(std::size_t a, std::size_t b, const char* what)
{
    std::size_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        ThrowTooLarge(what);
    return sum;
}

std::optional<std::size_t> ParseByteCount(std::string_view text)
{
    std::size_t count = 0;
    // from_chars into an unsigned type accepts only decimal digits, so a sign or a leading blank
    // fails, and a count too large for size_t reports an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    const std::string_view unit = text.substr(static_cast<std::size_t>(end - text.data()));
    if (unit.empty())
        return count;
    if (unit.size() != 1)
        return std::nullopt;
    const std::string_view units = "kmg";
    const std::size_t power = units.find(static_cast<char>(std::tolower(static_cast<unsigned char>(unit[0]))));
    if (power == std::string_view::npos)
        return std::nullopt;
    std::size_t bytes = count;
    // The unit's position in "kmg" gives the number of factors of 1024. "750M" multiplies 750 by
    // 1024 twice, giving 786432000; an overflow at any step refuses the count.
    for (std::size_t i = 0; i <= power; ++i)
        if (__builtin_mul_overflow(bytes, std::size_t{1024}, &bytes))
            return std::nullopt;
    return bytes;
}

std::string MemoryLimitProblem()
{
    const char* text = std::getenv(kLimitVariable);
    // Uses the same test as ConfiguredLimit, so the programs can report a bad value at their start
    // instead of at the first large request.
    if (!text || *text == '\0' || ParseByteCount(text))
        return {};
    return std::string(kLimitVariable) + " is \"" + text +
           "\": it should be a whole number of bytes, optionally followed by K, M or G "
           "(for example 800000000 or 750M)";
}

// Dividing before multiplying keeps an unbounded size_t maximum from overflowing; 8 GiB available
// gives a 6 GiB budget.
std::size_t MemoryBudget() { return std::min(AvailableBytes() / 4 * 3, ConfiguredLimit()); }

void RequireMemory(std::size_t bytes, const char* what)
{
    // The budget is read again for every request, so it follows what other programs use at that
    // moment.
    const std::size_t budget = MemoryBudget();
    if (bytes <= budget)
        return;
    throw EOutOfMemory(std::string("Not enough memory for ") + what + ": " +
                       FormatByteSize(bytes) + " needed, " + FormatByteSize(budget) +
                       " available");
}

std::string FormatByteSize(std::size_t bytes)
{
    static const char* const units[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    // Stops at EiB, the largest unit; 1536 bytes becomes "1.5 KiB".
    while (value >= 1024.0 && unit < 6) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    // Below 1 KiB the exact count is printed, without a decimal.
    if (unit == 0)
        std::snprintf(text, sizeof text, "%zu B", bytes);
    else
        std::snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}
