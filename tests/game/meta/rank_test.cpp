// The stage ranking in "MainScene" against scripted replies: the rows drawn, the own rank and
// grade stored, the forced upload, the cool-down, and replies that are refused whole.
#include <gtest/gtest.h>

#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "game/core/data_manager.hpp"
#include "game/meta/Game_rank.hpp"
#include "game/ui/kit.hpp"
#include "game/meta/meta_scene.hpp"

namespace {

using game::Game_rank;
using game::ui::shown;
using Fake = engine::FakeHttpTransport;

constexpr const char* kScript = "zelk_rank2.php";
constexpr const char* kUpload = "zelk_item_update_ver_s5.php";

// Builds one ranked row of five fields: rank, nickname, step, a kill count fixed at 7, and the
// figure, whose four numbers are themselves joined by plain commas. The refused cases below break
// this shape on purpose, so a change here must keep them broken.
std::string line(int rank, const std::string& nick, int step, const std::string& figure = "0,1,2,3") {
    const std::string c = "[comma**]";
    return std::to_string(rank) + c + nick + c + std::to_string(step) + c + "7" + c + figure;
}
// The player's own line comes first and carries a sixth field, the player count; the ranked rows
// follow, each behind its own separator. The own step is fixed at 137, so the own texts expected
// below don't depend on the rows passed in.
std::string reply(int own_rank, int total, std::initializer_list<std::string> rows) {
    std::string r = line(own_rank, "나", 137) + "[comma**]" + std::to_string(total);
    for (const std::string& row : rows) r += "[line**]" + row;
    return r;
}

class Rank : public meta_test::MetaScene {
protected:
    Game_rank& r() { return *Game_rank::Instance(); }
    // Child 13 of a row holds the grade name, 14 the rank with the nickname, and 15 the stage.
    std::string row_text(int i, std::size_t child) { return text_of(r().usrinfo[static_cast<std::size_t>(i)]->child(child)); }
    // The 0.2 seconds keep presses apart, as the button sounds share a throttle. Advancing by 0
    // afterwards delivers a reply scripted without delay, so a test can check the result right
    // after the call.
    void press() {
        eng.advance(0.2);
        r().openWindow();
        eng.advance(0);
    }
};

TEST_F(Rank, ALoadDrawsTheRowsItHoldsStoresTheOwnGradeAndUploads) {
    prefs.set_int("rank", 0);
    prefs.set_int("mark", 0);
    begin();
    // The out-of-range figure number 40 sits in the third ranked row, not in the own line, which
    // keeps the default figure. The rest of the reply is well formed, so the load must succeed in
    // spite of it.
    fake->reply(kScript, Fake::body(reply(3, 3, {line(1, "일등", 1900), line(2, "이등", 150), line(3, "나", 137, "40,1,2,3")})));
    press();
    ASSERT_EQ(fake->requests_to(kScript).size(), 1u);
    EXPECT_TRUE(shown(r().window_rank));
    EXPECT_EQ(text_of(r().my_txt_rank_nick), "[3위] 나");
    EXPECT_EQ(text_of(r().my_txt_stage), "스테이지 3-37");
    EXPECT_EQ(text_of(r().my_txt_kills), "해당 스테이지 킬수 : 7마리");
    EXPECT_EQ(r().TotalUnerCount, 3);
    // The arguments are step, rank and player count. The expected grade comes from the same
    // function the screen uses, so this test checks where the grade is stored and shown; fixed
    // grades are checked in the last test.
    const int grade = r().getGrade(137, 3, 3);
    EXPECT_EQ(prefs.get_int("rank"), 3);
    EXPECT_EQ(prefs.get_int("mark"), grade);
    EXPECT_EQ(game::data_manager::Instance()->mark, grade);
    EXPECT_EQ(text_of(r().my_txt_degree), r().str_degree[static_cast<std::size_t>(grade)]);
    // Three rows drawn, the other 97 hidden; every grade with the player count of the own line.
    EXPECT_EQ(row_text(0, 14), "[1위] 일등");
    EXPECT_EQ(row_text(1, 15), "스테이지 3-50");
    EXPECT_EQ(row_text(0, 13), r().str_degree[static_cast<std::size_t>(r().getGrade(1900, 1, 3))]);
    EXPECT_TRUE(shown(r().usrinfo[2]));
    EXPECT_FALSE(shown(r().usrinfo[3]));
    // A helmet index without a placement is not looked up: the helmet is left out.
    EXPECT_FALSE(shown(r().usrinfo[2]->child(7)->child(0)));
    EXPECT_TRUE(shown(r().usrinfo[1]->child(7)->child(0)));
    EXPECT_EQ(fake->requests_to(kUpload).size(), 1u);
    EXPECT_FALSE(r().isLoadRank);
}

TEST_F(Rank, TheCoolDownCountsDownAndOpensThreeHundredAndOneSecondsAfterTheLoad) {
    begin();
    fake->reply_always(kScript, Fake::body(reply(1, 1, {line(1, "나", 137)})));
    press();
    // Taken after the load. The next press waits 0.2 seconds first and reads 300; the one from
    // 300.5 lands at 300.7 and reads 0 but is still refused; the one from 301.5 lands at 301.7 and
    // loads.
    const double loaded = eng.now();
    press();
    EXPECT_EQ(msg(), "300초 후에 랭킹이 갱신됩니다.");
    at(loaded + 300.5);
    press();
    EXPECT_EQ(msg(), "0초 후에 랭킹이 갱신됩니다.");
    EXPECT_EQ(fake->requests_to(kScript).size(), 1u);
    at(loaded + 301.5);
    press();
    EXPECT_EQ(fake->requests_to(kScript).size(), 2u);
}

TEST_F(Rank, RepliesOutsideTheGrammarChangeNothing) {
    prefs.set_int("rank", 9);
    prefs.set_int("mark", 4);
    begin();
    // One good load first, so that there is an old list on screen for the refused replies to leave
    // alone.
    fake->reply(kScript, Fake::body(reply(1, 2, {line(1, "일등", 500)})));
    press();
    at(eng.now() + 302);  // the cool-down is over
    // Several cases put a fault behind valid data, such as the bad step in the third row after a
    // good second one, to show that nothing is applied before the whole reply has been read.
    const struct {
        const char* why;
        std::string text;
    } refused[] = {
        {"the server failed", "DB 선택 실패"},
        {"no answer", ""},
        {"a ranked row without its figure", reply(1, 2, {"2[comma**]둘[comma**]400[comma**]3"})},
        {"a step that is no number", reply(1, 2, {line(2, "둘", 400), "3[comma**]셋[comma**]x[comma**]1[comma**]0,0,0,0"})},
        {"rank 0", reply(0, 2, {})},
        {"no player count", line(1, "나", 137)},
        {"a figure of three", reply(1, 2, {line(2, "둘", 400, "1,2,3")})},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        prefs.set_int("rank", 9);
        clear_banners();
        // An empty text stands for a failed transfer here, not for an empty body.
        fake->reply(kScript, c.text.empty() ? Fake::failure() : Fake::body(c.text));
        press();
        EXPECT_EQ(msg(), "통신에 실패하였습니다.");
        EXPECT_EQ(prefs.get_int("rank"), 9);
        EXPECT_EQ(row_text(0, 14), "[1위] 일등");  // the old list stays
        EXPECT_TRUE(r().isLoadRank);             // the next press tries again
        EXPECT_FALSE(shown_at("loading_server/win_loading"));
    }
    // An own line alone is a list of no ranked players.
    fake->reply(kScript, Fake::body(reply(1, 0, {})));
    press();
    EXPECT_EQ(prefs.get_int("rank"), 1);
    EXPECT_FALSE(shown(r().usrinfo[0]));
}

// A stage holds 50 steps and the last one still belongs to it: 100 is 2-50, 101 is 3-1.
TEST_F(Rank, StageTextsGradesAndTheGradeInfo) {
    EXPECT_EQ(Game_rank::stage_text(100), "스테이지 2-50");
    EXPECT_EQ(Game_rank::stage_text(101), "스테이지 3-1");
    EXPECT_EQ(Game_rank::stage_text(137), "스테이지 3-37");
    EXPECT_EQ(Game_rank::stage_text(150), "스테이지 3-50");
    begin();
    const auto& top = game::data::tables().Entity_exl_grade_mark.row(19);
    // Step and rank are read from the top grade's own table row, so the check follows the data
    // when the limits are retuned. The large player count goes with that rank limit.
    EXPECT_EQ(r().getGrade(game::data::to_int(top.con1), game::data::to_int(top.con3), 1000000), 19);
    EXPECT_EQ(r().getGrade(1, 1000, 1000), 0);
    // With no players counted the grade is 0, even for rank 1.
    EXPECT_EQ(r().getGrade(1, 1, 0), 0);
    EXPECT_EQ(r().degree_name(19), "원수");
    // Grades run from 0 to 19; one past the end gives an empty name.
    EXPECT_EQ(r().degree_name(20), "");
    r().open_info();
    EXPECT_TRUE(shown(r().window_dgreeinfo));
    for (int g = 0; g < Game_rank::kGrades; ++g) {
        const auto& row = game::data::tables().Entity_exl_grade_mark.row(g);
        EXPECT_EQ(text_of(r().txt_info_reward[static_cast<std::size_t>(g)]), "x" + std::to_string(game::data::to_int(row.rwd)));
        EXPECT_EQ(text_of(r().txt_info_degree[static_cast<std::size_t>(g)]), r().str_degree[static_cast<std::size_t>(g)]);
    }
}

}  // namespace
