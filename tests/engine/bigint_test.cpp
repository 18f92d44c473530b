/*
 * Checks whole numbers of any size, mainly through their decimal text, so that expected values can
 * lie far beyond the built-in integer types. Texts go in through parse, native integers through
 * the constructor and doubles through from_cell; arithmetic or percent steps follow, and str()
 * gives the text to compare. Tables hold the edge cases, and failed checks print the input that
 * caused them.
 */
#include "engine/base/bigint.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using engine::BigInt;

namespace {

// Turns a literal into a value for the tests below. The check does not end the test, so a refused
// text is reported by name and the test goes on with a default BigInt instead of reading an empty
// result.
BigInt big(const char* s) {
    auto v = BigInt::parse(s);
    EXPECT_TRUE(v) << s;
    return v ? *v : BigInt();
}

}  // namespace

TEST(BigInt, ParseIsStrict) {
    struct Case {
        const char* text;
        const char* printed;  // nullptr: refused
    };
    const Case cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"+17", "17"},
        {"-17", "-17"},
        {"007", "7"},
        {"1234567890123456789012345678901234567890", "1234567890123456789012345678901234567890"},
        {"-99999999999999999999999999999999999999999", "-99999999999999999999999999999999999999999"},
        {"", nullptr},
        {"+", nullptr},
        {"-", nullptr},
        {" 1", nullptr},
        {"1 ", nullptr},
        {"1\n", nullptr},
        {"1.0", nullptr},
        {"1e3", nullptr},
        {"0x10", nullptr},
        {"--1", nullptr},
        {"+-1", nullptr},
        {"1,000", nullptr},
        {"12a", nullptr},
        {"\xd9\xa1", nullptr},  // ARABIC-INDIC DIGIT ONE
        {"１", nullptr},        // full-width digit one
    };
    for (const auto& c : cases) {
        auto v = BigInt::parse(c.text);
        if (c.printed) {
            // ASSERT ends the test here because the next line dereferences v. The refusal branch
            // reads nothing from v, so EXPECT is enough there and the remaining cases still run.
            ASSERT_TRUE(v) << '"' << c.text << '"';
            EXPECT_EQ(v->str(), c.printed);
        } else {
            EXPECT_FALSE(v) << '"' << c.text << '"';
        }
    }
    // An embedded NUL is not the end of the text.
    EXPECT_FALSE(
        BigInt::parse(std::string_view("12\0"
                                       "3",
                                       4)));
}

TEST(BigInt, DivisionAndRemainderTruncateTowardZero) {
    struct Case {
        long long a, b, q, r;
    };
    const Case cases[] = {
        {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1},
        {6, 3, 2, 0}, {-1, 5, 0, -1},  {0, -3, 0, 0},
    };
    // The remainder takes the sign of the dividend: -7 / 2 gives -3, and -3 * 2 + -1 is -7 again,
    // while 7 / -2 also gives -3 but leaves 1.
    for (const auto& c : cases) {
        EXPECT_EQ((BigInt(c.a) / BigInt(c.b)).str(), std::to_string(c.q)) << c.a << " / " << c.b;
        EXPECT_EQ((BigInt(c.a) % BigInt(c.b)).str(), std::to_string(c.r)) << c.a << " % " << c.b;
    }
    // Big operands, checked by the identity a == q * b + r.
    BigInt a = big("-123456789012345678901234567890123456789");
    BigInt b = big("987654321987");
    BigInt q = a / b, r = a % b;
    EXPECT_EQ(q * b + r, a);
    // The dividend is negative, so the remainder must lie strictly between -b and 0. Together with
    // the identity above, that leaves just one possible quotient.
    EXPECT_LT(r, BigInt(0));
    EXPECT_LT(-r, b);
    // A zero divisor from a broken table gives zero instead of a crash.
    EXPECT_EQ((BigInt(5) / BigInt(0)).str(), "0");
    // The remainder is zero as well, so the identity a == q * b + r does not hold for a zero
    // divisor.
    EXPECT_EQ((BigInt(5) % BigInt(0)).str(), "0");
}

TEST(BigInt, ArithmeticAndOrder) {
    // This is 10^20 - 1, so adding 1 carries through all twenty nines and gains a digit.
    BigInt g = big("99999999999999999999");
    EXPECT_EQ((g + 1).str(), "100000000000000000000");
    EXPECT_EQ((BigInt(0) - g).str(), "-99999999999999999999");
    EXPECT_EQ((g * g).str(), "9999999999999999999800000000000000000001");
    EXPECT_EQ((-g).str(), "-99999999999999999999");
    EXPECT_LT(big("-5"), big("3"));
    EXPECT_GT(big("100000000000000000000"), g);
    EXPECT_EQ(big("+42"), BigInt(42));
    EXPECT_TRUE(BigInt(0).is_zero());
    EXPECT_EQ(big("-3").sign(), -1);
}

TEST(BigInt, ConvertsFromEveryIntegerType) {
    // The magnitude of this value is one more than int64 can hold, so negating it before widening
    // would overflow.
    std::int64_t i64 = std::numeric_limits<std::int64_t>::min();
    std::uint64_t u64 = std::numeric_limits<std::uint64_t>::max();
    std::int32_t i32 = -5;
    // Too large for a signed 32-bit int; a conversion through one would print -294967296.
    unsigned u = 4000000000u;
    EXPECT_EQ(BigInt(i64).str(), "-9223372036854775808");
    EXPECT_EQ(BigInt(u64).str(), "18446744073709551615");
    EXPECT_EQ(BigInt(i32).str(), "-5");
    EXPECT_EQ(BigInt(u).str(), "4000000000");
    BigInt sum = BigInt(1) + i64;  // mixes without a cast
    EXPECT_EQ(sum.str(), "-9223372036854775807");
    // Back to int64, clamped at its ends.
    EXPECT_EQ(BigInt(u64).to_int64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(big("-99999999999999999999").to_int64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(big("-12345").to_int64(), -12345);
    // to_int64 clamps without a sign of it, so fits_int64 tells a clamped maximum from a real one.
    EXPECT_FALSE(BigInt(u64).fits_int64());
}

TEST(BigInt, CellRuleRoundsFifteenDigitsHalvesAwayFromZero) {
    struct Case {
        double cell;
        const char* value;
    };
    // Rounding happens twice, first to 15 significant digits and then to a whole number.
    // 12345678901234567 has 17 digits, so the last two are rounded away to give 12345678901234600.
    // 1.4999999 passes the first step unchanged and ends as 1.
    const Case cases[] = {
        {1234.5, "1235"},
        {-1234.5, "-1235"},
        {0.4, "0"},
        {0.5, "1"},
        {-0.5, "-1"},
        {2.5, "3"},  // away from zero, not to even
        {1.4999999, "1"},
        {12345678901234567.0, "12345678901234600"},
        {1e20, "100000000000000000000"},
        {123456789012345.6, "123456789012346"},
        {0.1 + 0.2, "0"},
        {1e-300, "0"},
        {-0.0, "0"},
        {150.0, "150"},
        // 15 significant digits first: 2.4999999999999996 writes as 2.50000000000000, then rounds up.
        {2.4999999999999996, "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(BigInt::from_cell(c.cell).str(), c.value) << c.cell;
    EXPECT_EQ(BigInt::from_cell(std::numeric_limits<double>::quiet_NaN()).str(), "0");
    EXPECT_EQ(BigInt::from_cell(std::numeric_limits<double>::infinity()).str(), "0");
}

TEST(BigInt, PercentStepsTruncateEachStepInOrder) {
    // v + v * p / 100 with the product exact and each division truncating by itself.
    struct Case {
        const char* start;
        std::vector<int> steps;
        const char* result;
    };
    // The forty-digit case multiplies by 6 and then by 26. Whole hundreds of percent leave no
    // fraction, so the result is exactly 156 times the start.
    const Case cases[] = {
        {"1000", {15}, "1150"},
        {"10", {15, 15}, "12"},  // 10 -> 11 -> 12: each step drops its fraction
        {"10", {30}, "13"},      // one step of the sum keeps more
        {"199", {1}, "200"},     // 1.99 truncates to 1
        {"100", {-33}, "67"},
        {"-7", {50}, "-10"},  // -3.5 truncates toward zero to -3
        {"0", {25000}, "0"},
        {"7", {0}, "7"},
        {"1", {25000}, "251"},
        {"1234567890123456789012345678901234567890",
         {500, 2500},
         "192592590859259259085925925908592592590840"},
    };
    for (const auto& c : cases) {
        BigInt v = big(c.start);
        for (int p : c.steps) v = v.percent_step(p);
        EXPECT_EQ(v.str(), c.result) << c.start;
    }
    // The order of two steps changes the result.
    EXPECT_EQ(BigInt(33).percent_step(50).percent_step(10).str(), "53");  // 33 -> 49 -> 53
    EXPECT_EQ(BigInt(33).percent_step(10).percent_step(50).str(), "54");  // 33 -> 36 -> 54
}
