/*
 * Checks that 32-bit sums, products and narrowed 64-bit values stop at the ends of the range
 * instead of wrapping round, even where the exact result would not fit in 64 bits.
 */
#include "engine/base/int32.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();

TEST(Int32, AddIsHeldToTheRange) {
    struct Case {
        std::int32_t a;
        // Wider than the other operand, so a single addend can lie far outside the 32-bit range.
        std::int64_t b;
        std::int32_t sum;
    } cases[] = {
        {5, 3, 8},          {5, -8, -3},          {kMax, 1, kMax},  {kMax - 1, 1, kMax},
        {kMin, -1, kMin},   {kMin, 1, kMin + 1},  {kMax, kMin, -1}, {0, std::int64_t{kMax} + 10, kMax},
        {-5, kMax64, kMax},  // past the 64-bit range on the way
        {5, kMin64, kMin},  {kMin, kMin64, kMin},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::add_int32(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(Int32, ProductsAndWideValuesAreHeldToTheRange) {
    EXPECT_EQ(engine::times_int32(1000, 1000), 1000000);
    // The exact product is 4,900,000,000, well above the maximum of 2,147,483,647.
    EXPECT_EQ(engine::times_int32(70000, 70000), kMax);
    EXPECT_EQ(engine::times_int32(-70000, 70000), kMin);
    // Negating the minimum gives 2,147,483,648, one past the maximum.
    EXPECT_EQ(engine::times_int32(kMin, -1), kMax);
    EXPECT_EQ(engine::clamp_int32(std::int64_t{kMax} + 1), kMax);
    EXPECT_EQ(engine::clamp_int32(std::int64_t{kMin} - 1), kMin);
    EXPECT_EQ(engine::clamp_int32(-7), -7);
}

}  // namespace
