// The item-collection sets and the reward-piece and bullet tabs in "MainScene" as the game builds
// it: the completion rule (equal, not at least; empty slots never count) in both copies of the
// flags, the set window's frames, captions and rows per tab, the damage model's final attack
// moving only once the window is drawn, and the two lists of the collection tab.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/battle/spec_manager.hpp"
#include "game/collection/Game_myspec.hpp"
#include "game/collection/collect_tab.hpp"
#include "game/collection/game_collect.hpp"
#include "game/core/LVManaver.hpp"
#include "game/growth/growth_fixture.hpp"

namespace {

using engine::GameObject;
namespace row = game::data::row;

// The singletons are fetched after start(), once the scene exists. The wrapper around start()
// matters because a fatal failure inside a called function would otherwise end that function alone
// and let the setup go on.
class Sets : public growth_test::GrowthTest {
protected:
    game::Game_myspec* sheet = nullptr;
    game::game_collect* gc = nullptr;
    game::spec_manager* sm = nullptr;
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start());
        sheet = game::Game_myspec::Instance();
        gc = game::game_collect::Instance();
        sm = game::spec_manager::Instance();
        ASSERT_TRUE(sheet && gc && sm);
    }
    // Pads the grades to six with 0, which stands for an empty slot: {5, 6, 7} becomes 5, 6, 7, 0,
    // 0, 0. The needed count is given separately, so a set can list more grades than it asks for.
    static row::item_collect set(std::vector<int> grades, int need) {
        row::item_collect r;
        grades.resize(6, 0);
        r.item1 = grades[0], r.item2 = grades[1], r.item3 = grades[2];
        r.item4 = grades[3], r.item5 = grades[4], r.item6 = grades[5];
        r.item_need_cnt = need;
        r.effect = 10;
        r.type = "총";
        return r;
    }
    // A row's first two children are its bonus line and its title, so the item slots start at
    // child 2; slot 3 is child 5.
    static GameObject* slot(GameObject* r, int k) { return r->child(static_cast<std::size_t>(2 + k)); }
    static std::string sprite(GameObject* o) { return o && o->image() ? o->image()->sprite : std::string(); }
};

TEST_F(Sets, CompletionRuleInBothCopies) {
    game::data::item_collect t;
    t.sheets.push_back({"gun", {set({5, 6, 7}, 3), set({1, 2, 3, 4}, 3), set({}, 0)}});
    // The collection and the damage model hold separate flags, computed by separate methods. Both
    // get the same table here so that their results can be compared one by one.
    gc->item_collect = sm->item_collect = &t;
    struct Case {
        const char* what;
        std::vector<int> owned;  // gun grades ever owned
        std::vector<int> flags;  // of the three sets
    };
    // Set 2 lists four grades but asks for three. Owning 1, 2 and 3 counts 3 and completes it;
    // owning 4 as well counts 4, which differs from 3, and the flag goes back to 0. Set 3 lists
    // nothing and asks for 0, so its count of 0 matches in all cases.
    const Case cases[] = {
        {"nothing owned: only the set asking for none", {}, {0, 0, 1}},
        {"two of three", {5, 6}, {0, 0, 1}},
        {"all three", {5, 6, 7}, {1, 0, 1}},
        {"three of four asked for three", {1, 2, 3}, {0, 1, 1}},
        {"four of four is more than three: not complete", {1, 2, 3, 4}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the grades the table uses before setting the owned ones, so nothing carries over
        // from the previous case.
        for (int g = 1; g <= 7; ++g) prefs.set_int("has_gun" + std::to_string(g), 0);
        for (int g : c.owned) prefs.set_int("has_gun" + std::to_string(g), 1);
        gc->setItemCollect(0);
        sm->setItemCollect(0);
        for (std::size_t i = 0; i < c.flags.size(); ++i) {
            EXPECT_EQ(gc->arr_item_collect1[i], c.flags[i]) << i;
            EXPECT_EQ(sm->arr_item_collect1[i], c.flags[i]) << i;
        }
        EXPECT_EQ(gc->arr_item_collect1[3], 0);  // past the table
    }
    // The last case left set 3 complete, so a 1 still in place shows that the unknown kind did not
    // clear the gun flags.
    gc->setItemCollect(7);  // not a kind: nothing
    EXPECT_EQ(gc->arr_item_collect1[2], 1);
}

TEST_F(Sets, TheWindowDrawsEachTabWithItsFramesAndRows) {
    // The same two pictures serve two purposes: index 0 frames an owned item and marks the
    // selected tab, index 1 frames a missing item and marks the other tabs.
    const auto& owned = sheet->spr_tab[0];
    const auto& missing = sheet->spr_tab[1];
    for (int g : {1, 2, 3}) prefs.set_int("has_gun" + std::to_string(g), 1);
    prefs.set_int("has_helmet1", 1);
    sheet->openWindow();
    ASSERT_TRUE(eng.input.press("Canvas/win_myspec/panel/bt_collect"));
    ASSERT_TRUE(sheet->win_collect->shown());

    // Gun set 3 holds grades 3, 2, 1: all owned; its empty fourth slot is framed as missing.
    GameObject* r = sheet->obj_collect_list[2];
    EXPECT_EQ(text(r->child(0)), "최종 공격력 +30%");
    EXPECT_EQ(text(r->child(1)), "FFF 세트");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(sprite(slot(r, k)), owned) << k;
    EXPECT_EQ(sprite(slot(r, 3)), missing);
    // Within a slot, child 0 is the item picture, child 1 the kind caption and child 2 the grade
    // label. The set lists its grades as 3, 2, 1, so slot 0 shows grade 3.
    EXPECT_EQ(sprite(slot(r, 0)->child(0)), "items/gun/3");
    EXPECT_EQ(text(slot(r, 0)->child(2)), game::LVManaver::label(3));
    // An empty slot still gets its kind caption, but its grade label is blank.
    EXPECT_EQ(text(slot(r, 5)->child(1)), "총");
    EXPECT_EQ(text(slot(r, 5)->child(2)), "");
    // The last gun set is drawn too.
    EXPECT_FALSE(text(sheet->obj_collect_list[47]->child(1)).empty());
    EXPECT_TRUE(sheet->obj_contents[0]->shown());

    // The helmet tab leaves an empty slot's frame as it was and still captions it.
    GameObject* h = sheet->obj_collect_list2[0];
    // A made-up picture name that drawing would not produce: if it is still there after the tab is
    // drawn, the frame was left alone.
    slot(h, 5)->image()->sprite = "marker";
    ASSERT_TRUE(eng.input.click(*sheet->img_tab[1]));
    // Exactly one of the three lists is visible, the one whose tab was clicked.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(sheet->obj_contents[static_cast<std::size_t>(j)]->shown(), j == 1);
    EXPECT_EQ(sprite(sheet->img_tab[1]), owned);
    EXPECT_EQ(sprite(sheet->img_tab[0]), missing);
    EXPECT_EQ(sprite(slot(h, 0)), owned);
    EXPECT_EQ(sprite(slot(h, 5)), "marker");
    EXPECT_EQ(text(slot(h, 5)->child(1)), "뚜껑");
    EXPECT_EQ(sheet->obj_collect_list2.size(), 38u);
    EXPECT_TRUE(sheet->obj_collect_list2[37]->shown());

    sheet->refreshCollect();
    EXPECT_TRUE(sheet->win_msg_collect->shown());
    sheet->close_refreshCollect();
    sheet->closeWinCollect();
    EXPECT_FALSE(sheet->win_collect->shown());
}

TEST_F(Sets, AnItemObtainedCountsOnlyOnceTheWindowIsDrawn) {
    const engine::BigInt before = sm->finalDamage(sm->getDamage());
    // Writes to the store alone. The damage model works from its flags, which are not recomputed
    // until the window opens, so the attack must stay the same until then.
    prefs.set_int("has_knife1", 1);  // completes knife set 1
    EXPECT_EQ(sm->finalDamage(sm->getDamage()), before);
    EXPECT_EQ(gc->arr_item_collect3[0], 0);
    sheet->openWinCollect();
    // Opening the window recomputes both copies of the flags; the higher attack below depends on
    // the damage model's copy.
    EXPECT_EQ(gc->arr_item_collect3[0], 1);
    EXPECT_EQ(sm->arr_item_collect3[0], 1);
    EXPECT_GT(sm->finalDamage(sm->getDamage()), before);
}

class RewardTabs : public growth_test::GrowthTest {
protected:
    game::collect_tab* ct = nullptr;
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start());
        ct = game::collect_tab::Instance();
        ASSERT_NE(ct, nullptr);
    }
    // Reads one text of a piece row by child number: 3 is the name, 7 the held count and 8 the
    // total bonus.
    std::string piece(std::size_t i, std::size_t child) { return text(ct->list_parch[i]->child(child)); }
};

TEST_F(RewardTabs, StartsOnTheRegisterAndListsWhatIsHeld) {
    EXPECT_TRUE(ct->win_tab[0]->shown());
    EXPECT_FALSE(ct->win_tab[1]->shown());
    EXPECT_EQ(ct->img_bt[0]->image()->sprite, ct->spr_bt[1]);

    prefs.set_int("cnt_parch2", 3);
    prefs.set_int("cnt_bullet5", 2);
    ct->click_tab(0);  // switches only
    // Row texts are filled when their own tab is clicked. Going to the register tab leaves the
    // piece list blank, although the store already holds three copies.
    EXPECT_EQ(piece(1, 7), "");
    ct->click_tab(1);
    // The second round clicks the tab that is already open. The texts must come out the same, and
    // the size check after the loop shows that no rows were added.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_TRUE(ct->win_tab[1]->shown());
        EXPECT_FALSE(ct->win_tab[0]->shown());
        EXPECT_EQ(piece(1, 3), "황금 조각 2");
        EXPECT_EQ(text(ct->list_parch[1]->child(4)->child(0)), "개당 최종 공격력 +400%");
        EXPECT_EQ(piece(1, 7), "보유 개수 : x3개");
        // Index 1 is piece 2: three copies at 400 percent each make 1200.
        EXPECT_EQ(piece(1, 8), "▶ 최종 공격력 +1200% 증가");
        EXPECT_EQ(piece(0, 7), "보유 개수 : x0개");
        EXPECT_EQ(piece(0, 8), "▶ 최종 공격력 +0% 증가");
        ct->click_tab(1);
    }
    EXPECT_EQ(ct->list_parch.size(), 19u);
    ct->click_tab(2);
    EXPECT_EQ(text(ct->list_bullet[4]->child(7)), "보유 개수 : x2개");
    EXPECT_EQ(text(ct->list_bullet[4]->child(8)), "▶ 최종 공격력 +100% 증가");
    // Here index 1 is the picture of the selected button and index 0 that of the others, the
    // reverse of the set window's tab pictures.
    EXPECT_EQ(ct->img_bt[2]->image()->sprite, ct->spr_bt[1]);
    EXPECT_EQ(ct->img_bt[1]->image()->sprite, ct->spr_bt[0]);
}

}  // namespace
