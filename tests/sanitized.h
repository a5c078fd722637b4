#pragma once
// How much slower this build runs than a plain one: tests that bound a time allow for the
// sanitizers' checks (scripts/sanitize), which make the code two to three times slower.

#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSlowdown = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int kSlowdown = 4;
#else
inline constexpr int kSlowdown = 1;
#endif
#else
inline constexpr int kSlowdown = 1;
#endif
