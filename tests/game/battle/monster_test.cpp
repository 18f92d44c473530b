// Targets: hit points, the bar, kills and what they pay and count, the frontier, the side modes'
// hand-off.
#include <string>

#include "battle_fixture.hpp"
#include "game/core/goodsManager.hpp"
#include "game/meta/guide_quest.hpp"
#include "game/modes/Game_dungeon.hpp"
#include "game/modes/Game_worldboss.hpp"

namespace battle_test {
namespace {

using engine::BigInt;
using BattleMonsters = BattleTest;

BigInt big(const char* s) { return *BigInt::parse(s); }

TEST_F(BattleMonsters, StepsPastTheTableGrowFromStep1400ByTheirFactors) {
    set_monsters(1000, 5, 1);
    monsters.sheets[0].list[1399].hp = 1234567;  // step 1,400
    BigInt s1400(1234567);
    EXPECT_EQ(mm->step_hp(1400, false), s1400);
    EXPECT_EQ(mm->step_hp(1400, true), BigInt(5));  // its own boss column
    EXPECT_EQ(mm->step_hp(1401, false), s1400 * 17 / 10);
    EXPECT_EQ(mm->step_hp(1401, true), s1400 * 17 / 10 * 10);  // not the boss column
    // Each step truncates and the next works on the truncated value.
    BigInt v = s1400;
    for (int s = 1401; s <= 1900; ++s) {
        int f = s <= 1650 ? 17 : s <= 1700 ? 21 : s <= 1800 ? 23 : 25;
        v = v * f / 10;
        if (s == 1650 || s == 1651 || s == 1700 || s == 1701 || s == 1800 || s == 1801 || s == 1900) {
            EXPECT_EQ(mm->step_hp(s, false), v) << s;
        }
    }
    // A broken step fights the nearest real one.
    EXPECT_EQ(mm->step_hp(0, false), BigInt(1000));
    EXPECT_EQ(mm->step_hp(99999, false), v);
}

TEST_F(BattleMonsters, SuppliesCutOrdinaryAndBossHitPointsAndNothingSpawnsWithoutOne) {
    set_monsters(1000, 1000, 1);
    prefs.set_int("supply8_cnt", 500);
    prefs.set_int("supply3_cnt", 100);
    begin();
    EXPECT_EQ(mm->hp, BigInt(500));  // halved
    EXPECT_FLOAT_EQ(mm->obj_monster_hp->slider()->value, 1.0f);
    mm->setMonster(true, 1);
    EXPECT_EQ(mm->hp, BigInt(900));  // a boss only loses supply 3's share
    prefs.set_int("supply8_cnt", 1000);
    mm->setMonster(false, 1);
    EXPECT_EQ(mm->hp, BigInt(1));  // never 0: one hit kills it, and the bar has a length
    EXPECT_EQ(mm->TotalHP, BigInt(1));
}

TEST_F(BattleMonsters, TheBarFallsByTheHitsShareOfTheFullHitPoints) {
    set_monsters(1000000, 1, 1);
    begin();
    auto* sm = game::spec_manager::Instance();
    mm->setMonster(false, 1);
    sm->power = BigInt(250000);
    mm->getDamage();
    EXPECT_FLOAT_EQ(mm->obj_monster_hp->slider()->value, 0.75f);
    sm->power = BigInt(9);  // below a 100,000th: the bar stays, the hit points fall
    mm->getDamage();
    EXPECT_FLOAT_EQ(mm->obj_monster_hp->slider()->value, 0.75f);
    EXPECT_EQ(mm->hp, BigInt(749991));
    sm->power = big("5000000");
    mm->getDamage();
    EXPECT_FLOAT_EQ(mm->obj_monster_hp->slider()->value, 0.0f);
    EXPECT_FALSE(mm->isalive);
}

TEST_F(BattleMonsters, KillGoldFollowsItsChainAndDoubles) {
    set_monsters(1, 1e30, 100);
    prefs.set_text("gold", "0");
    begin();
    EXPECT_EQ(mm->kill_gold(BigInt(100)), BigInt(200));
    EXPECT_EQ(mm->kill_gold(BigInt(1000)), BigInt(2000));  // a boss: ten times the table's gold
    prefs.set_int("item_advertise", 1);
    EXPECT_EQ(mm->kill_gold(BigInt(100)), BigInt(1200));
    prefs.set_int("item_advertise", 0);
    items.sheets[0].list[2].foot = 10;  // boots grade 3: +10 %
    prefs.set_int("e_foot", 2);
    prefs.set_int("supply2_cnt", 1);  // +300 %
    EXPECT_EQ(mm->kill_gold(BigInt(99)), BigInt((99 + 9) * 4 * 2));
    prefs.set_int("e_foot", 0);
    prefs.set_int("supply2_cnt", 0);
    at(0.18);  // the first kill pays through goodsManager
    EXPECT_EQ(prefs.get_text("gold"), "200");
}

// A corrupt store or table never turns a gold bonus into a loss.
TEST_F(BattleMonsters, NegativeCountsAndCellsGiveNoGoldBonus) {
    begin();
    for (int supply2 : {-10, -2000000000}) {
        prefs.set_int("supply2_cnt", supply2);
        EXPECT_EQ(mm->kill_gold(BigInt(100)), BigInt(200)) << supply2;
    }
    items.sheets[0].list[0].foot = -50;
    EXPECT_EQ(mm->kill_gold(BigInt(100)), BigInt(200));
    prefs.set_int("item_advertise", 1);
    EXPECT_EQ(mm->kill_gold(BigInt(100)), BigInt(1200));
}

TEST_F(BattleMonsters, OrdinaryKillsCountAtAndBelowTheFrontier) {
    set_monsters(1, 1e30, 100);
    prefs.set_int("step", 5);
    prefs.set_int("guide", 1);
    game::guide_quest* guide = game::guide_quest::Instance();
    begin();
    at(0.2);
    EXPECT_EQ(prefs.get_int("kills"), 1);
    EXPECT_EQ(prefs.get_text("total_kills"), "1");
    EXPECT_EQ(prefs.get_text("total_kills_mis_now"), "1");
    EXPECT_EQ(prefs.get_int("guide_amount"), 1);
    at(1);  // the second fell at 0.93
    EXPECT_EQ(prefs.get_int("kills"), 2);
    sc->moveStage(1, 3);
    at(2.0);                               // the target of 1-3 fell at 1.93
    EXPECT_EQ(prefs.get_int("kills"), 2);  // below the frontier: no frontier kill
    EXPECT_EQ(prefs.get_text("total_kills"), "3");
    EXPECT_EQ(prefs.get_int("guide_amount"), 3);
    // Without its owner the guide report is skipped.
    guide->object().destroy();
    at(3);
    EXPECT_EQ(prefs.get_int("guide_amount"), 3);
    EXPECT_EQ(prefs.get_text("total_kills"), "4");
    prefs.set_text("total_kills", "12x");  // a broken counter is left as it is
    at(4);
    EXPECT_EQ(prefs.get_text("total_kills"), "12x");
}

TEST_F(BattleMonsters, OnlyAFrontierBossKillAdvancesTheStep) {
    set_monsters(1e30, 1, 100);
    prefs.set_int("step", 5);
    begin();
    at(29);
    press_boss();
    at(32);  // the boss of 1-5 fell at 31.68
    EXPECT_EQ(prefs.get_int("step"), 6);
    EXPECT_EQ(prefs.get_int("substage"), 6);
    EXPECT_EQ(prefs.get_int("kills"), 0);
    EXPECT_EQ(stage_banner(), "STAGE 1-5 클리어!!");
    EXPECT_EQ(prefs.get_text("total_boss_kills"), "1");

    sc->moveStage(1, 2);  // a replayed boss below the frontier
    at(38);
    clear_banners();
    press_boss();
    ASSERT_TRUE(sc->isBosstime);
    at(42);
    EXPECT_FALSE(sc->isBosstime);
    EXPECT_EQ(prefs.get_text("total_boss_kills"), "2");
    EXPECT_EQ(prefs.get_int("step"), 6);
    EXPECT_EQ(prefs.get_int("substage"), 2);
    EXPECT_EQ(stage_banner(), "");

    sc->moveStage(1, 6);
    prefs.set_int("boss_repeat", 1);
    prefs.set_int("now_boss_stg", 6);
    at(52);  // repeat started it at the cool-down's end; the frontier advances, the stage and title stay
    EXPECT_EQ(prefs.get_int("step"), 7);
    EXPECT_EQ(prefs.get_int("substage"), 6);
    EXPECT_EQ(sc->txt_title_stage->text()->text, "STAGE 1-6");
}

// A boss kill pays 20 times the gold of the step fought (of the frontier step before it advances),
// counts in both boss-kill keys and reports the guide on the guide steps of the first stage.
TEST_F(BattleMonsters, ABossKillPaysItsStepsGoldCountsAndReportsTheGuide) {
    set_monsters(1e30, 1, 0);  // bosses die of their first hit, ordinary targets never
    for (std::size_t r = 0; r < monsters.sheets[0].list.size(); ++r)
        monsters.sheets[0].list[r].gold = 1000.0 + r;
    prefs.set_int("step", 120);
    prefs.set_text("gold", "0");
    begin();
    struct Case {
        int stage, sub, guide;
        int guide_reports;
    } cases[] = {
        {1, 5, 2, 1},  {1, 10, 8, 1}, {1, 20, 9, 1},  {1, 50, 12, 1}, {1, 20, 8, 0},
        {2, 10, 8, 0}, {1, 30, 1, 0}, {1, 40, 11, 1}, {3, 20, 0, 0},  // the frontier, step 120
    };
    double t = 29;
    int kills = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("STAGE " + std::to_string(c.stage) + "-" + std::to_string(c.sub));
        const int step = (c.stage - 1) * 50 + c.sub;
        at(t - 1);
        sc->moveStage(c.stage, c.sub);
        prefs.set_int("guide", c.guide);
        prefs.set_int("guide_amount", 0);
        const BigInt gold = big(prefs.get_text("gold").c_str());
        at(t);
        press_boss();
        at(t + 3);  // the boss fell at its first hit
        ASSERT_FALSE(sc->isBosstime);
        ++kills;
        EXPECT_EQ(big(prefs.get_text("gold").c_str()) - gold, BigInt(20 * (1000 + step - 1)));
        EXPECT_EQ(prefs.get_text("total_boss_kills"), std::to_string(kills));
        EXPECT_EQ(prefs.get_text("total_boss_kills_mis_now"), std::to_string(kills));
        EXPECT_EQ(prefs.get_int("guide_amount"), c.guide_reports);
        EXPECT_EQ(prefs.get_int("step"), step == 120 ? 121 : 120);
        t += 8;
    }
}

TEST_F(BattleMonsters, ALastStepClearPaysAndKeepsTheStep) {
    prefs.set_int("step", 1900);
    begin();
    EXPECT_EQ(mm->spr_monster.size(), 1900u);
    at(29);
    press_boss();
    at(31.2);
    mm->hp = engine::BigInt(1);  // the derived boss of step 1,900 falls to the next hit
    at(33);
    EXPECT_EQ(stage_banner(), "STAGE 38-50 클리어!!");
    EXPECT_EQ(prefs.get_int("step"), 1900);
}

TEST_F(BattleMonsters, SideModesGetTheHitsAndKills) {
    set_monsters(1, 1e30, 100);
    auto& dun = *game::Game_dungeon::Instance();
    auto& wb = *game::Game_worldboss::Instance();
    begin();
    at(1);
    // A dungeon takes the screen as every side mode does.
    mm->stopDelay();
    sc->isGameover = true;
    mm->isalive = false;
    sc->isDungeon = true;
    dun.nowTab = 2;
    dun.nowSubTab = 3;
    prefs.set_text("gold", "0");
    std::string kills = prefs.get_text("total_kills");
    sc->playStart();
    EXPECT_TRUE(mm->obj_monster_grp_dun1->shown());
    EXPECT_FALSE(mm->obj_monster_grp->shown());
    EXPECT_EQ(mm->hp, BigInt(1));
    at(5);  // hits at 1.68, 2.43, 3.18, 3.93 and 4.68, each a kill
    EXPECT_EQ(dun.monster_now_count2, 10);
    EXPECT_EQ(dun.monster_now_count, 15);
    EXPECT_EQ(prefs.get_text("gold"), "0");  // the mode pays its own rewards
    EXPECT_EQ(prefs.get_text("total_kills"), kills);

    mm->stopDelay();
    sc->isDungeon = false;
    sc->isWorldboss = true;
    wb.td = BigInt(5);
    sc->playStart();
    EXPECT_EQ(wb.td, BigInt());
    EXPECT_TRUE(mm->obj_monster_grp_world_boss->shown());
    auto* sm = game::spec_manager::Instance();
    sm->power = BigInt(40);
    mm->getDamage();
    mm->getDamage();
    EXPECT_EQ(wb.td, BigInt(80));
}

}  // namespace
}  // namespace battle_test
