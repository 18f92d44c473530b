// The item window and the draw windows drawn offscreen as the main scene builds them: every tab
// of the item window, the draw buttons and a draw's result panel, with every glyph in the font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/http.hpp"
#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/items/auto_equipment.hpp"
#include "game/items/game_garchar_shop.hpp"
#include "game/items/garchar_table.hpp"
#include "game/items/merge_control.hpp"
#include "game/items/tab_controler.hpp"
#include "game/meta/guide_quest.hpp"
#include "window/window_util.hpp"

namespace {

// Fixture for driving the game's own windows with presses and mouse clicks and looking at the
// result offscreen. SetUp writes a stock of saved values, starts the scene and opens the drawing
// surface. A test then opens a window, calls render for a frame, and checks glyphs, lit pixels or
// the saved values that a click should have changed.
class ItemWindowScreen : public battle_test::BattleTest {
protected:
    engine::sdl::Offscreen off;

    void SetUp() override {
        // The order matters: the video driver is chosen before the surface opens, and the saved
        // values are written before begin(), so whatever reads them at the start finds them set.
        wtest::use_dummy_video();
        game::art::install_art(eng);
        prefs.set_int("cnt_gun3", 7);
        prefs.set_int("has_gun3", 1);
        prefs.set_int("has_gun41", 1);
        // The supply draw at the end of the reveal test counts up from this 1000 to exactly 1002,
        // so the two numbers must change together. The 7 copies above are free to change, because
        // the shop test reads that count itself.
        prefs.set_int("supply1_cnt", 1000);
        prefs.set_int("food2_cnt", 4);
        begin();
        std::string err;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws on a
        // surface that did not open.
        ASSERT_TRUE(off.open({}, err)) << err;
    }
    // Renders; with IDLEFIRE_SHOTS set, also writes the frame there for a look.
    void render(const std::string& name) {
        // Rendering moves game time on first, and a caller that counts seconds has to include it:
        // the reveal picture below is taken 0.1 + 0.6 + 0.1 = 0.8 s after the click.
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
        // ASSERT rather than EXPECT: after a missed press the previous page would still be
        // showing, and the checks below would judge the wrong tab.
        ASSERT_TRUE(eng.input.press("Canvas/tab_controler/win_item/panel/tabs/bt_tab" + std::to_string(k)));
        EXPECT_EQ(tc->tab, k);
        render("item_tab" + std::to_string(k));
        // Adds k to the messages of failures up to the end of this pass, so a missing glyph can be
        // traced to its tab.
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
    // Both objects are switched on directly, so the result panel can be drawn without a draw being
    // made or a server reply being set up.
    for (auto* p : {tc->win_garchar, tc->win_garcher56}) p->set_active(true);
    tc->win_garcher56->parent()->find_child("grp_garchar_bt2")->set_active(false);
    render("garchar_56");
    wtest::expect_all_glyphs(eng, off);
}

// A mouse click at the middle of `obj`: true when `obj` is what the pointer hits there.
bool mouse_click(engine::Engine& eng, engine::GameObject& obj) {
    const engine::Rect r = obj.world_rect();
    const engine::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
    // Asking hit_test first makes the click honest: if another object lies over the middle of the
    // button, the test fails here and names it. The comparison is by address, so a child of `obj`
    // that takes the hit counts as a miss too.
    if (auto* hit = eng.input.hit_test(p); hit != &obj) {
        // ADD_FAILURE records the message but does not leave the function; the false returned next
        // lets the caller's ASSERT_TRUE end the test.
        ADD_FAILURE() << obj.name() << " is under " << (hit ? hit->name() : "nothing");
        return false;
    }
    eng.input.pointer_down(p);
    eng.input.pointer_up(p);
    return true;
}

TEST_F(ItemWindowScreen, TheRevealTheRateWindowAndTheOfferDrawWithEveryGlyph) {
    using Fake = engine::FakeHttpTransport;
    auto* tc = game::tab_controler::Instance();
    prefs.set_text("ruby", "100000");
    prefs.set_int("e_gun", 0);
    eng.fake_http()->reply_always("zelk_item_update_ver_s5.php", Fake::body("ok"));
    // Eleven drawn numbers, delivered 0.1 s after the request. The best gun among them is 30,
    // which the check on e_gun further down relies on.
    eng.fake_http()->reply("zelk_garchar_ver4.php", Fake::body("ok.3,3,12,1,5,9,2,2,30,4,8", 0.1));
    tc->open_garchar_menu();
    ASSERT_TRUE(mouse_click(eng, *eng.scenes.find("Canvas/tab_controler/win_garchar_menu/panel/list/content/row3/bt_garcher2")));
    ASSERT_TRUE(tc->isGacharing);
    // This first step covers the reply's delay, so that the next one runs the reveal itself part
    // of the way.
    eng.advance(0.1);
    eng.advance(0.6);  // a few slots shown, the rest still "???"
    render("garchar_reveal_11");
    wtest::expect_all_glyphs(eng, off);
    eng.advance(10);
    ASSERT_FALSE(tc->isGacharing);
    // The better gun brings the offer over the window.
    auto* ae = game::auto_equipment::Instance();
    ASSERT_TRUE(ae->win_auto_equip->shown());
    render("garchar_auto_equip");
    wtest::expect_all_glyphs(eng, off);
    ASSERT_TRUE(mouse_click(eng, *eng.scenes.find("Canvas/tab_controler/auto_equipment/win_auto_equip/panel/bt_ok")));
    // The reply counts guns from 1 and e_gun from 0, so the drawn 30 is saved as 29.
    EXPECT_EQ(prefs.get_int("e_gun"), 29);

    // The rate window by the mouse: opened, scrolled to its last row, closed.
    ASSERT_TRUE(mouse_click(eng, *tc->bt_garchar_pro_table));
    auto* gt = eng.scenes.find("Canvas/tab_controler/garchar_table")->get_component<game::garchar_table>();
    ASSERT_TRUE(gt->window->shown());
    render("garchar_rates_top");
    wtest::expect_all_glyphs(eng, off);
    engine::GameObject* list = eng.scenes.find("Canvas/tab_controler/garchar_table/window/panel/list");
    const engine::Rect v = list->world_rect();
    // Each pass drags up by the list's height less 40, from 20 above its lower edge to 20 below
    // its upper one (y grows upward). The check on the last row tells whether twelve passes were
    // enough.
    for (int i = 0; i < 12; ++i) {
        eng.input.pointer_down({v.x + v.w / 2, v.y + 20});
        eng.input.pointer_drag({v.x + v.w / 2, v.y + v.h - 20});
        eng.input.pointer_up({v.x + v.w / 2, v.y + v.h - 20});
    }
    render("garchar_rates_bottom");
    wtest::expect_all_glyphs(eng, off);
    const engine::Rect last = gt->txt_pro[39]->world_rect();
    EXPECT_TRUE(last.y >= v.y && last.y + last.h <= v.y + v.h) << "the last grade scrolled into view";
    // The guide's help card (over every window) goes first, as the player would close it.
    if (auto* g = game::guide_quest::Instance(); g && g->window_guide_help->visible()) {
        ASSERT_TRUE(mouse_click(eng, *g->window_guide_help->find_child("bt_close_guide_help")));
    }
    ASSERT_TRUE(mouse_click(eng, *eng.scenes.find("Canvas/tab_controler/garchar_table/window/panel/bt_close")));
    EXPECT_FALSE(gt->window->shown());

    // A supply draw's reveal: effect texts under the slots.
    eng.fake_http()->reply("zelk_garchar_ver4.php", Fake::body("ok.1,5,10,4,6,2,3,7,8,9,1", 0.1));
    // This draw is started by a direct call, not by the mouse. Its reply holds the number 1 twice
    // among eleven, which accounts for supply1_cnt rising from 1000 to 1002.
    tc->bt_garcher2(6);
    ASSERT_TRUE(tc->isGacharing);
    eng.advance(0.1);
    eng.advance(10);
    render("garchar_supply_11");
    wtest::expect_all_glyphs(eng, off);
    EXPECT_EQ(prefs.get_int("supply1_cnt"), 1002);
}

}  // namespace

namespace {

TEST_F(ItemWindowScreen, TheGarcharShopDrawsWithEveryGlyphAndBuysByTheMouse) {
    using Fake = engine::FakeHttpTransport;
    prefs.set_int("garchar_point", 30);
    eng.fake_http()->reply("zelk_buy_gar_item_v3.php", Fake::body("ok.15", 0.1));
    game::tab_controler::Instance()->open_garchar_menu();
    ASSERT_TRUE(mouse_click(eng, *eng.scenes.find("Canvas/tab_controler/win_garchar_menu/panel/bt_garchar_shop")));
    auto* gs = game::game_garchar_shop::Instance();
    ASSERT_TRUE(gs->window_garchar_shop->visible());
    for (int t = 1; t <= 7; ++t) {
        // Buttons are indexed from 0 and nowTab from 1, so tab 3 is img_bt[2].
        ASSERT_TRUE(mouse_click(eng, *gs->img_bt[static_cast<std::size_t>(t - 1)]));
        EXPECT_EQ(gs->nowTab, t);
        render("garchar_shop_tab" + std::to_string(t));
        SCOPED_TRACE(t);
        wtest::expect_all_glyphs(eng, off);
    }
    // The loop ended on tab 7, so the test goes back to tab 3 before buying; its third column is
    // the item whose copies are kept in cnt_gun3.
    ASSERT_TRUE(mouse_click(eng, *gs->img_bt[2]));
    ASSERT_TRUE(mouse_click(eng, *gs->column[2]->find_child("bt_buy")));
    ASSERT_TRUE(gs->win_buyPopup->visible());
    render("garchar_shop_popup");
    wtest::expect_all_glyphs(eng, off);
    const int copies = prefs.get_int("cnt_gun3");
    ASSERT_TRUE(mouse_click(eng, *gs->win_buyPopup->find("panel/bt_ok")));
    // Longer than the reply's 0.1 s delay, so the purchase has been answered before the points and
    // copies are checked.
    eng.advance(0.2);
    EXPECT_EQ(prefs.get_int("garchar_point"), 15);
    EXPECT_EQ(prefs.get_int("cnt_gun3"), copies + 1);
}

}  // namespace

namespace {

TEST_F(ItemWindowScreen, TheItemBoardsDrawWithEveryGlyphAndTheMouseDragsAnItem) {
    // Written after the scene has started, so the board has to pick this gun up when it is opened.
    prefs.set_int("gun_slot2", 38);
    auto* tc = game::tab_controler::Instance();
    tc->open_item_window();
    ASSERT_TRUE(mouse_click(eng, *eng.scenes.find("Canvas/tab_controler/win_item/panel/tabs/bt_tab3")));
    ASSERT_TRUE(mouse_click(eng, *tc->bt_merge_board));
    auto* mw = game::merge_window::Instance();
    ASSERT_TRUE(mw->win_merge->visible());
    for (int k = 1; k <= 5; ++k) {
        ASSERT_TRUE(mouse_click(eng, *eng.scenes.find("Canvas/merge_window/win_merge/panel/tabs/bt_tab" + std::to_string(k))));
        ASSERT_TRUE(mouse_click(eng, *eng.scenes.find("Canvas/merge_window/win_merge/panel/board" + std::to_string(k) + "/bt_make")));
        // Making an item puts a 1 in the empty first slot of the board's own saved row. On the gun
        // board, slot 2 already holds 38 and must stay as it is for the drag below.
        EXPECT_EQ(prefs.get_int(std::string(k == 1 ? "helmet" : k == 2 ? "jjokki" : k == 3 ? "gun" : k == 4 ? "hand" : "foot") + "_slot1"), 1);
        render("merge_board" + std::to_string(k));
        SCOPED_TRACE(k);
        wtest::expect_all_glyphs(eng, off);
    }
    // On the gun board, the mouse drags cell 2 to cell 25.
    ASSERT_TRUE(mouse_click(eng, *eng.scenes.find("Canvas/merge_window/win_merge/panel/tabs/bt_tab3")));
    auto* b = mw->boards[2];
    // Arrays count from 0 and saved slots from 1: item_group[1] is gun_slot2 and slot[24] is
    // gun_slot25.
    const engine::Rect from = b->item_group[1]->world_rect();
    const engine::Rect to = b->drags[0]->slot[24]->world_rect();
    const engine::Vec2 p{from.x + from.w / 2, from.y + from.h / 2}, q{to.x + to.w / 2, to.y + to.h / 2};
    ASSERT_EQ(eng.input.hit_test(p), b->item_group[1]);
    eng.input.pointer_down(p);
    // Four moves at 0.25, 0.5, 0.75 and 1 of the way, with time passing between them, so the last
    // one already lies on the target before the release.
    for (int i = 1; i <= 4; ++i) {
        const float f = static_cast<float>(i) / 4;
        eng.input.pointer_drag({p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f});
        eng.advance(0.02);
    }
    render("merge_board_drag");
    eng.input.pointer_up(q);
    render("merge_board_dropped");
    // The drop must move the gun, not copy it: the old slot falls to 0 while the new one takes the
    // 38.
    EXPECT_EQ(prefs.get_int("gun_slot2"), 0);
    EXPECT_EQ(prefs.get_int("gun_slot25"), 38);
    EXPECT_TRUE(b->item_group[24]->visible());
    EXPECT_FALSE(b->item_group[1]->visible());
    // The moved gun is drawn in the bottom-right cell.
    EXPECT_GT(wtest::count_pixels(off, to.x, to.y, to.w, to.h, [](engine::Color c) { return c.r + c.g + c.b > 0.5f; }), 200);
}

}  // namespace
