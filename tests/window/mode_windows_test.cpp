// The battle-mode menu, the tower and weekday lobbies, the reward table, and the two modes' run
// screens and result windows drawn offscreen as the main scene builds them, reached by real
// clicks, with every glyph in the font.
#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/meta/ui_controler.hpp"
#include "game/modes/Game_top.hpp"
#include "game/modes/Game_week_dungeon.hpp"
#include "game/modes/dungeon_fixture.hpp"
#include "game/modes/game_fight_mode.hpp"
#include "window/window_util.hpp"

namespace {

using modes_test::Fake;

// Fixture for one long walk through the modes: the test sets a server reply, clicks the button
// that asks for it, lets game time pass, and checks the window that results. Saved values go in
// before start() because the scene begins from them, and the surface is opened last.
class ModeWindows : public modes_test::DungeonTest {
protected:
    engine::sdl::Offscreen off;

    void SetUp() override {
        wtest::use_dummy_video();
        game::art::install_art(eng);
        prefs.set_int("top_stage", 0);
        prefs.set_int("week_dun_free_ticket", 3);
        start();
        std::string err;
        ASSERT_TRUE(off.open({}, err)) << err;
    }
    // Pairs the picture with the glyph check, so a screen that is drawn here is also checked for
    // missing characters.
    void shot(const std::string& name) {
        wtest::render(eng, off, name);
        wtest::expect_all_glyphs(eng, off);
    }
};

TEST_F(ModeWindows, TheMenuAndBothLobbiesDrawAndAnswerTheMouse) {
    auto* menu = game::game_fight_mode::Instance();
    auto* bt_mode = game::ui_controler::Instance()->side_button("bt_mode");
    ASSERT_TRUE(bt_mode);
    wtest::click_centre(eng, *bt_mode);
    ASSERT_TRUE(menu->win_fight->visible());
    shot("mode_menu");

    // Replies are set before the click that sends the request. 449 is the highest floor cleared,
    // so the lobby offers 449 + 1 = 450, as the text below expects.
    fake->reply("top_stage_chk.php", Fake::body("ok.449"));
    wtest::click_centre(eng, *menu->win_fight->find_child("panel")->find_child("bt_top"));
    ASSERT_TRUE(menu->win_sub_top->visible());
    shot("mode_tower_lobby");
    EXPECT_EQ(text(menu->txt_nowStep), "무한 훈련의 탑450층");

    // The tower run from the lobby's start, then its result.
    fake->reply("top_stage_chk.php", Fake::body("ok.449"));
    wtest::click_centre(eng, *menu->win_sub_top->find_child("panel")->find_child("bt_start"));
    eng.advance(3.0);
    ASSERT_TRUE(sc->isTop);
    shot("mode_tower_run");
    auto* top = game::Game_top::Instance();
    // Set while the run is still going, so the answer is ready when the run ends and reports its
    // result.
    fake->reply("zelk_top_result8.php", Fake::body("ok_ruby.20.450"));
    // Waits for at most 400 steps of 0.05 s, which is 20 s of game time, and stops as soon as the
    // result shows. The assertion that follows tells success from running out of steps.
    for (int i = 0; i < 400 && !top->win_dungeon_rst->visible(); ++i) eng.advance(0.05);
    ASSERT_TRUE(top->win_dungeon_rst->visible());
    shot("mode_tower_result");
    // The exit button is reached as a sibling of bt_next, through their common parent.
    wtest::click_centre(eng, *top->bt_next->parent()->find_child("bt_exit"));
    eng.advance(5.0);
    // The tower must be left before the weekday part starts, since the rest of the test goes on in
    // the same scene.
    ASSERT_FALSE(sc->isTop);

    // The weekday lobby, its reward table, a run and its result.
    wtest::click_centre(eng, *bt_mode);
    fake->reply("week_dungeon_chk2.php", Fake::body("ok.3.5.0.0"));
    wtest::click_centre(eng, *menu->win_fight->find_child("panel")->find_child("bt_week"));
    ASSERT_TRUE(menu->win_sub_week->visible());
    shot("mode_week_lobby");
    wtest::click_centre(eng, *menu->win_sub_week->find_child("panel")->find_child("bt_rwd_info"));
    ASSERT_TRUE(menu->win_sub_week_rwd->visible());
    // Tabs and pages share an index, so pressing tab 3 must show page 3.
    wtest::click_centre(eng, *menu->week_rwd_tabs[3]);
    EXPECT_TRUE(menu->week_rwd_pages[3]->visible());
    shot("mode_week_rewards");
    wtest::click_centre(eng, *menu->win_sub_week_rwd->find_child("panel")->find_child("bt_close"));
    // Both the start and the result reply are set now; the run can then go from one to the other
    // without a further step here.
    fake->reply("start_week_dungeon.php", Fake::body("ok.3.5.0"));
    fake->reply("zelk_week_dun_result.php", Fake::body("ok.6"));
    wtest::click_centre(eng, *menu->win_sub_week->find_child("panel")->find_child("bt_start"));
    eng.advance(3.0);
    ASSERT_TRUE(sc->isWeekDungeon);
    shot("mode_week_run");
    auto* week = game::Game_week_dungeon::Instance();
    // The weekday run gets twice the tower's limit: 800 steps, or 40 s of game time.
    for (int i = 0; i < 800 && !week->win_dungeon_rst->visible(); ++i) eng.advance(0.05);
    ASSERT_TRUE(week->win_dungeon_rst->visible());
    shot("mode_week_result");
    EXPECT_EQ(text(week->txt_result_rwd_name), "강철 조각 2");
    wtest::click_centre(eng, *week->bt_next->parent()->find_child("bt_exit"));
    eng.advance(5.0);
    ASSERT_FALSE(sc->isWeekDungeon);

    // At the cap the lock lies over the start and takes its press.
    top->maxTopStg = 450;
    wtest::click_centre(eng, *bt_mode);
    // With 450 cleared and the cap at 450, the next floor would be 451, which is past the cap, so
    // the lock appears.
    fake->reply("top_stage_chk.php", Fake::body("ok.450"));
    wtest::click_centre(eng, *menu->win_fight->find_child("panel")->find_child("bt_top"));
    ASSERT_TRUE(top->start_lock->visible());
    shot("mode_tower_cap");
    // Old banners are removed first, so msg() can be compared with what this press brings up.
    clear_banners();
    // The number of requests before the press; finding it unchanged afterwards shows that the lock
    // answered without asking the server.
    const std::size_t asked = sent("top_stage_chk.php");
    wtest::click_centre(eng, *top->start_lock.get());
    EXPECT_EQ(msg(), "451층은 준비 중입니다.");
    EXPECT_EQ(sent("top_stage_chk.php"), asked);
}

}  // namespace
