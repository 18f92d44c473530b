// The enhancement screen drawn offscreen as the main scene builds it: the gold stat list, the
// ability cards, the other tabs' pages and the materials pop-up, with every glyph in the font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/growth/game_enhence.hpp"
#include "game/growth/special_enhence.hpp"
#include "game/ui/List.hpp"
#include "window/window_util.hpp"

namespace {

class EnhenceScreen : public battle_test::BattleTest {
protected:
    engine::sdl::Offscreen off;

    void SetUp() override {
        wtest::use_dummy_video();
        game::art::install_art(eng);
        prefs.set_int("guide", 13);
        prefs.set_int("step", 600);
        for (int i = 1; i <= 9; ++i) prefs.set_int("enhence" + std::to_string(i) + "_lv", 1);
        prefs.set_int("enhence5_lv", 1000);  // rows 2 and 5 open, the others locked
        prefs.set_int("enhence2_lv", 18000);  // one row at its cap
        prefs.set_int("jjambab_lv", 3);
        prefs.set_int("ability", 450);
        begin();
        std::string err;
        ASSERT_TRUE(off.open({}, err)) << err;
    }
    void render(const std::string& name) {
        eng.advance(0.3);
        off.render(eng);
        if (const char* dir = std::getenv("IDLEFIRE_SHOTS")) {
            std::string err;
            EXPECT_TRUE(off.write_png(std::string(dir) + "/" + name + ".png", err)) << err;
        }
    }
    // The tab area under the battle: plenty of lit pixels.
    int lit() {
        return wtest::count_pixels(off, 0, 140, 720, 390, [](engine::Color c) { return c.r + c.g + c.b > 0.5f; });
    }
};

TEST_F(EnhenceScreen, EveryTabAndThePopupDrawWithEveryGlyph) {
    auto* ge = game::game_enhence::Instance();
    ASSERT_NE(ge, nullptr);
    render("enhence_gold");
    wtest::expect_all_glyphs(eng, off);
    EXPECT_GT(lit(), 20000);
    for (int tab = 1; tab <= 4; ++tab) {
        SCOPED_TRACE(tab);
        ge->click_bt(tab);
        render("enhence_tab" + std::to_string(tab));
        wtest::expect_all_glyphs(eng, off);
        EXPECT_GT(lit(), 20000);
    }
    ge->click_bt(1);
    game::special_enhence::Instance()->openWindow_popup();
    render("enhence_popup");
    wtest::expect_all_glyphs(eng, off);
}

// The equipment tab with levels bought, the final card's prices, a flash, and the cards at the
// list's end.
TEST_F(EnhenceScreen, TheEquipmentTabDrawsItsCardsWithEveryGlyph) {
    auto* ge = game::game_enhence::Instance();
    ASSERT_NE(ge, nullptr);
    prefs.set_int("gun_enhence", 12);
    prefs.set_int("item_enhence3", 3);
    prefs.set_int("small_gun_enhence4", 2);
    prefs.set_int("enhence_stone", 1234);
    ge->setInit();
    ge->click_bt(2);
    ge->levelUp2(1, 0);
    render("enhence_equipment");
    wtest::expect_all_glyphs(eng, off);
    EXPECT_GT(lit(), 20000);
    auto* list = ge->enhence_window[2]->find_child("list");
    ASSERT_NE(list, nullptr);
    for (float at : {0.7f, 0.0f}) {
        SCOPED_TRACE(at);
        list->get_component<game::ui::List>()->scroll_to(at);
        render("enhence_equipment_" + std::to_string(static_cast<int>(at * 10)));
        wtest::expect_all_glyphs(eng, off);
        EXPECT_GT(lit(), 20000);
    }
}

}  // namespace
