#pragma once
// 32-bit counters: sums and products worked in 64 bits and held to the 32-bit range, so an absurd
// count (a corrupt store, a hostile reply) stops at the end of the range instead of wrapping round.
#include <cstdint>
#include <limits>

namespace engine {

constexpr std::int32_t clamp_int32(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

// a + b held to the 32-bit range; b may be any 64-bit amount.
constexpr std::int32_t add_int32(std::int32_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // Past the 64-bit range only when b alone is far past the 32-bit one, on b's side.
    if (__builtin_add_overflow(std::int64_t{a}, b, &sum)) return clamp_int32(b);
    return clamp_int32(sum);
}

// a * b held to the 32-bit range.
constexpr std::int32_t times_int32(std::int32_t a, std::int32_t b) {
    return clamp_int32(std::int64_t{a} * std::int64_t{b});
}

}  // namespace engine
