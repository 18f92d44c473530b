// The boss fight on the scene clock: the countdown, the intro, the boss clock, the cool-down and
// the repeat and auto-advance cycles.
#include <string>
#include <utility>

#include "battle_fixture.hpp"

namespace battle_test {
namespace {

using BattleBoss = BattleTest;

const char* const kWait = "쿨타임을 기다려주세요";
const char* const kBusy = "이미 보스를 잡는 중입니다";
const char* const kDefeat = "보스에게 패배하였습니다.\n강해져서 다시 도전해 주세요.";

TEST_F(BattleBoss, CountdownFromTheSceneStartGatesTheFirstStart) {
    begin();
    // The dungeon window's first level refuses a new player once at the scene start.
    const std::size_t refusals = heard("button_art1");
    EXPECT_EQ(sc->txt_boss_coolTime->text()->text, "00:30");
    at(1);
    EXPECT_EQ(sc->txt_boss_coolTime->text()->text, "00:29");
    EXPECT_FALSE(cool->canUseSkill);  // the button's own 5 s sweep from the scene start
    at(5.1);
    EXPECT_TRUE(cool->canUseSkill);
    at(28.5);
    press_boss();
    EXPECT_EQ(msg(), kWait);
    EXPECT_EQ(heard("button_art1"), refusals + 1);
    EXPECT_FALSE(sc->isBosstime);
    at(29);
    EXPECT_EQ(sc->txt_boss_coolTime->text()->text, "00:01");  // the value is 0 already
    press_boss();
    EXPECT_TRUE(sc->isBosstime);
    EXPECT_TRUE(sc->isGameover);
    EXPECT_FALSE(mm->isalive);
    EXPECT_FALSE(mm->bt_boss->shown());
    EXPECT_EQ(heard("boss_alert"), 1u);
    sc->playBossStart();  // during the intro
    EXPECT_EQ(msg(), kBusy);
    at(30);
    EXPECT_EQ(sc->txt_boss_coolTime->text()->text, "00:00");
    at(31);  // the intro's end: the boss of the step, its clock and a 5 s countdown
    EXPECT_FALSE(sc->isGameover);
    EXPECT_TRUE(mm->isalive);
    EXPECT_TRUE(mm->obj_monster_time->shown());
    EXPECT_TRUE(mm->bt_boss_exit->shown());
    EXPECT_EQ(mm->txt_monster_time->text()->text, "10.00s");
    EXPECT_EQ(sc->txt_boss_coolTime->text()->text, "00:05");
    EXPECT_FALSE(cool->canUseSkill);
    EXPECT_FLOAT_EQ(cool->skillFilter->image()->fill_amount, 1.0f);
    at(33);
    clear_banners();
    EXPECT_TRUE(eng.input.click(*mm->bt_boss_exit));  // leaving the fight
    EXPECT_EQ(stage_banner(), "보스모드가 종료되었습니다.");
    EXPECT_FALSE(sc->isBosstime);
    EXPECT_TRUE(mm->bt_boss->shown());
    EXPECT_FALSE(mm->obj_monster_time->shown());
    at(36);
    press_boss();  // the button is still cooling down
    EXPECT_EQ(msg(), kWait);
    at(38.1);
    EXPECT_TRUE(cool->canUseSkill);
    EXPECT_TRUE(mm->bt_boss_effect->particle()->playing);
    press_boss();
    EXPECT_TRUE(sc->isBosstime);
}

// Ticks of 0.1 s counted down from 10 + 0.05 n in single precision until none is left: every second
// supply 9 adds a tick, until the single-precision sum drifts and an even count adds one of its own
// (554, not 555, is the first of 378 ticks).
class BattleBossClock : public BattleTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(BattleBossClock, LastsItsTicksInSinglePrecision) {
    auto [supply9, ticks] = GetParam();
    prefs.set_int("supply9_cnt", supply9);
    begin();
    at(29);
    press_boss();
    const double fight = 31;
    at(fight + 0.1 * ticks - 0.05);
    EXPECT_TRUE(sc->isBosstime);
    EXPECT_EQ(stage_banner(), "");
    at(fight + 0.1 * ticks + 0.001);
    EXPECT_FALSE(sc->isBosstime);
    EXPECT_EQ(stage_banner(), kDefeat);
    EXPECT_EQ(mm->txt_monster_time->text()->text, "0.0s");
    EXPECT_TRUE(mm->isalive);  // an ordinary target of the step at once
    EXPECT_FALSE(mm->obj_monster_time->shown());
    EXPECT_EQ(prefs.get_int("step"), 1);
}

INSTANTIATE_TEST_SUITE_P(Supply9, BattleBossClock,
                         ::testing::Values(std::pair{0, 100}, std::pair{1, 101}, std::pair{2, 101},
                                           std::pair{3, 102}, std::pair{4, 102}, std::pair{40, 120},
                                           std::pair{553, 377}, std::pair{554, 378}));

TEST_F(BattleBoss, AKillInTheLastTenthEndsTheClockWithoutADefeat) {
    begin();
    prefs.set_int("boss_auto", 1);
    // Shots every 0.75 s; the one at 43.5 hits at 43.68, inside the last tick of a fight begun
    // at 33.73 (its clock would run out at 43.73).
    at(31.73);
    press_boss();
    at(43.6);
    ASSERT_TRUE(sc->isBosstime);
    mm->hp = engine::BigInt(1);
    at(43.68);
    EXPECT_FALSE(sc->isBosstime);
    at(43.8);
    EXPECT_EQ(stage_banner(), "STAGE 1-1 클리어!!");
    EXPECT_EQ(prefs.get_int("bossSuccess"), 1);
    EXPECT_EQ(prefs.get_int("step"), 2);
    EXPECT_EQ(mm->txt_monster_time->text()->text, "0.10s");
}

TEST_F(BattleBoss, RepeatFightsTheSameBossAfterEveryCoolDown) {
    prefs.set_int("step", 8);
    begin();
    at(29);
    am->ClickRepeat();
    EXPECT_EQ(msg3(), "해당 스테이지 보스가\n계속 반복됩니다.");
    EXPECT_EQ(prefs.get_int("now_boss_stg"), 8);
    EXPECT_TRUE(sc->isBosstime);  // the fight starts at once
    at(41.001);                   // lost at 41
    EXPECT_FALSE(sc->isBosstime);
    EXPECT_EQ(sc->refreshStagestep(), 8);
    at(45.9);
    EXPECT_FALSE(sc->isBosstime);
    at(46.1);  // the cool-down's end starts it again
    EXPECT_TRUE(sc->isBosstime);
    am->ClickRepeat();
    EXPECT_EQ(msg3(), "보스 반복이 취소되었습니다.");
    EXPECT_EQ(prefs.get_int("boss_repeat"), 0);
    EXPECT_TRUE(sc->isBosstime);  // a running fight goes on
}

TEST_F(BattleBoss, AutoAdvanceMovesOnAfterEachWinAndIdlesAfterADefeat) {
    set_monsters(1e30, 1, 100);  // bosses die of their first hit
    begin();
    at(29);
    am->ClickAuto();
    EXPECT_EQ(msg3(), "클리어 시 자동으로 다음 스테이지 진행\n(실패 시 현재 스테이지 반복)");
    EXPECT_TRUE(sc->isBosstime);
    at(32);  // the boss of 1-1 fell at 31.68
    EXPECT_EQ(prefs.get_int("step"), 2);
    EXPECT_EQ(sc->txt_title_stage->text()->text, "STAGE 1-2");
    EXPECT_FALSE(sc->isBosstime);
    at(37);  // the cool-down's end: the next boss
    EXPECT_TRUE(sc->isBosstime);
    at(40);
    EXPECT_EQ(prefs.get_int("step"), 3);
    set_monsters(1e30, 1e30, 100);  // the boss of 1-3 is too strong
    at(45);
    ASSERT_TRUE(sc->isBosstime);
    at(57);
    EXPECT_FALSE(sc->isBosstime);
    EXPECT_EQ(stage_banner(), kDefeat);
    EXPECT_EQ(prefs.get_int("bossSuccess"), 0);
    at(70);  // the cool-down ended long ago: auto-advance stays on but starts nothing
    EXPECT_FALSE(sc->isBosstime);
    EXPECT_EQ(prefs.get_int("boss_auto"), 1);
    EXPECT_EQ(prefs.get_int("step"), 3);
}

TEST_F(BattleBoss, TheSwitchesExcludeEachOtherAndOnlyThePressedOneToasts) {
    prefs.set_int("boss_repeat", 1);
    prefs.set_int("boss_auto", 1);
    begin();  // neither survives a restart
    EXPECT_EQ(prefs.get_int("boss_repeat"), 0);
    EXPECT_EQ(prefs.get_int("boss_auto"), 0);
    at(2);
    am->ClickAuto();
    EXPECT_EQ(prefs.get_int("bossSuccess"), 1);
    EXPECT_EQ(msg(), kWait);  // its boss start is refused during the countdown
    EXPECT_EQ(am->bt_boss_auto->image()->color, game::auto_mode::kOn);
    am->ClickRepeat();
    EXPECT_EQ(prefs.get_int("boss_repeat"), 1);
    EXPECT_EQ(prefs.get_int("boss_auto"), 0);
    EXPECT_EQ(am->bt_boss_auto->image()->color, game::auto_mode::kOff);
    EXPECT_EQ(msg3(), "해당 스테이지 보스가\n계속 반복됩니다.");
}

TEST_F(BattleBoss, AWorldBossStartDuringTheIntroEndsItForGood) {
    begin();
    at(29);
    press_boss();
    at(30);
    EXPECT_TRUE(game::mode_check::Instance()->modeCheck_world_start());
    EXPECT_EQ(stage_banner(), "보스모드가 종료되었습니다.");
    EXPECT_FALSE(sc->isBosstime);
    at(31.5);  // past the intro's last step, which did nothing
    EXPECT_EQ(sc->boss_coolTime, 0);
    EXPECT_FALSE(mm->bt_boss_exit->shown());
    EXPECT_FALSE(mm->obj_monster_time->shown());
    EXPECT_FALSE(sc->isGameover);
    EXPECT_TRUE(mm->isalive);
}

TEST_F(BattleBoss, AStageBannerEndingDuringTheIntroSpawnsNothing) {
    set_monsters(1, 1e30, 100);
    begin();
    at(29);
    sc->moveStage(1, 1);
    at(29.1);
    press_boss();
    ASSERT_TRUE(sc->isBosstime);
    at(29.5);  // the banner ended at 29.3
    EXPECT_FALSE(mm->isalive);
    EXPECT_TRUE(sc->isGameover);
    EXPECT_EQ(prefs.get_text("total_boss_kills"), "");
    at(31.2);  // the intro spawns the boss
    EXPECT_TRUE(mm->isalive);
    EXPECT_TRUE(mm->obj_monster_time->shown());
    EXPECT_TRUE(sc->isBosstime);
}

}  // namespace
}  // namespace battle_test
