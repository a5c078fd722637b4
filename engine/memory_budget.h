#pragma once
// Large allocations (coefficient matrices, pictures, planes, tables) are checked against a
// budget first, so an impossible request ends with a message instead of a crash.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// a * b, or EOutOfMemory naming `what` when the product does not fit in size_t.
std::size_t CheckedMul(std::size_t a, std::size_t b, const char* what);

// a + b, likewise.
std::size_t CheckedAdd(std::size_t a, std::size_t b, const char* what);

// The bytes a single request may take: three quarters of the memory available now, or the
// byte count in the environment variable TULVO_MEMORY_LIMIT when that is smaller. Throws
// EGeneric (MemoryLimitProblem's words) when the variable holds no byte count.
std::size_t MemoryBudget();

// A byte count as TULVO_MEMORY_LIMIT gives it: decimal digits, optionally followed by K, M or
// G (any case; 1024, 1024^2, 1024^3 bytes). Nothing for anything else: signs, blanks,
// exponents, hexadecimal, other units, or a count that does not fit in size_t.
std::optional<std::size_t> ParseByteCount(std::string_view text);

// Empty when TULVO_MEMORY_LIMIT is unset, empty or a byte count; otherwise a sentence saying
// what it holds and what it should. The programs check it at their start.
std::string MemoryLimitProblem();

// Throws EOutOfMemory when `bytes` exceeds MemoryBudget(); the message names `what` and gives
// the needed and available sizes.
void RequireMemory(std::size_t bytes, const char* what);

// "1.5 GiB", "12 KiB", "800 B": sizes as people read them in messages.
std::string FormatByteSize(std::size_t bytes);
