#include "game/battle/stage_chk.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.hpp"
#include "game/battle/background.hpp"
#include "game/battle/game_scene1.hpp"

using game::stage_chk;

namespace {

// Keeps the argument of each setBg call in call order, so a test can check both which backdrop was
// asked for and how often.
struct RecordingBackground : game::background {
    std::vector<int> shown;
    void setBg(int stage) override { shown.push_back(stage); }
};

TEST(StageChk, Conversion) {
    struct Case {
        int step, stage, substage;
    } cases[] = {
        {1, 1, 1},      {7, 1, 7}, {50, 1, 50}, {51, 2, 1},     {100, 2, 50},    {101, 3, 1}, {1899, 38, 49},
        {1900, 38, 50}, {0, 1, 1}, {-40, 1, 1}, {1901, 38, 50}, {99999, 38, 50},  // a broken store
    };
    for (const auto& c : cases) {
        auto p = stage_chk::convert(c.step);
        EXPECT_EQ(p.stage, c.stage) << c.step;
        EXPECT_EQ(p.substage, c.substage) << c.step;
        // A stage has 50 steps, so 51 gives (51-1)/50+1 = 2 and (51-1)%50+1 = 1. Inputs outside 1
        // to 1900 are clamped and cannot be turned back into the original number, hence the guard.
        if (c.step >= 1 && c.step <= 1900) {
            EXPECT_EQ(stage_chk::to_step(p.stage, p.substage), c.step);
        }
    }
}

class StageChkTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Prefs& prefs = eng.prefs;
    stage_chk* chk;
    RecordingBackground* bg;
    game::game_scene1* scene;

    StageChkTest() {
        auto& o = eng.scenes.root().add_child("MainScene");
        scene = &o.add_component<game::game_scene1>();
        bg = &o.add_component<RecordingBackground>();
        chk = &o.add_component<stage_chk>();
    }
};

TEST_F(StageChkTest, SetStageWritesThePairAndChangesTheBackdropOnANewStage) {
    prefs.set_int("step", 7);
    chk->setStage();
    EXPECT_EQ(prefs.get_int("stage"), 1);
    EXPECT_EQ(prefs.get_int("substage"), 7);
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(bg->shown, std::vector<int>{1});  // nothing was stored before: stage 0 -> 1
    prefs.set_int("step", 8);
    chk->setStage();
    EXPECT_EQ(prefs.get_int("substage"), 8);
    EXPECT_EQ(bg->shown.size(), 1u);  // same stage: the backdrop stays
    prefs.set_int("step", 51);
    chk->setStage();
    EXPECT_EQ(prefs.get_int("stage"), 2);
    EXPECT_EQ(prefs.get_int("substage"), 1);
    EXPECT_EQ(bg->shown, (std::vector<int>{1, 2}));
    EXPECT_EQ(prefs.get_int("step"), 51);  // "step" is only read
}

TEST_F(StageChkTest, DungeonAndWorldBossAlwaysGetTheStageBackdrop) {
    // Step 120 is stage 3, substage 20. This first call stores stage 3 and its backdrop is cleared
    // from the list, so whatever is recorded later comes from the mode flag and not from a stage
    // change.
    prefs.set_int("step", 120);
    chk->setStage();
    bg->shown.clear();
    for (bool* flag : {&scene->isDungeon, &scene->isWorldboss}) {
        *flag = true;
        chk->setStage();
        *flag = false;
    }
    EXPECT_EQ(bg->shown, (std::vector<int>{3, 3}));
    for (bool* flag : {&scene->isTop, &scene->isWeekDungeon, &scene->isPvP}) {
        *flag = true;
        chk->setStage();
        *flag = false;
    }
    // Still the two entries from above: with the stage unchanged, these three modes add no
    // backdrop.
    EXPECT_EQ(bg->shown.size(), 2u);
}

TEST_F(StageChkTest, SetStageStartNeverTouchesTheBackdrop) {
    prefs.set_int("step", 1900);
    chk->setStage_start();
    EXPECT_EQ(prefs.get_int("stage"), 38);
    EXPECT_EQ(prefs.get_int("substage"), 50);
    EXPECT_TRUE(prefs.dirty());
    EXPECT_TRUE(bg->shown.empty());
}

TEST_F(StageChkTest, SetRecentStageOnlyWhileAModeHasTheScreen) {
    // Sets "stage" directly and leaves "step" unset: the expected 5s come from the stored stage,
    // not from a conversion.
    prefs.set_int("stage", 5);
    chk->setRecentStage();
    EXPECT_TRUE(bg->shown.empty());
    for (bool* flag :
         {&scene->isDungeon, &scene->isWorldboss, &scene->isTop, &scene->isWeekDungeon, &scene->isPvP}) {
        *flag = true;
        chk->setRecentStage();
        *flag = false;
    }
    EXPECT_EQ(bg->shown, (std::vector<int>{5, 5, 5, 5, 5}));
}

}  // namespace
