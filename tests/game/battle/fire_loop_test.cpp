// The fire loop, the walk and the stage moves on the scene clock.
#include <string>
#include <utility>

#include "battle_fixture.hpp"

namespace battle_test {
namespace {

using BattleFireLoop = BattleTest;

TEST_F(BattleFireLoop, ShotKillRespawnAndNextShotKeepTheirTimes) {
    set_monsters(1, 1e30, 100);  // every ordinary target dies of its first hit
    begin();
    ASSERT_FLOAT_EQ(game::spec_manager::Instance()->speed, 0.75f);
    // t = 0: the first bullet leaves at once.
    EXPECT_EQ(sc->cnt, 1);
    EXPECT_TRUE(sc->bullet[0]->shown());
    EXPECT_TRUE(mm->isalive);
    at(0.179);
    EXPECT_TRUE(mm->isalive);
    at(0.18);  // the hit, 0.18 s after its shot
    EXPECT_FALSE(mm->isalive);
    EXPECT_TRUE(sc->isGameover);
    EXPECT_TRUE(sc->char_walk->shown());
    EXPECT_EQ(prefs.get_text("total_kills"), "1");
    at(0.679);
    EXPECT_FALSE(mm->isalive);
    at(0.68);  // the respawn, 0.5 s after the kill
    EXPECT_TRUE(mm->isalive);
    EXPECT_FALSE(sc->isGameover);
    EXPECT_EQ(sc->cnt, 1);
    at(0.7);  // the first frame with a target: the soldier shoots again
    EXPECT_FALSE(sc->char_walk->shown());
    EXPECT_TRUE(sc->char_shot->shown());
    at(0.749);
    EXPECT_EQ(sc->cnt, 1);
    at(0.75);  // the next pass of the loop's own cadence
    EXPECT_EQ(sc->cnt, 2);
    at(0.93);
    EXPECT_EQ(prefs.get_text("total_kills"), "2");
}

TEST_F(BattleFireLoop, EachPassWaitsTheIntervalReadAfterItsShot) {
    begin();
    at(0.1);
    prefs.set_int("e_hand", 29);  // the fastest glove: 0.119 s, from the next hit on
    at(0.749);
    EXPECT_EQ(sc->cnt, 1);  // the wait begun at 0 keeps its 0.75 s
    at(0.75);
    EXPECT_EQ(sc->cnt, 2);
    at(0.8689);
    EXPECT_EQ(sc->cnt, 2);
    at(0.8691);
    EXPECT_EQ(sc->cnt, 3);
    // 97 passes later the pool of 100 wraps to bullet 0.
    at(0.75 + 98 * 0.119f + 0.0001);
    EXPECT_EQ(sc->cnt, 0);
}

TEST_F(BattleFireLoop, AHitOnADeadTargetChangesNothing) {
    set_monsters(1, 1e30, 100);
    prefs.set_int("e_hand", 29);
    begin();
    // Shots at 0 and 0.119: the first kills at 0.18, the second lands at 0.299 on the dead target.
    at(0.2);
    ASSERT_FALSE(mm->isalive);
    int numbers = sc->count_damageTxt;
    at(0.3);
    EXPECT_EQ(sc->count_damageTxt, numbers);  // no damage number either
    EXPECT_EQ(prefs.get_text("total_kills"), "1");
    EXPECT_EQ(sc->cnt, 2);  // nothing fired while the soldier walked
}

TEST_F(BattleFireLoop, FirstStartBeginsAtStageOneWithTheBasicItems) {
    prefs.set_int("ad2On", 1);
    begin();
    EXPECT_EQ(prefs.get_int("step"), 1);
    EXPECT_EQ(sc->txt_title_stage->text()->text, "STAGE 1-1");
    EXPECT_EQ(sc->txt_title_name->text()->text, data::tables().stage_info.row(0).name);
    EXPECT_EQ(prefs.get_int("ad2On"), 0);
    EXPECT_TRUE(prefs.has_key("e_foot"));
    EXPECT_EQ(prefs.get_int("cnt_gun1"), 1);
    EXPECT_EQ(prefs.get_int("has_hand1"), 1);
    EXPECT_TRUE(prefs.has_key("cnt_foot50"));
    EXPECT_FALSE(prefs.has_key("cnt_knife1"));
}

TEST_F(BattleFireLoop, StageMovesAreGuardedAndRespawnAfterTheBanner) {
    prefs.set_int("step", 120);
    begin();
    EXPECT_EQ(sc->txt_title_stage->text()->text, "STAGE 3-20");
    at(1);
    sc->moveStage(2, 7);
    EXPECT_EQ(prefs.get_int("stage"), 2);
    EXPECT_EQ(prefs.get_int("substage"), 7);
    EXPECT_TRUE(sc->isGameover);
    EXPECT_FALSE(mm->isalive);
    EXPECT_EQ(sc->txt_boss_count->text()->text, "2-7");
    int shots = sc->cnt;
    at(1.29);
    EXPECT_FALSE(mm->isalive);
    EXPECT_EQ(sc->cnt, shots);  // the restarted loop's first pass fired nothing
    at(1.3);
    EXPECT_TRUE(mm->isalive);
    EXPECT_EQ(sc->txt_boss_count->text()->text, "");
    EXPECT_EQ(sc->txt_title_stage->text()->text, "STAGE 2-7");

    sc->moveStage(2, 8);  // within 1 s of the last move: ignored
    EXPECT_EQ(prefs.get_int("substage"), 7);
    at(2.0);
    prefs.set_int("boss_repeat", 1);
    sc->moveStage(1, 4);
    EXPECT_EQ(prefs.get_int("now_boss_stg"), 4);
    at(2.3);
    EXPECT_EQ(sc->refreshStagestep(), 4);

    sc->isBosstime = true;  // during a boss fight: ignored
    at(3.5);
    sc->moveStage(3, 1);
    EXPECT_EQ(prefs.get_int("stage"), 1);
}

TEST_F(BattleFireLoop, DamageNumbersShowTheTierAboveTheHit) {
    begin();
    // Entries the fire loop's own numbers do not reach for a while.
    auto* head = sc->txt_damage[28];
    auto* plain = sc->txt_damage[29];
    auto* sm = game::spec_manager::Instance();
    sm->power = engine::BigInt(12345);
    sc->showDamage(head, sc->bullet[0], true, 3);
    EXPECT_EQ(head->text()->text, "Head Shot!!!\n1만 2345");
    EXPECT_EQ(head->text()->color, engine::Color::rgba8(255, 0, 0));
    EXPECT_FLOAT_EQ(head->scale.x, 4.0f);
    sc->showDamage(plain, sc->bullet[0], false, 0);
    EXPECT_EQ(plain->text()->text, "1만 2345");
    EXPECT_FLOAT_EQ(plain->scale.x, 1.6f);
    at(0.15);
    EXPECT_FLOAT_EQ(plain->scale.x, 0.9f);
    at(2);  // the motions end: hidden, reset for their next use
    constexpr engine::Color kWhite{1, 1, 1, 1};
    for (auto [t, scale] : {std::pair{head, 2.5f}, std::pair{plain, 1.6f}}) {
        EXPECT_FALSE(t->shown());
        EXPECT_FLOAT_EQ(t->scale.x, scale);
        EXPECT_EQ(t->text()->color, kWhite);
    }
}

}  // namespace
}  // namespace battle_test
