// The chat's shared rules: the two word lists and their kinds of match, the room gates, and the
// server's test of a line to store, which lets through exactly what the game's filter sends.
#include "common/chat/chat_rule.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using rules::ChatLineVerdict;

TEST(ChatRule, TheWordListsHoldTheirEntriesAndMatchAsTheyAreMarked) {
    // Tallies the entries whose `whole` flag equals the argument, so each list is checked in two
    // parts: 18 anywhere entries and 8 whole-line ones make 26 drop words, 22 and 2 make 24 warn
    // words. A word added, removed or given the other mark changes a tally.
    auto count = [](const std::vector<rules::ChatWord>& w, bool whole) {
        return std::count_if(w.begin(), w.end(), [whole](const rules::ChatWord& x) { return x.whole == whole; });
    };
    EXPECT_EQ(count(rules::chat_drop_words(), false), 18);
    EXPECT_EQ(count(rules::chat_drop_words(), true), 8);
    EXPECT_EQ(count(rules::chat_warn_words(), false), 22);
    EXPECT_EQ(count(rules::chat_warn_words(), true), 2);
    // A whole-line entry inside a longer line is only typing; an anywhere entry counts inside one.
    EXPECT_TRUE(rules::matches_chat_word(rules::chat_drop_words(), "ㅅㅂ"));
    EXPECT_FALSE(rules::matches_chat_word(rules::chat_drop_words(), "ㅅㅂ 아님"));
    EXPECT_TRUE(rules::matches_chat_word(rules::chat_drop_words(), "아이 씨발 진짜"));
    EXPECT_TRUE(rules::matches_chat_word(rules::chat_warn_words(), "ㅁㅊ"));
    EXPECT_FALSE(rules::matches_chat_word(rules::chat_warn_words(), "ㅁㅊ다"));
    EXPECT_TRUE(rules::matches_chat_word(rules::chat_warn_words(), "넌 또라이야"));
    EXPECT_FALSE(rules::matches_chat_word(rules::chat_warn_words(), "안녕하세요"));
}

TEST(ChatRule, RoomsOpenAtTheirSteps) {
    // Steps 99 and 34 against 100 and 35 pin the gates of rooms 1 and 3 as inclusive. Rooms 0 and
    // 4 stay closed even at step 1900, so a high step doesn't open a room number out of range.
    EXPECT_FALSE(rules::chat_room_open(1, 99));
    EXPECT_TRUE(rules::chat_room_open(1, 100));
    EXPECT_TRUE(rules::chat_room_open(2, 100));
    EXPECT_FALSE(rules::chat_room_open(3, 34));
    EXPECT_TRUE(rules::chat_room_open(3, 35));
    EXPECT_FALSE(rules::chat_room_open(0, 1900));
    EXPECT_FALSE(rules::chat_room_open(4, 1900));
}

TEST(ChatRule, TheServerStoresOnlyWhatTheFilterLetsThrough) {
    // Exactly at the limit, which must pass; the case with one more 'a' must not. Each 'a' is one
    // byte and one character, so these cases don't tell which of the two the limit counts.
    const std::string longest(rules::kChatLineMaxLength, 'a');
    struct Case {
        std::string line;
        ChatLineVerdict want;
    };
    // Quotes, `&`, `=` and `+` pass as plain text, while `<`, `#`, `/` and the bracketed marks are
    // forbidden. One syllable between spaces gets the same verdict as no text at all.
    const Case cases[] = {
        {"안녕하세요 & = + 반가워요", ChatLineVerdict::ok},
        {"'); DROP TABLE accounts;--", ChatLineVerdict::ok},
        {longest, ChatLineVerdict::ok},
        {longest + "a", ChatLineVerdict::too_long},
        {"  가  ", ChatLineVerdict::empty},
        {"", ChatLineVerdict::empty},
        {"줄\n바꿈", ChatLineVerdict::malformed},
        {std::string("\xff\xfe ab"), ChatLineVerdict::malformed},
        {"<color=#FF0000>빨강</color>", ChatLineVerdict::forbidden},
        {"#태그", ChatLineVerdict::forbidden},
        {"a/b", ChatLineVerdict::forbidden},
        {"가[rowdivide]나", ChatLineVerdict::forbidden},
        {"가[BACKSLASH]나", ChatLineVerdict::forbidden},
        {"존나 좋아", ChatLineVerdict::word},
        {"꺼져라", ChatLineVerdict::word},
        {",,,", ChatLineVerdict::filler},
        {"..", ChatLineVerdict::filler},
    };
    // The cases carry no label, so the line itself is printed when its verdict differs.
    for (const Case& c : cases) EXPECT_EQ(rules::check_chat_line(c.line), c.want) << c.line;
}

TEST(ChatRule, AReportTextIsBoundedAndPlain) {
    EXPECT_TRUE(rules::valid_report_text("욕설을 했어요 & = 신고합니다", rules::kReportMaxLength));
    EXPECT_FALSE(rules::valid_report_text("", rules::kReportMaxLength));
    EXPECT_FALSE(rules::valid_report_text("탭\t있음", rules::kReportMaxLength));
    // The bound is the caller's argument and is inclusive: 10 characters pass a limit of 10, 11
    // don't.
    EXPECT_TRUE(rules::valid_report_text(std::string(10, 'n'), 10));
    EXPECT_FALSE(rules::valid_report_text(std::string(11, 'n'), 10));
}

}  // namespace
