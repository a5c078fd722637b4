// How TULVO_MEMORY_LIMIT is read: plain bytes or K/M/G, nothing lenient.
#include "engine/errors.h"
#include "engine/memory_budget.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Accepts only decimal digits, with an optional K, M or G suffix in either case that multiplies by
// 1024, 1024^2 or 1024^3. Signs, spaces, exponents, hex, an empty string, longer suffixes and
// anything past 2^64 - 1, whether written out or reached after scaling, give nullopt. For example,
// 17179869184G is 2^34 times 2^30, which is 2^64.
TEST(MemoryLimit, ByteCountsAreReadStrictly)
{
    constexpr std::size_t kKiB = 1024;
    const std::pair<const char*, std::optional<std::size_t>> cases[] = {
        {"800000000", 800000000},
        {"0", 0},
        {"64K", 64 * kKiB},
        {"750m", 750 * kKiB * kKiB},
        {"2G", 2 * kKiB * kKiB * kKiB},
        {"1e9", std::nullopt}, // once 1 byte
        {"0x100", std::nullopt}, // once 0
        {"-1", std::nullopt}, // once no limit
        {" 5000", std::nullopt},
        {"5000 ", std::nullopt},
        {"+5000", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"1KB", std::nullopt},
        {"1T", std::nullopt},
        {"18446744073709551616", std::nullopt}, // 2^64
        {"17179869184G", std::nullopt},         // 2^64 bytes in G
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(ParseByteCount(text), bytes) << '"' << text << '"';
}

TEST(MemoryLimit, AMisspeltLimitIsAnErrorNotNoLimit)
{
    // setenv changes the process environment, so the variable is unset at the end to keep later
    // tests free of a limit.
    setenv("TULVO_MEMORY_LIMIT", "1e9", 1);
    EXPECT_NE(MemoryLimitProblem().find("TULVO_MEMORY_LIMIT is \"1e9\""), std::string::npos);
    EXPECT_THROW(MemoryBudget(), EGeneric);
    setenv("TULVO_MEMORY_LIMIT", "4K", 1);
    EXPECT_EQ(MemoryLimitProblem(), "");
    EXPECT_EQ(MemoryBudget(), 4096u);
    // An empty value counts as unset: there is no problem, and the budget is the default one,
    // which is larger than 4 KiB.
    setenv("TULVO_MEMORY_LIMIT", "", 1); // as unset
    EXPECT_EQ(MemoryLimitProblem(), "");
    EXPECT_GT(MemoryBudget(), 4096u);
    unsetenv("TULVO_MEMORY_LIMIT");
}

} // namespace
