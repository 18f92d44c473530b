#include "engine/base/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(Text, Utf16LengthCountsUnits) {
    struct Case {
        std::string text;
        std::size_t units;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"가나다라마바사아자차", 10},  // ten syllables: the nickname limit
        {"가나다라마바사아자차카", 11},
        {"ㄱ", 1},
        {"é", 1},
        {"\xF0\x9F\x98\x80", 2},  // an emoji takes a surrogate pair
        {"a\xF0\x9F\x98\x80가", 4},
        {"\xFF", 1},          // a stray byte counts as one replacement character
        {"\xE0\x80\x80", 3},  // an overlong form: three bad bytes
        {"\xE3\x84", 2},      // cut off inside a character
    };
    for (const auto& c : cases) EXPECT_EQ(utf16_length(c.text), c.units) << c.text;
}

TEST(Text, Utf8DecodeAndAppendRoundTrip) {
    std::string text = "A가ㄱ\xF0\x9F\x98\x80";
    std::vector<char32_t> cps = utf8_decode(text);
    ASSERT_EQ(cps, (std::vector<char32_t>{U'A', 0xAC00, 0x3131, 0x1F600}));
    std::string back;
    for (char32_t cp : cps) utf8_append(back, cp);
    EXPECT_EQ(back, text);
    // Surrogates encoded in UTF-8 are not characters.
    EXPECT_EQ(utf8_decode("\xED\xA0\x80"), (std::vector<char32_t>{0xFFFD, 0xFFFD, 0xFFFD}));
    std::string bad;
    utf8_append(bad, 0xD800);
    EXPECT_EQ(bad, "\xEF\xBF\xBD");
}

TEST(Text, TrimRemovesWhiteSpaceAtBothEndsOnly) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"  닉네임  ", "닉네임"},
        {"\t\r\n name \v\f", "name"},
        {"a b", "a b"},
        {"   ", ""},
        {"", ""},
        {"\xE3\x80\x80가\xE3\x80\x80", "가"},  // ideographic space U+3000
        {"\xC2\xA0x\xC2\xA0", "x"},            // no-break space
        {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},    // zero-width space is not white space
        {" \xFF ", "\xFF"},                    // a broken byte stays as it is
    };
    for (const auto& c : cases) EXPECT_EQ(trim_white_space(c.in), c.out) << '"' << c.in << '"';
}

TEST(Text, HangulClasses) {
    EXPECT_TRUE(is_hangul_syllable(0xAC00));  // 가
    EXPECT_TRUE(is_hangul_syllable(0xD7A3));  // 힣
    EXPECT_TRUE(is_hangul_syllable(0xD7AF));  // end of the block
    EXPECT_FALSE(is_hangul_syllable(0xABFF));
    EXPECT_FALSE(is_hangul_syllable(0xD7B0));
    EXPECT_FALSE(is_hangul_syllable(0x3131));  // ㄱ is a letter, not a syllable
    EXPECT_FALSE(is_hangul_syllable(U'a'));

    EXPECT_TRUE(is_hangul_jamo(0x3131));  // ㄱ
    EXPECT_TRUE(is_hangul_jamo(0x314F));  // ㅏ
    EXPECT_TRUE(is_hangul_jamo(0x1100));  // conjoining ᄀ
    EXPECT_TRUE(is_hangul_jamo(0xD7B0));
    EXPECT_TRUE(is_hangul_jamo(0xFFA1));  // half-width ㄱ
    EXPECT_FALSE(is_hangul_jamo(0xAC00));
    EXPECT_FALSE(is_hangul_jamo(U'k'));
}
