/*
 * Drives the nickname window from the typed entry to the server's reply. The fixture logs in a
 * first-run account so that the window opens, and create() enters a name, presses the button and
 * returns the message. The entry is trimmed and checked on the device, and only a name that passes
 * is sent: "true" stores it and closes the window, "false" leaves the window open. The last test
 * checks the word list and the character rule without the title scene.
 */
#include "game/core/make_nickname.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio.hpp"
#include "engine/device.hpp"
#include "engine/base/md5.hpp"
#include "game/core/swear_word_chk.hpp"
#include "common/account/nickname_rule.hpp"
#include "start_scene_fixture.hpp"

using namespace title_test;
using game::make_nickname;

namespace {

// A new account: the login brings no nickname, the terms were accepted before.
struct Nickname : StartScene {
    void SetUp() override {
        eng.prefs.set_int("game_term", 1);
        auto fresh = rules::compose_login_record(rules::first_run_login_values(), 0);
        ASSERT_TRUE(fresh);
        // The replies have to be in place before start(), which runs the login that opens the
        // nickname window.
        http.reply_always(kVersion, Fake::body("315,0,,"));
        http.reply_always(kLogin, Fake::body(*fresh));
        http.reply_always(kRank, Fake::body(rank_reply(1, 1, 1)));
        start();
        ASSERT_TRUE(shown("make_nickname/win_make_nickname"));
        ASSERT_FALSE(nick().hasNickname);
    }

    // The recorder's count runs on through a test, so callers compare the values before and after
    // a press.
    std::size_t refusals() { return eng.audio().recorder().heard("button_art1"); }

    // Types `entry` and presses the create button; the message shown, or "" for none.
    std::string create(const std::string& entry) {
        eng.advance(0.2);  // past the button sounds' shared throttle
        // Dismisses the message of the previous entry, which could otherwise be taken for the new
        // one. The result is ignored because there is nothing to close on the first call.
        press("make_nickname/win_err_nickname/panel/bt_err_nickname");
        find("make_nickname/win_make_nickname/panel/txt_field")->input_field()->text = entry;
        EXPECT_TRUE(press("make_nickname/win_make_nickname/panel/bt_make_nickname"));
        // Leaves time for the server's reply, since a message such as "taken" depends on it.
        eng.advance(0.1);
        return shown("make_nickname/win_err_nickname")
                   ? text("make_nickname/win_err_nickname/panel/txt_err_nickname")
                   : std::string();
    }
};

TEST_F(Nickname, TheEntryIsCheckedOnTheDeviceInTheButtonsOrder) {
    // Ten syllables are 30 bytes in UTF-8. This entry passes and the one with an eleventh syllable
    // is too long, so the limit counts characters, not bytes.
    const std::string ten = "가나다라마바사아자차";
    struct Case {
        std::string entry;
        std::string sent;  // the name that goes to the server, "" for none
        std::string_view message;
        bool refusal_sound;
    } cases[] = {
        {"  용사01  ", "용사01", make_nickname::kTakenText, true},
        {"\xE3\x80\x80용사\t", "용사", make_nickname::kTakenText, true},  // an ideographic space and a tab
        {"xgmx", "", make_nickname::kBannedText, true},
        {"Gm", "Gm", make_nickname::kTakenText, true},  // the word test is case-sensitive
        {"제작자님", "", make_nickname::kBannedText, true},
        {ten, ten, make_nickname::kTakenText, true},
        {ten + "카", "", make_nickname::kTooLongText, true},
        {"\xE3\x84\xB1", "", make_nickname::kBadCharText, false},  // a lone jamo (U+3131)
        {"nick_1", "", make_nickname::kBadCharText, false},
        {"시발\xE3\x84\xB1", "", make_nickname::kBannedText,
         true},  // a banned word wins over a bad character
        {"", "", make_nickname::kEmptyText, true},
        {"   ", "", make_nickname::kEmptyText, true},
    };
    http.reply_always(kNickname, Fake::body("false"));  // taken
    for (const auto& c : cases) {
        std::size_t before_sent = sent(kNickname);
        std::size_t before_sound = refusals();
        std::string msg = create(c.entry);
        EXPECT_EQ(msg, c.message) << c.entry;
        // A bad character is refused without a sound; the other refusals play it exactly once.
        EXPECT_EQ(refusals() - before_sound, c.refusal_sound ? 1u : 0u) << c.entry;
        // inputText holds the trimmed entry even when it is refused: "  용사01  " becomes "용사01",
        // and three blanks become "".
        EXPECT_EQ(nick().inputText, c.sent.empty() ? make_nickname::trim(c.entry) : c.sent) << c.entry;
        if (c.sent.empty()) {
            EXPECT_EQ(sent(kNickname), before_sent) << c.entry;
            continue;
        }
        ASSERT_EQ(sent(kNickname), before_sent + 1) << c.entry;
        const std::string req = http.requests_to(kNickname).back();
        std::string gid = eng.prefs.get_text("gid");
        EXPECT_EQ(query_value(req, "nickname"), c.sent);
        EXPECT_EQ(query_value(req, "gid"), gid);
        // The digest covers the gid directly followed by the trimmed name, so signing the raw
        // entry with its blanks would not match.
        EXPECT_EQ(query_value(req, "Key"), engine::md5_hex(gid + c.sent));
        EXPECT_TRUE(shown("make_nickname/win_make_nickname"));  // left open for another try
        EXPECT_EQ(eng.prefs.get_text("nickname"), "");
    }
}

TEST_F(Nickname, AFreeNameIsStoredAndClosesTheWindow) {
    http.reply_always(kNickname, Fake::body("true"));
    std::size_t clicks = eng.audio().recorder().heard("button_click");
    EXPECT_EQ(create(" 용사01 "), "닉네임이 생성되었습니다.\n>> <color=#FFAA00>용사01</color>");
    EXPECT_EQ(eng.audio().recorder().heard("button_click"), clicks + 1);
    EXPECT_FALSE(shown("make_nickname/win_make_nickname"));
    EXPECT_EQ(eng.prefs.get_text("nickname"), "용사01");
    EXPECT_TRUE(nick().hasNickname);
}

TEST_F(Nickname, OfflineTheNameStaysOnTheDevice) {
    eng.device().set_network_reachable(false);
    // The offline alert is a window of its own, so create(), which reads only the error window,
    // returns "".
    EXPECT_EQ(create("용사01"), "");
    EXPECT_TRUE(shown("make_nickname/win_alert_inet_Message"));
    EXPECT_EQ(text("make_nickname/win_alert_inet_Message/panel/txt_alert_inet_Message"),
              "인터넷 연결을 확인하세요.");
    EXPECT_EQ(sent(kNickname), 0u);
}

TEST(SwearWordChk, TheListIsTheSharedRule) {
    engine::Engine eng;
    auto& chk = game::swear_word_chk::create(eng.scenes.root());
    ASSERT_EQ(chk.stringArray.size(), 49u);
    EXPECT_EQ(chk.stringArray, rules::swear_words());
    // The list's fixed kinds: "GM" and "gm", then the maker and a name, closing the list.
    EXPECT_EQ(chk.stringArray[45], "GM");
    EXPECT_EQ(chk.stringArray[46], "gm");
    EXPECT_EQ(chk.stringArray[47], "제작자");
    // The result is the index of the list entry found inside the text: "gm" at 46. "Gm" equals
    // neither "GM" nor "gm" and gives -1.
    EXPECT_EQ(chk.find_banned("xgmx"), 46);
    EXPECT_EQ(chk.find_banned("Gm"), -1);
    // An empty text passes the character rule, so the refusal of an empty nickname needs its own
    // check.
    EXPECT_TRUE(game::swear_word_chk::checkHangulEnglishNumeric(""));
    EXPECT_TRUE(game::swear_word_chk::checkHangulEnglishNumeric("힣가Az09"));
    EXPECT_FALSE(game::swear_word_chk::checkHangulEnglishNumeric("가 나"));
}

}  // namespace
