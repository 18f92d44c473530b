/*
 * Checks how a big integer is shortened for display. Its digits are cut into groups of four from
 * the right, and the top group and the one just below it are written with their units. Negative
 * values and values past the last unit stay plain digits. format() works without an engine, while
 * the component's own table is filled only when it starts.
 */
#include "game/core/numToStr.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/engine.hpp"

using engine::BigInt;
using game::numToStr;

namespace {

BigInt big(const std::string& digits) { return *BigInt::parse(digits); }
std::string pow10(int n) { return "1" + std::string(static_cast<std::size_t>(n), '0'); }

}  // namespace

TEST(NumToStrTest, WorkedExamples) {
    struct Case {
        std::string value;
        std::string text;
    };
    // 100005000 splits into 1, 0000 and 5000: the second group is zero and is left out, and the
    // third is never shown, which gives "1억".
    const Case cases[] = {
        {"0", "0"},
        {"9999", "9999"},
        {"10000", "1만"},
        {"10001", "1만 1"},
        {"10005", "1만 5"},
        {"12345", "1만 2345"},
        {"99990000", "9999만"},
        {"12345678", "1234만 5678"},
        {"100000000", "1억"},
        {"100005000", "1억"},
        {"100010000", "1억 1만"},
        {"123456789012", "1234억 5678만"},
        {"1234567890123456", "1234조 5678억"},
        {pow10(16), "1경"},
        {pow10(68), "1무"},
        {"-123456", "-123456"},
        {"-10000", "-10000"},
        // The first of our own units and the last one.
        {pow10(72), "1대"},
        {"99999" + std::string(424, '9') + "999", std::string("9999포 9999평")},
    };
    for (const auto& c : cases) EXPECT_EQ(numToStr::format(big(c.value)), c.text) << c.value;
}

TEST(NumToStrTest, ValuesBeyondTheLastUnitStayPlainDigits) {
    // 10^432 would need a 109th unit.
    EXPECT_EQ(numToStr::format(big(pow10(432))), pow10(432));
    EXPECT_EQ(numToStr::format(big(pow10(500) + "7")), pow10(500) + "7");
    // 428 is 4 * 107, so this value uses unit 107, the last one.
    EXPECT_EQ(numToStr::format(big(pow10(428))), "1포");
}

TEST(NumToStrTest, UnitTableHas107DistinctOneSyllableUnits) {
    engine::Engine eng;
    auto& c = eng.scenes.root().add_child("numToStr").add_component<numToStr>();
    EXPECT_EQ(numToStr::Instance(), &c);
    EXPECT_TRUE(c.str_unit.empty());
    eng.advance(0.1);  // start fills the table
    ASSERT_EQ(c.str_unit.size(), 108u);
    EXPECT_EQ(c.str_unit[0], "");
    EXPECT_EQ(c.str_unit[1], "만");
    EXPECT_EQ(c.str_unit[17], "무");
    std::set<std::string> seen;
    for (int k = 1; k < 108; ++k) {
        const std::string& u = c.str_unit[static_cast<std::size_t>(k)];
        ASSERT_EQ(u.size(), 3u) << k;  // one Hangul syllable in UTF-8
        // Joins the 4, 6 and 6 payload bits of a three-byte UTF-8 sequence: EB A7 8C gives U+B9CC,
        // "만".
        const unsigned cp = ((u[0] & 0x0F) << 12) | ((u[1] & 0x3F) << 6) | (u[2] & 0x3F);
        EXPECT_GE(cp, 0xAC00u) << k;
        EXPECT_LE(cp, 0xD7A3u) << k;
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 107u);
    // Filling the table again must replace the entries; appending would leave 216.
    c.setUnit();
    EXPECT_EQ(c.str_unit.size(), 108u);
    EXPECT_EQ(c.getNum(big("12345678")), "1234만 5678");
}
