// The collection tab's strip with its reward-piece and bullet lists, the stat sheet's set window
// on each of its tabs with its message, and the growth-level window with its reward window, drawn
// offscreen as the main scene builds them, with every glyph in the font; the strip, the set tabs
// and the level-up button take real clicks where they are drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/collection/Game_myspec.hpp"
#include "game/collection/collect_tab.hpp"
#include "game/growth/LvUP_system.hpp"
#include "game/growth/growth_fixture.hpp"
#include "game/meta/tab_manager.hpp"
#include "window/window_util.hpp"

namespace {

using growth_test::Fake;

// Fixture for windows driven by real clicks: each test opens a window, asserts that it is showing,
// then renders it and checks its glyphs. The assert matters because the glyph check skips objects
// that aren't visible, so on its own it could pass on the wrong screen.
class SetsAndLevel : public growth_test::GrowthTest {
protected:
    engine::sdl::Offscreen off;

    void SetUp() override {
        // SDL reads the driver name when its video starts, so this has to come before off.open().
        wtest::use_dummy_video();
        game::art::install_art(eng);
        // The save is seeded before start(), so anything read from prefs during start-up already
        // finds these items.
        for (int g : {1, 2, 3, 5}) prefs.set_int("has_gun" + std::to_string(g), 1);
        prefs.set_int("has_helmet1", 1);
        prefs.set_int("cnt_parch3", 4);
        prefs.set_int("cnt_bullet2", 7);
        // A fatal assert inside a helper returns only from that helper; the wrapper makes the
        // caller stop as well.
        ASSERT_NO_FATAL_FAILURE(start());
        std::string err;
        ASSERT_TRUE(off.open({}, err)) << err;
    }
    void render(const std::string& name) { wtest::render(eng, off, name); }
    void click(engine::GameObject& bt) { wtest::click_centre(eng, bt); }
};

TEST_F(SetsAndLevel, TheCollectionStripAndItsListsDrawWithEveryGlyph) {
    auto* ct = game::collect_tab::Instance();
    game::tab_manager::Instance()->tab(game::tab_manager::kCollection);
    render("collect_register");
    wtest::expect_all_glyphs(eng, off);
    // Strip button i goes with list i: button 1 must show win_tab[1], and button 0 further down
    // brings back win_tab[0].
    ASSERT_NO_FATAL_FAILURE(click(*ct->img_bt[1]));
    ASSERT_TRUE(ct->win_tab[1]->visible());
    render("collect_pieces");
    wtest::expect_all_glyphs(eng, off);
    ASSERT_NO_FATAL_FAILURE(click(*ct->img_bt[2]));
    ASSERT_TRUE(ct->win_tab[2]->visible());
    render("collect_bullets");
    wtest::expect_all_glyphs(eng, off);
    ASSERT_NO_FATAL_FAILURE(click(*ct->img_bt[0]));
    EXPECT_TRUE(ct->win_tab[0]->visible());
}

TEST_F(SetsAndLevel, TheSetWindowDrawsEachTabWithEveryGlyph) {
    auto* sheet = game::Game_myspec::Instance();
    sheet->openWindow();
    ASSERT_NO_FATAL_FAILURE(click(*sheet->win_myspec->find_child("panel")->find_child("bt_collect")));
    ASSERT_TRUE(sheet->win_collect->shown());
    for (int t = 0; t < game::Game_myspec::kSetTabs; ++t) {
        SCOPED_TRACE(t);
        ASSERT_NO_FATAL_FAILURE(click(*sheet->img_tab[static_cast<std::size_t>(t)]));
        ASSERT_TRUE(sheet->obj_contents[static_cast<std::size_t>(t)]->visible());
        render("sets_tab" + std::to_string(t));
        wtest::expect_all_glyphs(eng, off);
    }
    // Called directly rather than through a button, with the sheet still on the last tab the loop
    // clicked, so the message is drawn over that tab.
    sheet->refreshCollect();
    render("sets_msg");
    wtest::expect_all_glyphs(eng, off);
}

TEST_F(SetsAndLevel, TheGrowthWindowAndItsRewardDrawWithEveryGlyph) {
    // Both replies are registered before the press, so they are ready whenever the window sends
    // its requests.
    fake->reply("zelk_chk_level.php", Fake::body("ok.3"));
    fake->reply("zelk_level_up_ver11.php", Fake::body("ok.4.200.ruby"));
    // Pressed by scene path, not by pointer, so unlike click() this doesn't prove that the button
    // can be hit where it is drawn.
    ASSERT_TRUE(eng.input.press("Canvas/grp_battle/bt_level"));
    auto* lv = game::LvUP_system::Instance();
    // Rendering also advances the engine by 0.1 seconds, and the window is checked only after
    // that.
    render("level_window");
    ASSERT_TRUE(lv->win_level->shown());
    EXPECT_FALSE(lv->contents[2]->child(3)->shown());
    wtest::expect_all_glyphs(eng, off);
    ASSERT_NO_FATAL_FAILURE(click(*lv->win_level->find_child("panel")->find_child("bt_lvup")));
    render("level_reward");
    ASSERT_TRUE(lv->win_win_rwd->shown());
    wtest::expect_all_glyphs(eng, off);
    // The level saved is the 4 in the second reply, "ok.4.200.ruby", one above the 3 of the first.
    EXPECT_EQ(prefs.get_int("char_lv"), 4);
}

}  // namespace
