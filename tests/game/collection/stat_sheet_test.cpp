// The stat sheet as "MainScene" builds it: the damage figures are the damage model's own, the
// stage line at a stage's last step and the next one, the ad-buff and package lines, the supply
// lines with their decimals, and the level line rewritten while the sheet stays open.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/collection/Game_myspec.hpp"
#include "game/core/numToStr.hpp"
#include "game/growth/growth_fixture.hpp"

namespace {

using engine::BigInt;

// open() needs the scene, so start() must run before it. It fetches the sheet, opens it and checks
// that it is shown; a fatal failure in it ends open() alone, not the test that called it.
class StatSheet : public growth_test::GrowthTest {
protected:
    game::Game_myspec* sheet = nullptr;
    void open() {
        sheet = game::Game_myspec::Instance();
        ASSERT_NE(sheet, nullptr);
        sheet->openWindow();
        ASSERT_TRUE(sheet->win_myspec->shown());
    }
    std::string slot(int i) { return text(sheet->txt_mySpec[static_cast<std::size_t>(i)]); }
};

TEST_F(StatSheet, DamageFiguresAreTheDamageModels) {
    start();
    // The values are stored before the sheet opens, because opening is what writes the figures.
    prefs.set_int("e_gun", 12);
    prefs.set_int("gun_enhence", 7);
    prefs.set_int("collect_3", 2);
    prefs.set_int("food2_cnt", 4);
    open();
    auto* sm = game::spec_manager::Instance();
    auto f = [](const BigInt& v) { return game::numToStr::format(v); };
    // The critical, pass, head and super figures all start from the same getDamage() value, and
    // finalDamage() is applied last. Another order would give other numbers than the sheet's.
    EXPECT_EQ(slot(6), f(sm->finalDamage(sm->getDamage())));
    EXPECT_EQ(slot(7), f(sm->finalDamage(sm->getCriDamage(sm->getDamage()))));
    EXPECT_EQ(slot(8), f(sm->finalDamage(sm->getPassDamage(sm->getDamage()))));
    EXPECT_EQ(slot(9), f(sm->finalDamage(sm->getHeadDamage(sm->getDamage()))));
    EXPECT_EQ(slot(42), f(sm->finalDamage(sm->getSuperDamage(sm->getDamage()))));
    EXPECT_EQ(slot(36), "+210%");
    EXPECT_EQ(slot(47), "+120%");
    EXPECT_EQ(slot(5), "1000");
}

TEST_F(StatSheet, LinesTable) {
    struct Case {
        const char* what;
        std::map<std::string, int> store;
        std::map<int, std::string> slots;
    };
    // Step 100 is still stage 2: (100-1)/50+1 = 2 and (100-1)%50+1 = 50. Step 101 begins stage 3.
    // At ad level 3 one bonus of 25000 appears in two forms, plain and split at ten thousand as 2만
    // 5000.
    const Case cases[] = {
        {"a stage's last step", {{"step", 100}}, {{3, "스테이지 2-50"}}},
        {"the next stage's first", {{"step", 101}}, {{3, "스테이지 3-1"}}},
        {"ad level 3: plain against big-number text", {{"item_advertise", 3}},
         {{27, "+25000%"}, {28, "+2만 5000%"}}},
        {"no package", {{"package_step", 0}}, {{14, "+0%"}, {20, "+0%"}}},
        {"supplies", {{"supply9_cnt", 3}, {"supply1_cnt", 10}, {"supply3_cnt", 5}},
         {{18, "+0.15초"}, {15, "2.70%"}, {16, "-0.5%"}}},
        {"medals and pieces", {{"order_num1", 1}, {"order_num5", 2}, {"cnt_parch14", 1}, {"cnt_bullet5", 1}},
         {{21, "+110%"}, {63, "+800%"}, {79, "+50%"}}},
        {"a corrupt negative count shows none", {{"ability_atk", -4}}, {{30, "+0%"}}},
        {"levels past the tables read 0", {{"enhence5_lv", 999999}, {"item_enhence3", 999999}},
         {{10, "0.00%"}, {45, "+0%"}}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [k, v] : c.store) prefs.set_int(k, v);
        open();
        for (const auto& [i, t] : c.slots) EXPECT_EQ(slot(i), t) << i;
        // Puts back what the case changed so that the next one starts clean. "step" and
        // "enhence5_lv" go back to 1, the other keys to 0.
        for (const auto& [k, v] : c.store) prefs.set_int(k, k == "step" || k == "enhence5_lv" ? 1 : 0);
        sheet->closeWindow();
    }
}

TEST_F(StatSheet, LevelChangeRewritesOnlyTheLevelLines) {
    start();
    open();
    const std::string attack = slot(6);
    prefs.set_int("char_lv", 7);
    // A new gun is stored as well, so that a full redraw would show in the attack figure. After
    // the level refresh, the attack text must still be the one read before.
    prefs.set_int("e_gun", 20);
    prefs.set_text("total_kills", "123456");
    sheet->refreshLevelSys();
    EXPECT_EQ(slot(78), "LV 7");
    EXPECT_EQ(slot(80), "12만 3456");
    EXPECT_EQ(slot(6), attack);
}

TEST_F(StatSheet, RefusedWhileASideModeRuns) {
    start();
    sc->isDungeon = true;
    auto* s = game::Game_myspec::Instance();
    // Calls openWindow() directly, since the fixture's open() insists that the sheet appears. The
    // refusal must also show a message, whose wording is not checked.
    s->openWindow();
    EXPECT_FALSE(s->win_myspec->shown());
    EXPECT_FALSE(msg().empty());
}

}  // namespace
