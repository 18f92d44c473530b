// Targets: hit points, the bar, kills and what they pay and count, the frontier, the side modes'
// hand-off.
#include <string>

#include "battle_fixture.hpp"
#include <vector>

#include "engine/http.hpp"
#include "game/core/events.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/game_setting.hpp"
#include "game/meta/guide_quest.hpp"
#include "game/modes/Game_dungeon.hpp"
#include "game/modes/Game_top.hpp"
#include "game/modes/Game_week_dungeon.hpp"
#include "game/modes/Game_worldboss.hpp"
#include "game/modes/game_pvp.hpp"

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
    // Without the guide chain in the scene the progress still counts.
    guide->object().destroy();
    at(3);
    EXPECT_EQ(prefs.get_int("guide_amount"), 4);
    EXPECT_EQ(prefs.get_text("total_kills"), "4");
    prefs.set_text("total_kills", "12x");  // a broken counter is left as it is
    at(4);
    EXPECT_EQ(prefs.get_text("total_kills"), "12x");
}

// A kill's coins leap off the target and land on the ground in front of it: inside the field, and
// so under anything that covers the field (the boss intro).
TEST_F(BattleMonsters, CoinBurstsStayOnTheField) {
    set_monsters(1, 1e30, 100);
    begin();
    engine::Rect field = eng.scenes.find("Canvas/grp_battle")->world_rect();
    engine::Rect target = mm->obj_monster->world_rect();
    bool seen = false;
    for (double t = 0.2; t < 1.5; t += 0.05) {
        at(t);
        for (auto* list : {&mm->gold_effect1, &mm->gold_effect2, &mm->gold_effect3})
            for (auto* coin : *list) {
                if (!coin->visible()) continue;
                seen = true;
                engine::Rect r = coin->world_rect();
                engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
                EXPECT_TRUE(field.contains(centre)) << coin->name() << " at " << centre.x << "," << centre.y << " t " << t;
                EXPECT_GT(centre.x, target.x - 150) << t;  // in front of the target, not off by the soldier
            }
    }
    EXPECT_TRUE(seen);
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
    // A guide step done forces an upload, which answers.
    eng.fake_http()->reply_always("zelk_item_update_ver_s5.php", engine::FakeHttpTransport::body("ok"));
    int reports = 0;
    game::Subscription heard = game::events().on<game::GuideProgress>([&reports](const game::GuideProgress&) { ++reports; });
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
        const int reports_before = reports;
        const BigInt gold = big(prefs.get_text("gold").c_str());
        at(t);
        press_boss();
        at(t + 3);  // the boss fell at its first hit
        ASSERT_FALSE(sc->isBosstime);
        ++kills;
        EXPECT_EQ(big(prefs.get_text("gold").c_str()) - gold, BigInt(20 * (1000 + step - 1)));
        EXPECT_EQ(prefs.get_text("total_boss_kills"), std::to_string(kills));
        EXPECT_EQ(prefs.get_text("total_boss_kills_mis_now"), std::to_string(kills));
        EXPECT_EQ(reports - reports_before, c.guide_reports);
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

TEST_F(BattleMonsters, EveryStageKillIsReportedOnceItIsPaidAndCounted) {
    set_monsters(1, 1, 100);
    prefs.set_int("step", 3);
    prefs.set_text("gold", "0");
    ASSERT_NE(game::game_setting::Instance(), nullptr);
    game::game_setting& screen = *game::game_setting::Instance();  // the scene's low-power screen
    struct Heard {
        game::Kill kill;
        std::string total_kills, total_boss_kills;
        int step;
    };
    std::vector<Heard> kills;
    std::vector<game::StageCleared> clears;
    game::Subscription on_kill = game::events().on<game::Kill>([&](const game::Kill& k) {
        kills.push_back({k, prefs.get_text("total_kills"), prefs.get_text("total_boss_kills"), prefs.get_int("step")});
    });
    game::Subscription on_clear =
        game::events().on<game::StageCleared>([&](const game::StageCleared& c) { clears.push_back(c); });
    begin();
    at(0.2);  // the first target of 1-3 fell at 0.18
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0].kill.step, 3);
    EXPECT_EQ(kills[0].kill.substage, 3);
    EXPECT_FALSE(kills[0].kill.boss);
    EXPECT_EQ(kills[0].total_kills, "1");
    EXPECT_EQ(screen.cnt_kill_monster, 0);  // the low-power screen is not up

    prefs.set_int("lowpower", 1);
    at(29);
    press_boss();
    kills.clear();
    screen.clear_tallies();
    at(32);
    ASSERT_FALSE(kills.empty());
    const Heard& boss = kills.front();
    EXPECT_TRUE(boss.kill.boss);
    EXPECT_EQ(boss.kill.stage, 1);
    EXPECT_EQ(boss.kill.substage, 3);  // the one fought, though the stage has moved on
    EXPECT_EQ(boss.step, 4);
    EXPECT_EQ(boss.total_boss_kills, "1");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].substage, 3);
    EXPECT_EQ(screen.cnt_kill_boss_monster, 1);
    EXPECT_EQ(screen.cnt_kill_monster, static_cast<int>(kills.size()) - 1);
    EXPECT_EQ(screen.txt_kill_boss_monster->text()->text, "보스 몬스터 킬 수 x1 마리");
    EXPECT_TRUE(screen.cnt_gold.sign() > 0);  // the gold of the kills, heard from goodsManager
}

TEST_F(BattleMonsters, EachSideModeRunsOnItsOwnHandlersAndNothingRunsWithoutThem) {
    set_monsters(1, 1e30, 100);
    begin();
    // The modes as the main scene holds them.
    auto& top = *game::Game_top::Instance();
    auto& week = *game::Game_week_dungeon::Instance();
    auto& pvp = *game::game_pvp::Instance();
    at(1);
    auto* sm = game::spec_manager::Instance();
    sm->power = BigInt(5);
    auto take_over = [&](bool game::game_scene1::*flag) {
        mm->stopDelay();
        sc->isGameover = true;
        mm->isalive = false;
        for (auto* f : {&sc->isDungeon, &sc->isWorldboss, &sc->isTop, &sc->isWeekDungeon, &sc->isPvP}) *f = false;
        sc->*flag = true;
        sc->playStart();
    };
    prefs.set_text("gold", "0");
    const std::string kills = prefs.get_text("total_kills");

    // The tower and the weekday dungeon: a target with hit points, its death and its counter.
    struct Case {
        bool game::game_scene1::*flag;
        engine::GameObject* target;
        int* left;
        int before;
    } cases[] = {
        {&game::game_scene1::isTop, mm->obj_monster_grp_top, &top.monster_now_count, 10},
        {&game::game_scene1::isWeekDungeon, mm->obj_monster_grp_week_dun, &week.monster_now_count, 20},
    };
    for (const Case& c : cases) {
        take_over(c.flag);
        EXPECT_TRUE(c.target->shown());
        EXPECT_FALSE(mm->obj_monster_hp->shown());
        EXPECT_TRUE(mm->isalive);
        mm->getDamage();
        EXPECT_FALSE(c.target->shown());
        EXPECT_FALSE(mm->isalive);
        EXPECT_EQ(*c.left, c.before - 1);
        mm->getDamage();  // a dead target takes nothing
        EXPECT_EQ(*c.left, c.before - 1);
    }

    // The duel: the opponent instead of a target, and the player's total.
    pvp.int_total_dam_enemy = BigInt(7);
    take_over(&game::game_scene1::isPvP);
    EXPECT_TRUE(mm->pvp_usr->shown());
    EXPECT_EQ(pvp.int_total_dam_enemy, BigInt());
    mm->getDamage();
    mm->getDamage();
    EXPECT_EQ(pvp.int_total_dam_enemy, BigInt(10));
    EXPECT_TRUE(mm->isalive);

    // A mode that is not in the scene: its flag stops the stage, and nothing else happens.
    top.object().destroy();
    take_over(&game::game_scene1::isTop);
    EXPECT_FALSE(mm->isalive);
    mm->getDamage();
    EXPECT_EQ(prefs.get_text("gold"), "0");  // the modes pay their own rewards, and here none
    EXPECT_EQ(prefs.get_text("total_kills"), kills);
}

}  // namespace
}  // namespace battle_test
