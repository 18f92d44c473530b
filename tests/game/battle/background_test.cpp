// The backdrop: materials by stage and mode, the scroll of a walk and the switch back to shooting.
#include <string>

#include "battle_fixture.hpp"

namespace battle_test {
namespace {

using BattleBackdrop = BattleTest;

TEST_F(BattleBackdrop, MaterialsByStageAndMode) {
    begin();
    auto* bg = game::background::Instance();
    auto material = [bg] { return bg->render->material; };
    auto layer = [bg] { return bg->stg_effect[0]->shown(); };
    struct Case {
        int stage;
        const char* material;
    } stages[] = {{1, "bg/bg_stage1"},  {5, "bg/bg_stage5"},  {6, "bg/bg_dun1"},  {7, "bg/bg_pvp"},
                  {8, "bg/bg_stage3"},  {9, "bg/bg_stage2"},  {10, "bg/bg_dun2"}, {12, "bg/bg_stage1"},
                  {24, "bg/bg_stage6"}, {26, "bg/bg_stage7"}, {32, "bg/bg_dun3"}, {38, "bg/bg_stage4"}};
    for (const auto& c : stages) {
        bg->setBg(c.stage);
        EXPECT_EQ(material(), c.material) << c.stage;
    }
    bg->setBg(39);  // past the table: unchanged
    EXPECT_EQ(material(), "bg/bg_stage4");
    bg->setWorldBg();
    EXPECT_EQ(material(), "bg/bg_pvp");
    EXPECT_TRUE(layer());
    bg->setBg(7);  // the same material, without the world boss's layer
    EXPECT_FALSE(layer());
    bg->setDunBg(4);
    EXPECT_EQ(material(), "bg/bg_dun2");
    bg->setDunBg(5);
    EXPECT_EQ(material(), "bg/bg_dun3");
    bg->setDunBg(6);
    EXPECT_EQ(material(), "bg/bg_dun6");
    bg->setDunBg(9);  // no such material: the renderer has none
    EXPECT_EQ(material(), "");
    bg->setTopBg();
    EXPECT_EQ(material(), "bg/bg_top");
    bg->setWeekDunBg();
    EXPECT_EQ(material(), "bg/bg_week_dungeon");
}

TEST_F(BattleBackdrop, ScrollsWhileTheSoldierWalksAndSwitchesBackOnce) {
    set_monsters(1, 1e30, 100);
    prefs.set_int("step", 51);
    begin();
    auto* bg = game::background::Instance();
    EXPECT_EQ(bg->render->material, "bg/bg_stage2");  // the frontier's stage at the start
    at(0.18);                                         // the kill: half a second of walking
    at(0.68);
    EXPECT_NEAR(bg->offset, 0.5f * 0.32f, 0.02f);
    EXPECT_FLOAT_EQ(bg->render->texture_offset.x, bg->offset);
    // One return dash per walk: the speed lines go back once, not every frame of the fight.
    at(0.7);
    EXPECT_FALSE(sc->char_walk->shown());
    sc->dash_line->rect.position.x = 5;
    at(0.9);
    EXPECT_FLOAT_EQ(sc->dash_line->rect.position.x, 5);
    float before = bg->offset;
    prefs.set_int("lowpower", 1);
    at(1.0);  // the kill at 0.93 in low power: the figure still walks, the backdrop stands
    EXPECT_TRUE(sc->char_walk->shown());
    EXPECT_FLOAT_EQ(bg->offset, before);
}

}  // namespace
}  // namespace battle_test
