// The collection register drawn offscreen in its bottom tab as the main scene builds it: a page
// with covered and missing items and a complete entry, another page, and the confirmation, with
// every glyph in the font; the register button takes a real click through the tab.
#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/collection/Game_myspec.hpp"
#include "game/collection/collection.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/ui/List.hpp"
#include "window/window_util.hpp"

namespace {

class CollectionScreen : public battle_test::BattleTest {
protected:
    engine::sdl::Offscreen off;

    void SetUp() override {
        wtest::use_dummy_video();
        game::art::install_art(eng);
        prefs.set_int("guide", 13);
        begin();
        for (int g = 1; g <= 3; ++g) prefs.set_int("cnt_helmet" + std::to_string(g), 2);
        prefs.set_int("collect_1", 3);
        prefs.set_int("collect_2", 10);
        std::string err;
        ASSERT_TRUE(off.open({}, err)) << err;
    }
    void render(const std::string& name) { wtest::render(eng, off, name); }
    int lit() {
        return wtest::count_pixels(off, 0, 140, 720, 390, [](engine::Color c) { return c.r + c.g + c.b > 0.5f; });
    }
};

TEST_F(CollectionScreen, PagesAndTheConfirmationDrawWithEveryGlyph) {
    auto* reg = game::collection::Instance();
    auto* tm = game::tab_manager::Instance();
    ASSERT_NE(reg, nullptr);
    tm->tab(game::tab_manager::kCollection);
    ASSERT_EQ(tm->int_nowtab, game::tab_manager::kCollection);
    render("collection_page1");
    wtest::expect_all_glyphs(eng, off);
    EXPECT_GT(lit(), 20000);

    ASSERT_TRUE(eng.input.click(*reg->bt_degree[8]));
    EXPECT_EQ(reg->nowTab, 9);
    render("collection_page9");
    wtest::expect_all_glyphs(eng, off);

    ASSERT_TRUE(eng.input.click(*reg->bt_degree[0]));
    // The first row's register button is reachable where it is drawn.
    ASSERT_NO_FATAL_FAILURE(wtest::click_centre(eng, *reg->bt_buy[0]));
    ASSERT_TRUE(reg->win_regidit->shown());
    render("collection_confirm");
    wtest::expect_all_glyphs(eng, off);
}

TEST_F(CollectionScreen, TheStatSheetAndTheUnitWindowDrawWithEveryGlyph) {
    prefs.set_text("nickname", "테스터");
    prefs.set_int("item_advertise", 3);
    ASSERT_TRUE(eng.input.press("Canvas/grp_battle/bt_myspec"));
    auto* sheet = game::Game_myspec::Instance();
    ASSERT_TRUE(sheet->win_myspec->shown());
    render("myspec_top");
    wtest::expect_all_glyphs(eng, off);
    auto* list = sheet->win_myspec->find_child("panel")->find_child("list")->get_component<game::ui::List>();
    ASSERT_NE(list, nullptr);
    list->scroll_to(0);
    render("myspec_bottom");
    wtest::expect_all_glyphs(eng, off);
    sheet->openWinUnit();
    render("myspec_unit");
    wtest::expect_all_glyphs(eng, off);
}

}  // namespace
