// The chat drawn offscreen: the ticker row over the foot of the battle field, the window with a
// full room (starred ranks, a game master's label, a player's angle brackets), the report window
// with its name list, and the sanctions. Every text has its glyphs.
#include <gtest/gtest.h>

#include <string>

#include "common/chat/chat_rule.hpp"
#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/meta/chatting_controler.hpp"
#include "game/meta/game_police.hpp"
#include "game/meta/meta_scene.hpp"
#include "window/window_util.hpp"

namespace {

using engine::Color;
using Fake = engine::FakeHttpTransport;

class ChatWindow : public meta_test::MetaScene {
protected:
    engine::sdl::Offscreen off;

    void SetUp() override {
        wtest::use_dummy_video();
        std::string err;
        ASSERT_TRUE(off.open({}, err)) << err;
        game::art::install_art(eng);
    }
    void check(const std::string& name) {
        SCOPED_TRACE(name);
        wtest::render(eng, off, name);
        wtest::expect_all_glyphs(eng, off);
    }
};

TEST_F(ChatWindow, TheTickerTheWindowAndTheReportWindowsDrawWithEveryGlyph) {
    const std::string s(rules::kChatFieldSeparator);
    const char* nicks[] = {"GM이든", "용사01", "초보", "GM테스터", "랭커"};
    std::string reply;
    for (int i = 30; i >= 1; --i) {
        const std::string nick = nicks[i % 5];
        reply += (reply.empty() ? "" : std::string(rules::kChatRowSeparator)) + std::to_string(i) + s + "1" + s + nick +
                 s + (i == 30 ? "<b>굵게</b> 안녕하세요! 같이 보스 잡으실 분 구합니다 ~ 12:30" : "반갑습니다 " + std::to_string(i)) +
                 s + s + s + std::to_string(i) + s + std::to_string(i % 20) + s + "2024-01-05 " +
                 (i % 2 ? "09" : "21") + ":0" + std::to_string(i % 10) + ":00";
    }
    fake->reply_always("zelk_chatting_refreshChk.php", Fake::body("30"));
    fake->reply_always("zelk_chatting_control2.php", Fake::body(reply));
    prefs.set_int("guide", 13);
    begin();
    auto& chat = *game::chatting_controler::Instance();
    eng.advance(1.0);
    check("chat_ticker");
    EXPECT_NE(chat.txt_one_line_contents->text()->text.find("안녕하세요"), std::string::npos);

    chat.show_chatting();
    // The window's rows come with the next poll, a second of real time on.
    eng.fake_clock()->advance(1.0);
    eng.advance(1.0);
    check("chat_window");
    EXPECT_TRUE(chat.txt_nick[29]->parent()->visible());
    // The window is drawn where it stands: its rows are not the empty background.
    EXPECT_GT(wtest::count_pixels(off, 0, 110, 720, 470, [](Color c) { return c.r + c.g + c.b > 0.3f; }), 50000);
    std::vector<char32_t> missing;
    EXPECT_TRUE(off.fonts().provides_all(chat.message->input_field()->placeholder, &missing));

    auto& police = *game::game_police::Instance();
    police.openWin();
    check("report_window");
    EXPECT_TRUE(off.fonts().provides_all(police.txt_message->input_field()->placeholder, &missing));
    police.open_chat_list_Win();
    check("report_names");
    police.close_chat_list_Win();
    police.closeWin();
    police.open_ban_list_Win();
    check("sanctions");
    police.close_ban_list_Win();

    chat.close_chatting_bt();
    check("chat_off");
}

}  // namespace
