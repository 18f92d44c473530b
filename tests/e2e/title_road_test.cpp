// The title road end to end: the real stand-in server on loopback, the real HTTP client and the
// encrypted store on disk. A first start takes the terms and a nickname and enters the main
// scene; a second start from the same store restores the same account.
#include <gtest/gtest.h>

#include <string>

#include "e2e/game_start.hpp"
#include "game/core/gameTerms.hpp"
#include "game/core/initData.hpp"

namespace {

using Road = game::gps_login::Road;

using e2e::Start;

TEST(TitleRoadEndToEnd, AFirstStartCreatesTheAccountAndASecondStartRestoresIt) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;

    std::string gid, first_code;
    {
        Start s(w);
        ASSERT_TRUE(s.run_until([&] { return s.road_done(); }));
        ASSERT_EQ(s.login().road(), Road::ready);
        gid = s.eng.prefs.get_text("gid");
        EXPECT_FALSE(gid.empty());
        EXPECT_EQ(s.login().gid, gid);
        first_code = s.eng.prefs.get_text("login_code");
        EXPECT_FALSE(first_code.empty());
        EXPECT_EQ(s.eng.prefs.get_text("nickname"), "");

        // First start: the terms, then the nickname.
        ASSERT_TRUE(s.shown("gameTerms/win_term"));
        EXPECT_FALSE(s.shown("gameTerms/startBt"));
        ASSERT_TRUE(s.press("gameTerms/win_term/panel/bt_check1"));
        ASSERT_TRUE(s.press("gameTerms/win_term/panel/bt_check2"));
        ASSERT_TRUE(s.press("gameTerms/win_term/panel/bt_agree"));
        ASSERT_TRUE(s.shown("make_nickname/win_make_nickname"));
        s.eng.scenes.find("Canvas/make_nickname/win_make_nickname/panel/txt_field")->input_field()->text =
            " 용사01 ";
        ASSERT_TRUE(s.press("make_nickname/win_make_nickname/panel/bt_make_nickname"));
        ASSERT_TRUE(
            s.run_until([&] { return s.nick().hasNickname || s.shown("make_nickname/win_err_nickname"); }));
        ASSERT_TRUE(s.nick().hasNickname);
        EXPECT_EQ(s.eng.prefs.get_text("nickname"), "용사01");
        ASSERT_TRUE(s.press("make_nickname/win_err_nickname/panel/bt_err_nickname"));

        // The tap, and the main scene behind the bar.
        ASSERT_TRUE(s.press("gameTerms/startBt"));
        EXPECT_TRUE(game::initData::Instance()->isTouch);
        ASSERT_TRUE(s.run_until([&] { return s.in_main_scene(); }));
    }
    {
        Start s(w);
        ASSERT_TRUE(s.run_until([&] { return s.road_done(); }));
        ASSERT_EQ(s.login().road(), Road::ready);
        EXPECT_EQ(s.eng.prefs.get_text("gid"), gid);
        EXPECT_EQ(s.eng.prefs.get_text("nickname"), "용사01");
        EXPECT_FALSE(s.eng.prefs.get_text("usertag").empty());  // given with the name, back with this login
        EXPECT_NE(s.eng.prefs.get_text("login_code"), first_code);
        EXPECT_EQ(s.eng.prefs.get_int("game_term"), 1);  // kept in the store on disk
        EXPECT_TRUE(s.nick().hasNickname);
        EXPECT_FALSE(s.shown("gameTerms/win_term"));
        EXPECT_FALSE(s.shown("make_nickname/win_make_nickname"));
        EXPECT_EQ(s.eng.prefs.get_int("rank"), 1);
        ASSERT_TRUE(s.press("gameTerms/startBt"));
        ASSERT_TRUE(s.run_until([&] { return s.in_main_scene(); }));
    }
}

}  // namespace
