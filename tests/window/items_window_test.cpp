// The item window and the draw windows drawn offscreen as the main scene builds them: every tab
// of the item window, the draw buttons and a draw's result panel, with every glyph in the font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/sdl/offscreen.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/items/tab_controler.hpp"
#include "window/window_util.hpp"

namespace {

class ItemWindowScreen : public battle_test::BattleTest {
protected:
    engine::sdl::Offscreen off;

    void SetUp() override {
        wtest::use_dummy_video();
        prefs.set_int("cnt_gun3", 7);
        prefs.set_int("has_gun3", 1);
        prefs.set_int("has_gun41", 1);
        prefs.set_int("supply1_cnt", 1000);
        prefs.set_int("food2_cnt", 4);
        begin();
        std::string err;
        ASSERT_TRUE(off.open({}, err)) << err;
    }
    // Renders; with IDLEFIRE_SHOTS set, also writes the frame there for a look.
    void render(const std::string& name) {
        eng.advance(0.1);
        off.render(eng);
        if (const char* dir = std::getenv("IDLEFIRE_SHOTS")) {
            std::string err;
            EXPECT_TRUE(off.write_png(std::string(dir) + "/" + name + ".png", err)) << err;
        }
    }
};

TEST_F(ItemWindowScreen, EveryTabDrawsWithEveryGlyph) {
    auto* tc = game::tab_controler::Instance();
    ASSERT_NE(tc, nullptr);
    game::tab_controler::Instance()->open_item_window();
    for (int k = 1; k <= 9; ++k) {
        ASSERT_TRUE(eng.input.press("Canvas/tab_controler/win_item/panel/tabs/bt_tab" + std::to_string(k)));
        EXPECT_EQ(tc->tab, k);
        render("item_tab" + std::to_string(k));
        SCOPED_TRACE(k);
        wtest::expect_all_glyphs(eng, off);
        // The page is drawn: plenty of lit pixels inside the window's panel.
        EXPECT_GT(wtest::count_pixels(off, 40, 100, 640, 900, [](engine::Color c) { return c.r + c.g + c.b > 0.5f; }),
                  50000);
    }
}

TEST_F(ItemWindowScreen, TheDrawMenuAndAResultPanelDrawWithEveryGlyph) {
    game::tab_controler::Instance()->open_garchar_menu();
    render("garchar_menu");
    wtest::expect_all_glyphs(eng, off);
    auto* tc = game::tab_controler::Instance();
    for (auto* p : {tc->win_garchar, tc->win_garcher56}) p->set_active(true);
    tc->win_garcher56->parent()->find_child("grp_garchar_bt2")->set_active(false);
    render("garchar_56");
    wtest::expect_all_glyphs(eng, off);
}

}  // namespace
