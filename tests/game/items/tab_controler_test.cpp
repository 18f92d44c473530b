// The item window and the draw buttons in the main scene as the game builds it: what the rows
// show against the store, equip and combine through the rows' buttons, the redraw hooks, and a
// draw whose kind stays the one it started with.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/battle_fixture.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/core/saveData.hpp"
#include "game/items/tab_controler.hpp"

namespace {

using Fake = engine::FakeHttpTransport;

class ItemWindow : public battle_test::BattleTest {
protected:
    game::tab_controler* tc = nullptr;

    void SetUp() override {
        begin();
        // A guide step done forces an upload, which answers.
        eng.fake_http()->reply_always("zelk_item_update_ver_s5.php", Fake::body("ok"));
        tc = game::tab_controler::Instance();
        ASSERT_NE(tc, nullptr);
        tc->open_item_window();
    }
    static std::string text(engine::GameObject* o) { return o && o->text() ? o->text()->text : std::string(); }
    static std::string sprite(engine::GameObject* o) { return o && o->image() ? o->image()->sprite : std::string(); }
    static bool black(engine::GameObject* o) { return o->image()->color.r == 0; }
    std::string row(int grade, const char* part) {
        return "Canvas/tab_controler/win_item/panel/win_tab1/list/content/slot" + std::to_string(grade) + "/" + part;
    }
    void tab_to(int k) {
        ASSERT_TRUE(eng.input.press("Canvas/tab_controler/win_item/panel/tabs/bt_tab" + std::to_string(k)));
    }
    // Lets the button sounds re-arm.
    void pause() { eng.advance(0.2); }
};

TEST_F(ItemWindow, TheGunPageShowsTheStore) {
    prefs.set_int("cnt_gun3", 12);
    prefs.set_int("has_gun3", 1);
    prefs.set_int("cnt_gun4", 4);
    prefs.set_int("has_gun4", 1);
    prefs.set_int("has_gun5", 1);  // owned, every copy combined away
    prefs.set_int("has_gun41", 1);
    prefs.set_int("cnt_gun40", 9);
    prefs.set_int("e_gun", 47);
    tab_to(3);
    EXPECT_EQ(tc->tab, 3);
    int shown = 0;
    for (auto* s : tc->slot) shown += s->shown() ? 1 : 0;
    EXPECT_EQ(shown, 48);
    auto i = [](int g) { return static_cast<std::size_t>(g - 1); };
    EXPECT_EQ(text(tc->item1_count[i(3)]), "12/5");
    EXPECT_EQ(sprite(tc->item1_bt_merge[i(3)]), tc->spr_bt[1]);
    EXPECT_EQ(text(tc->item1_count[i(4)]), "4/5");
    EXPECT_EQ(sprite(tc->item1_bt_merge[i(4)]), tc->spr_bt[0]);
    EXPECT_FALSE(black(tc->item1_img[i(5)]));
    EXPECT_EQ(text(tc->item1_count[i(5)]), "0/5");
    EXPECT_TRUE(black(tc->item1_img[i(6)]));
    EXPECT_EQ(text(tc->item1_count[i(41)]), "보유중");
    EXPECT_EQ(text(tc->item1_count[i(42)]), "미보유");
    EXPECT_FALSE(tc->item1_bt_merge[i(41)]->shown());
    // Grade 40: its count and highlight, but no combine button.
    EXPECT_EQ(text(tc->item1_count[i(40)]), "9/5");
    EXPECT_EQ(sprite(tc->item1_bt_merge[i(40)]), tc->spr_bt[1]);
    EXPECT_FALSE(tc->item1_bt_merge[i(40)]->shown());
    EXPECT_TRUE(tc->item1_bt_merge[i(39)]->shown());
    // The equipped row, and exactly one lit tab.
    for (int g = 1; g <= 48; ++g)
        EXPECT_EQ(sprite(tc->item1_bt_equip[i(g)]), tc->spr_bt[g == 48 ? 1 : 0]) << g;
    for (std::size_t b = 0; b < 9; ++b) EXPECT_EQ(sprite(tc->bt_img[b]), tc->spr_bt[b == 2 ? 1 : 0]);

    // To the vest: 30 rows.
    tab_to(2);
    shown = 0;
    for (auto* s : tc->slot) shown += s->shown() ? 1 : 0;
    EXPECT_EQ(shown, 30);
    EXPECT_EQ(text(tc->item1_attr[0]).substr(0, 9), "치명타");
    tab_to(4);
    EXPECT_EQ(text(tc->item1_attr[0]), "초당 1.4발");
    EXPECT_EQ(text(tc->item1_attr[29]), "초당 8.4발");
}

TEST_F(ItemWindow, RedrawsAfterAnOutsideChangeOnlyForTheOpenKind) {
    tab_to(3);
    pause();
    const auto clicks = heard("button_click");
    prefs.set_int("cnt_gun7", 6);
    prefs.set_int("has_gun7", 1);
    tc->setItemStatus(2);  // not the open tab
    EXPECT_EQ(text(tc->item1_count[6]), "0/5");
    tc->setItemStatus(3);
    EXPECT_EQ(text(tc->item1_count[6]), "6/5");
    EXPECT_FALSE(black(tc->item1_img[6]));
    EXPECT_EQ(heard("button_click"), clicks) << "a drop's redraw is silent";

    // The supply page's counts and caps.
    prefs.set_int("supply1_cnt", 999);
    prefs.set_int("supply2_cnt", 5000);
    prefs.set_int("supply9_cnt", 3);
    tab_to(6);
    EXPECT_EQ(text(tc->item2_count[0]), "x999개");
    EXPECT_EQ(text(tc->item2_count[1]), "x5000개");
    prefs.set_int("supply1_cnt", 1000);
    tc->click_tab(tc->tab);
    EXPECT_EQ(text(tc->item2_count[0]), "x1000개 <color=#FFB400>(MAX)</color>");
    const std::string t9 = text(tc->item2_total_attr[8]);
    EXPECT_EQ(t9.substr(t9.size() - 3), "초");
    EXPECT_NE(text(tc->item2_total_attr[2]).find(" -"), std::string::npos);
    EXPECT_NE(text(tc->item2_total_attr[0]).find("(제한 개수 : 1000개)"), std::string::npos);
    prefs.set_int("food3_cnt", 2);
    tab_to(7);
    EXPECT_EQ(text(tc->item3_count[2]), "x2개");
}

TEST_F(ItemWindow, EquipAndCombineThroughTheRowButtons) {
    tab_to(4);
    auto* sm = game::spec_manager::Instance();
    sm->setSpec();
    const float slow = sm->speed;
    // Not owned: refused, nothing written.
    pause();
    const auto refusals = heard("button_art1");
    ASSERT_TRUE(eng.input.press(row(30, "item1_bt_equip")));
    EXPECT_EQ(heard("button_art1"), refusals + 1);
    EXPECT_EQ(prefs.get_int("e_hand"), 0);
    // Owned with no copy: equipped, and the next hit uses it.
    prefs.set_int("has_hand30", 1);
    prefs.set_int("guide", 4);
    pause();
    ASSERT_TRUE(eng.input.press(row(30, "item1_bt_equip")));
    EXPECT_EQ(prefs.get_int("e_hand"), 29);
    EXPECT_LT(sm->speed, slow);
    // The equip is guide step 4's action: the chain takes it and moves on.
    EXPECT_EQ(prefs.get_int("guide"), 5);
    EXPECT_EQ(sprite(tc->item1_bt_equip[29]), tc->spr_bt[1]);
    EXPECT_EQ(sprite(tc->item1_bt_equip[0]), tc->spr_bt[0]);

    // Combine: 14 of grade 2 leave 4 and make 2 of grade 3, which shows owned at once.
    prefs.set_int("cnt_hand2", 14);
    prefs.set_int("has_hand2", 1);
    tc->click_tab(4);
    auto* up = game::saveData::Instance();
    pause();  // the guide's upload answers and its overlay goes
    up->compose = false;
    ASSERT_TRUE(eng.input.press(row(2, "item1_bt_merge")));
    EXPECT_EQ(prefs.get_int("cnt_hand2"), 4);
    EXPECT_EQ(prefs.get_int("cnt_hand3"), 2);
    EXPECT_EQ(prefs.get_int("has_hand3"), 1);
    EXPECT_TRUE(up->compose);
    EXPECT_EQ(text(tc->item1_count[1]), "4/5");
    EXPECT_EQ(text(tc->item1_count[2]), "2/5");
    EXPECT_FALSE(black(tc->item1_img[2]));
    // Four left: refused, nothing changes, the upload flag still raised.
    up->compose = false;
    pause();
    ASSERT_TRUE(eng.input.press(row(2, "item1_bt_merge")));
    EXPECT_EQ(prefs.get_int("cnt_hand2"), 4);
    EXPECT_TRUE(up->compose);
    // On the supply tab both do nothing at all.
    tab_to(6);
    tc->bt_equipment(0);
    tc->bt_combine(0);
    EXPECT_EQ(prefs.get_int("e_hand"), 29);
}

class Draw : public ItemWindow {
protected:
    void SetUp() override {
        ItemWindow::SetUp();
        prefs.set_text("ruby", "1000");
    }
};

TEST_F(Draw, ATabSwitchDuringTheDrawDoesNotChangeTheDrawnKind) {
    eng.fake_http()->reply("zelk_garchar_ver4.php", Fake::body("ok.7,9,12,3,3,3,1,2,5,8,30", 1.0));
    tc->bt_garcher2(3);  // eleven guns
    ASSERT_TRUE(tc->isGacharing);
    EXPECT_EQ(tc->tab, 3);
    // During the request: the item window switches to the vest, and another draw is pressed.
    tc->click_tab(2);
    tc->bt_garcher1(5);
    tc->play_garcher(1);
    EXPECT_EQ(tc->tab, 2);
    EXPECT_EQ(eng.fake_http()->requests_to("zelk_garchar_ver4.php").size(), 1u);
    eng.advance(1.0);  // the reply: the reveal starts
    tc->click_tab(9);
    eng.advance(6.0);  // nine new grades pause 0.5 s each
    EXPECT_FALSE(tc->isGacharing);
    EXPECT_EQ(prefs.get_int("cnt_gun3"), 3);
    EXPECT_EQ(prefs.get_int("has_gun30"), 1);
    EXPECT_EQ(prefs.get_int("cnt_jjokki3"), 0);
    EXPECT_EQ(prefs.get_int("cnt_small_gun3"), 0);
    EXPECT_EQ(prefs.get_text("ruby"), "900");  // the gun's price, not another kind's
    EXPECT_EQ(prefs.get_int("garchar_count"), 11);
    EXPECT_EQ(prefs.get_int("garchar_point"), 11);
    EXPECT_TRUE(tc->bt_garchar_winClose->shown());
}

TEST_F(Draw, RefusedAndFailedDrawsChangeNothing) {
    // Locked kinds and short balances leave `tab` on the pressed kind and send nothing.
    prefs.set_int("step", 450);
    tc->bt_garcher1(8);
    EXPECT_EQ(tc->tab, 8);
    EXPECT_FALSE(tc->isGacharing);
    prefs.set_text("ruby", "9");
    tc->bt_garcher1(3);
    EXPECT_FALSE(tc->isGacharing);
    prefs.set_text("ruby", "99");
    tc->bt_garcher1(6);
    EXPECT_FALSE(tc->isGacharing);
    EXPECT_TRUE(eng.fake_http()->requests_to("zelk_garchar_ver4.php").empty());

    // A reply that is not a whole draw of the kind: nothing granted, nothing taken.
    prefs.set_text("ruby", "10");
    for (const char* bad : {"ok.41", "ok.3,4", "ok.", "ok.x", "false", ""}) {
        SCOPED_TRACE(bad);
        eng.fake_http()->reply("zelk_garchar_ver4.php", Fake::body(bad, 0.1));
        tc->bt_garcher1(3);
        ASSERT_TRUE(tc->isGacharing);
        tc->win_garcher_close();
        EXPECT_TRUE(tc->win_garchar->shown()) << "no closing during a draw";
        eng.advance(0.5);
        EXPECT_FALSE(tc->isGacharing);
        EXPECT_EQ(prefs.get_text("ruby"), "10");
        EXPECT_EQ(prefs.get_int("garchar_count"), 0);
        tc->win_garcher_close();
        EXPECT_FALSE(tc->win_garchar->shown());
    }
}

TEST(DrawRules, PricesAndColourTiers) {
    using T = game::tab_controler;
    EXPECT_EQ(T::price(3, 1), 10);
    EXPECT_EQ(T::price(9, 2), 100);
    EXPECT_EQ(T::price(1, 3), 500);
    EXPECT_EQ(T::price(6, 1), 100);
    EXPECT_EQ(T::price(7, 2), 1000);
    EXPECT_EQ(T::price(6, 3), 5000);
    EXPECT_EQ(T::price(3, 4), 0);
    for (auto [g, tier] : {std::pair{-1, 0}, {0, 0}, {9, 0}, {10, 1}, {27, 2}, {28, 3}, {45, 4}, {46, 0}})
        EXPECT_EQ(T::getGarcharBoxColor(g), tier) << g;
}

}  // namespace
