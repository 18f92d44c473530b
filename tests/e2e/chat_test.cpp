// End to end: two players on the real stand-in server. One writes a line into the chat; the
// other's window shows it with the sender's name and the grade the server gave him, and the
// other reports him, which the server files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/account/grade_rule.hpp"
#include "common/data/loader.hpp"
#include "e2e/game_start.hpp"
#include "game/core/alert_toast.hpp"
#include "game/meta/Game_rank.hpp"
#include "game/meta/chatting_controler.hpp"
#include "game/meta/game_police.hpp"
#include "server/store.hpp"

namespace {

using game::chatting_controler;
using game::game_police;

std::string text_of(const engine::GameObject* o) { return o && o->text() ? o->text()->text : std::string(); }

TEST(ChatEndToEnd, OnePlayersLineReachesTheOthersWindowWithTheSendersGradeAndIsReported) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    const std::string line = "안녕하세요 & = + 반갑습니다";
    const int grade = rules::rank_grade(&game::data::tables().Entity_exl_grade_mark, 137, 1, 1);
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("말하는이"));
        s.eng.prefs.set_int("step", 137);
        ASSERT_TRUE(s.upload());
        auto& chat = *chatting_controler::Instance();
        chat.message->input_field()->text = line;
        chat.sendMessage();
        EXPECT_EQ(chat.message->input_field()->text, "");
        // The line comes back to the sender's own ticker with the next polls.
        ASSERT_TRUE(s.run_until([&] { return text_of(chat.txt_one_line_contents).find("반갑습니다") != std::string::npos; }));
    }

    const std::string other = w.dir.path + "/game2";
    std::filesystem::create_directories(other);
    e2e::Start s(other, w.base());
    ASSERT_NO_FATAL_FAILURE(s.enter("듣는이"));
    auto& chat = *chatting_controler::Instance();
    chat.show_chatting();
    ASSERT_TRUE(s.run_until([&] { return !text_of(chat.txt_message[0]).empty(); }));
    EXPECT_EQ(text_of(chat.txt_message[0]), line);
    const auto& rank = *game::Game_rank::Instance();
    EXPECT_EQ(text_of(chat.txt_nick[0]), "<color=#FFB500>(☆1위★)</color> <color=#F8FF00>[" + rank.degree_name(grade) +
                                             "]</color> <color=#FFFFFF>말하는이</color>");
    EXPECT_EQ(chat.img_grade[0]->image()->sprite, rank.mark_sprite(grade));
    EXPECT_FALSE(chat.txt_nick[1]->parent()->shown());
    const std::string at = text_of(chat.txt_time[0]).substr(0, 3);
    EXPECT_TRUE(at == "AM " || at == "PM ") << at;

    // The report names the sender from the window's rows.
    auto& police = *game_police::Instance();
    police.openWin();
    police.open_chat_list_Win();
    ASSERT_EQ(police.arr_usr_char_list, std::vector<std::string>{"말하는이"});
    police.select_usr(0);
    police.txt_message->input_field()->text = "인사를 너무 많이 해요 & = 신고";
    police.send_message();
    auto* toast = game::alert_toast::Instance();
    ASSERT_TRUE(s.run_until([&] { return text_of(toast->img_toast1->child(0)) == game_police::kFiled; }));
    std::vector<server::PlayerReport> filed;
    ASSERT_TRUE(w.srv->server().store().read([&](server::Tx& tx) { filed = tx.reports(); }));
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_EQ(filed[0].nickname, "듣는이");
    EXPECT_EQ(filed[0].reported, "말하는이");
    EXPECT_EQ(filed[0].complaint, "인사를 너무 많이 해요 & = 신고");
    EXPECT_TRUE(filed[0].reported_account.has_value());
}

}  // namespace
