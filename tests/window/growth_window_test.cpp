// The enhancement screen drawn offscreen as the main scene builds it: the gold stat list, the
// ability cards, the other tabs' pages and the materials pop-up, with every glyph in the font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/growth/game_enhence.hpp"
#include "game/growth/jr_system.hpp"
#include "game/growth/tab_make_item.hpp"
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

// The refining tab with a ladder at each stage (none, partway, complete), a flash, and the windows
// it opens: crafting with a confirmation on each kind's page, the refine levels with a result,
// the stone conversion on both tabs with its result, and the refining result.
TEST_F(EnhenceScreen, TheRefiningTabAndItsWindowsDrawWithEveryGlyph) {
    auto* ge = game::game_enhence::Instance();
    ASSERT_NE(ge, nullptr);
    for (int g = 41; g <= 43; ++g) prefs.set_int("has_gun" + std::to_string(g), 1);
    for (int g = 30; g <= 38; ++g) prefs.set_int("has_knife" + std::to_string(g), 1);
    prefs.set_int("has_helmet30", 1);
    prefs.set_int("jr_point", 1234);
    prefs.set_int("jr_level3", 3);
    prefs.set_int("iron_cnt", 250);
    ge->setInit();
    ge->click_bt(3);
    ge->levelUp3(1, 0);
    render("enhence_refine");
    wtest::expect_all_glyphs(eng, off);
    EXPECT_GT(lit(), 20000);
    EXPECT_EQ(ge->jrStep, 3);
    EXPECT_EQ(ge->jrStep_knife, 8);

    ge->openMakeItemWindow();
    auto* tabs = game::tab_make_item::Instance();
    ASSERT_NE(tabs, nullptr);
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        tabs->tab_item(kind);
        ge->no_makeItem();
        render("enhence_craft" + std::to_string(kind));
        wtest::expect_all_glyphs(eng, off);
    }
    ge->open_makeItem_4(7);
    render("enhence_craft_confirm");
    wtest::expect_all_glyphs(eng, off);
    ge->no_makeItem();
    ge->closeMakeItemWindow();

    ge->open_jr_system();
    render("enhence_jr_levels");
    wtest::expect_all_glyphs(eng, off);
    ge->open_jr_reulst(true, "3차 제련 공격력 강화 완료!");
    render("enhence_jr_levels_result");
    wtest::expect_all_glyphs(eng, off);
    ge->close_jr_reulst();
    ge->close_jr_system();

    auto* js = game::jr_system::Instance();
    ASSERT_NE(js, nullptr);
    js->openWindow();
    render("enhence_jr_convert");
    wtest::expect_all_glyphs(eng, off);
    js->tab_click(1);
    render("enhence_jr_convert_points");
    wtest::expect_all_glyphs(eng, off);
    js->showJrPointRst("제련 포인트 37개를\n획득하였습니다.");
    render("enhence_jr_convert_result");
    wtest::expect_all_glyphs(eng, off);
    js->closeJrPointRst();
    js->closeWindow();

    ge->open_jr_result("고철 덩어리가 부족합니다.\n필요 개수: 350개");
    render("enhence_jr_result");
    wtest::expect_all_glyphs(eng, off);
}

}  // namespace
