#include "common/account/nickname_rule.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using rules::NicknameVerdict;

TEST(SharedNicknameRule, WordListHasItsFixedShape) {
    const auto& words = rules::swear_words();
    ASSERT_EQ(words.size(), rules::kSwearWordCount);
    EXPECT_EQ(words[45], "GM");
    EXPECT_EQ(words[46], "gm");
    EXPECT_EQ(words[47], "제작자");
    // One word stands twice, and one is written in bare consonants.
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size() - 1);
    int bare = 0;
    for (const auto& w : words) bare += !w.empty() && !rules::checkHangulEnglishNumeric(w);
    EXPECT_EQ(bare, 1);
    for (const auto& w : words) EXPECT_FALSE(w.empty());
}

TEST(SharedNicknameRule, VerdictsInTheCreateButtonsOrder) {
    struct Case {
        const char* name;
        NicknameVerdict want;
    };
    const Case cases[] = {
        {"용사123", NicknameVerdict::ok},
        {"Abc", NicknameVerdict::ok},
        {"xgmx", NicknameVerdict::banned_word},  // a banned word inside a longer name
        {"Gm", NicknameVerdict::ok},             // case-sensitive
        {"GMaster", NicknameVerdict::banned_word},
        {"제작자님", NicknameVerdict::banned_word},
        {"", NicknameVerdict::empty},                   // no banned word is inside the empty text
        {"가나다라마바사아자차", NicknameVerdict::ok},  // 10 syllables
        {"가나다라마바사아자차카", NicknameVerdict::too_long},
        {"abcdefghij", NicknameVerdict::ok},
        {"abcdefghijk", NicknameVerdict::too_long},
        {"ㄱ나다", NicknameVerdict::bad_character},  // U+3131, a bare consonant
        {"a.b", NicknameVerdict::bad_character},
        {"a b", NicknameVerdict::bad_character},
        {"a'b;", NicknameVerdict::bad_character},
        {"gm.x", NicknameVerdict::banned_word},  // the word test comes first
        {"😀", NicknameVerdict::bad_character},
        {"😀😀😀😀😀😀", NicknameVerdict::too_long},             // two UTF-16 units each
        {"\xff\xfe", NicknameVerdict::bad_character},      // not UTF-8
        {"\xed\xa0\x80", NicknameVerdict::bad_character},  // an encoded surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(rules::check_nickname(c.name), c.want) << c.name;
}

TEST(SharedNicknameRule, CharacterRuleBounds) {
    EXPECT_TRUE(rules::checkHangulEnglishNumeric(""));
    EXPECT_TRUE(rules::checkHangulEnglishNumeric("\xea\xb0\x80"));   // U+AC00
    EXPECT_TRUE(rules::checkHangulEnglishNumeric("\xed\x9e\xaf"));   // U+D7AF
    EXPECT_FALSE(rules::checkHangulEnglishNumeric("\xed\x9e\xb0"));  // U+D7B0
    EXPECT_FALSE(rules::checkHangulEnglishNumeric(std::string("a\0b", 3)));
    EXPECT_EQ(rules::find_swear_word("안녕"), -1);
    EXPECT_EQ(rules::find_swear_word("xgmx"), 46);
}

}  // namespace
