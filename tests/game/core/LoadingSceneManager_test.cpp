/*
 * Checks the loading screen from two sides. The text function is called directly with exact
 * fractions, and a run from the title is stepped frame by frame until MainScene is active,
 * sampling fill and label while the bar exists.
 */
#include "game/core/LoadingSceneManager.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "start_scene_fixture.hpp"

using namespace title_test;
using game::LoadingSceneManager;

namespace {

TEST(LoadingSceneManager, TheTextRoundsHalvesToTheEvenPercent) {
    EXPECT_EQ(LoadingSceneManager::loading_text(0.0f), "로딩중...0%");
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties: one goes down to 12,
    // the other up to 38.
    EXPECT_EQ(LoadingSceneManager::loading_text(0.125f), "로딩중...12%");
    EXPECT_EQ(LoadingSceneManager::loading_text(0.375f), "로딩중...38%");
    EXPECT_EQ(LoadingSceneManager::loading_text(0.5f), "로딩중...50%");
    EXPECT_EQ(LoadingSceneManager::loading_text(1.0f), "로딩중...100%");
}

TEST_F(StartScene, TheBarEasesToFullBeforeTheMainSceneOpens) {
    eng.prefs.set_int("game_term", 1);
    script_server();
    start();
    ASSERT_TRUE(press("gameTerms/startBt"));
    std::vector<float> fills;
    std::string last_text;
    // The cap ends the loop if MainScene does not open, and the assertion below then reports it.
    for (int frame = 0; frame < 2000 && eng.scenes.active_name() != "MainScene"; ++frame) {
        eng.step_frame();
        if (auto* bar = find("LoadingSceneManager/img_loadingBar/progressBar")) {
            fills.push_back(bar->image()->fill_amount);
            last_text = text("LoadingSceneManager/img_loadingBar/txt_loadingBar");
        }
    }
    ASSERT_EQ(eng.scenes.active_name(), "MainScene");
    ASSERT_GT(fills.size(), 5u);
    for (std::size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]) << i;
    EXPECT_LT(fills[2], 0.5f);  // no jump
    EXPECT_EQ(fills.back(), 1.0f);
    EXPECT_EQ(last_text, "로딩중...100%");
    EXPECT_EQ(eng.scenes.find("Canvas/LoadingSceneManager"), nullptr);  // the title is gone
}

}  // namespace
