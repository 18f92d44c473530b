// Player reports in "MainScene": the names offered from the chat's last rows, the refusals before
// anything is sent, the request with a complaint that holds "&" and "=", and the replies.
#include <gtest/gtest.h>

#include "game/core/data_manager.hpp"
#include "game/meta/game_police.hpp"
#include "game/ui/kit.hpp"
#include "game/meta/meta_scene.hpp"

namespace {

using game::game_police;
using game::ui::shown;
using Fake = engine::FakeHttpTransport;

constexpr const char* kScript = "zelk_send_police.php";

class Police : public meta_test::MetaScene {
protected:
    game_police& p() { return *game_police::Instance(); }
    // The first child of a row holds the name text and the second is the select button, so
    // changing the row layout breaks this and pick().
    std::string name_of(int row) { return text_of(p().grp_usr_char_list[static_cast<std::size_t>(row)]->child(0)->child(0)); }
    void write(const std::string& text) { p().txt_message->input_field()->text = text; }
    std::string written() { return p().txt_message->input_field()->text; }
    // Feeds a comma-separated chat list and presses the select button of one row. The index refers
    // to the rows after repeated names are dropped. Call it after openWin(), which clears any
    // selection.
    void pick(const std::string& list, int idx) {
        p().str_usr_chat_list = list;
        p().open_chat_list_Win();
        p().grp_usr_char_list[static_cast<std::size_t>(idx)]->child(1)->button()->on_click();
    }
};

TEST_F(Police, TheListOffersEachNameOnceAtItsOldestPlace) {
    begin();
    p().openWin();
    // Fifteen entries with "가" three times and "나" twice leave twelve names, each at the place
    // where it first appears.
    p().str_usr_chat_list = "가,나,가,다,나,라,마,바,사,아,자,차,카,타,가";
    p().open_chat_list_Win();
    EXPECT_TRUE(shown(p().window_char_list));
    EXPECT_EQ(p().arr_usr_char_list,
              (std::vector<std::string>{"가", "나", "다", "라", "마", "바", "사", "아", "자", "차", "카", "타"}));
    EXPECT_EQ(name_of(0), "가");
    EXPECT_EQ(name_of(2), "다");
    // Row 11 is the last of the twelve names. The rows after it must be hidden, since the rows are
    // a fixed set that is reused.
    EXPECT_TRUE(shown(p().grp_usr_char_list[11]));
    for (int i = 12; i < game_police::kRows; ++i) EXPECT_FALSE(shown(p().grp_usr_char_list[static_cast<std::size_t>(i)])) << i;
    // The scroll area follows the number of names: twelve rows give 1080, which is 90 a row, and
    // an empty list gives 0.
    EXPECT_EQ(p().window_chat_contents->rect.size.y, 1080);

    // The select button of a row picks its name and closes the list.
    p().grp_usr_char_list[2]->child(1)->button()->on_click();
    EXPECT_TRUE(p().selected);
    EXPECT_EQ(text_of(p().txt_usrNick), "다");
    EXPECT_FALSE(shown(p().window_char_list));

    // Before the chat window showed a row there is no name to pick.
    p().str_usr_chat_list.clear();
    p().open_chat_list_Win();
    // An empty list text must give no rows at all, not a single row with an empty name.
    EXPECT_TRUE(p().arr_usr_char_list.empty());
    EXPECT_FALSE(shown(p().grp_usr_char_list[0]));
    EXPECT_EQ(p().window_chat_contents->rect.size.y, 0);

    // Opening the window again starts without a name and with an empty complaint.
    write("남은 글");
    p().openWin();
    EXPECT_FALSE(p().selected);
    EXPECT_EQ(text_of(p().txt_usrNick), game_police::kPickFirst);
    EXPECT_EQ(written(), "");
}

TEST_F(Police, NothingIsSentWithoutANameAComplaintOrTheNetwork) {
    begin();
    p().openWin();
    // The complaint is filled in, so the missing name is the only reason for the refusal. The text
    // must survive it.
    write("욕을 했어요");
    p().send_message();
    EXPECT_EQ(msg(), game_police::kPickFirst);
    EXPECT_EQ(heard("button_art1"), 1u);
    EXPECT_EQ(written(), "욕을 했어요");

    pick("상대", 0);
    write("");
    eng.advance(0.2);
    p().send_message();
    EXPECT_EQ(msg(), game_police::kWriteFirst);
    EXPECT_EQ(heard("button_art1"), 2u);

    write("욕을 했어요");
    // Name and complaint are both present now, which leaves the network as the only obstacle.
    eng.device().set_network_reachable(false);
    eng.advance(0.2);
    p().send_message();
    // Lets work that is already due run without moving the clock, so a request that was wrongly
    // started would be seen by the check.
    eng.advance(0);
    EXPECT_TRUE(fake->requests_to(kScript).empty());
    EXPECT_EQ(written(), "욕을 했어요");
}

TEST_F(Police, AReportCarriesItsComplaintWholeAndOnlyOkFilesIt) {
    prefs.set_text("nickname", "신고자");
    begin();
    p().openWin();
    pick("나쁜이,착한이", 0);
    // Unescaped, the "&" would split the text into a second parameter and the "#" would end the
    // query. Comparing the decoded value shows that it arrives in one piece.
    const std::string complaint = "a=1&b=2 욕설 + 도배 #신고";
    write(complaint);
    fake->reply(kScript, Fake::body("no", 0.1));
    p().send_message();
    // Checked before time moves on: the reply takes 0.1 seconds, and the overlay must cover that
    // wait.
    EXPECT_TRUE(shown(eng.scenes.find("Canvas/loading_server/win_loading")));
    eng.advance(0.2);
    ASSERT_EQ(fake->requests_to(kScript).size(), 1u);
    auto q = queries(kScript)[0];
    EXPECT_EQ(q.at("message"), complaint);
    EXPECT_EQ(q.at("usr_nickname"), "나쁜이");
    EXPECT_EQ(q.at("nickname"), "신고자");
    EXPECT_EQ(q.at("login_code"), "c0de");
    EXPECT_EQ(q.at("str_dev"), game::data_manager::Instance()->dei);
    // Refused: silent, the complaint stays, the overlay goes.
    EXPECT_EQ(written(), complaint);
    EXPECT_NE(msg(), game_police::kFiled);
    EXPECT_FALSE(shown(eng.scenes.find("Canvas/loading_server/win_loading")));

    fake->reply(kScript, Fake::body("ok.7.whatever"));
    // Sent without picking again, because the refusal kept both the name and the complaint.
    p().send_message();
    eng.advance(0.2);
    EXPECT_EQ(msg(), game_police::kFiled);
    EXPECT_EQ(written(), "");

    // Only the complaint is written anew. A filed report clears the text but keeps the chosen
    // name, so this one passes the checks and gets its "dup" reply.
    write("또 합니다");
    fake->reply(kScript, Fake::body("dup"));
    p().send_message();
    eng.advance(0.2);
    EXPECT_EQ(eng.scenes.active_name(), "dupScene");
}

}  // namespace
