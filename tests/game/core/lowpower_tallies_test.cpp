/*
 * Checks that gold changes made through goodsManager are also tallied for the low-power screen,
 * but only while the "lowpower" preference is on and the change really happened. Screen counts the
 * redraw calls instead of drawing. The fixture puts it in the same scene as goodsManager, which
 * has no direct reference to it, and the tally is reached through lowpower_tallies.
 */
#include "game/core/lowpower_tallies.hpp"

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "game/core/goodsManager.hpp"

using game::goodsManager;
using game::lowpower_tallies;

namespace {

// Stands in for the settings component that draws the low-power screen.
struct Screen : engine::Component, lowpower_tallies {
    int texts = 0, status = 0;
    void setText_LwPwr() override { ++texts; }
    void setStauts_LwPwr() override { ++status; }
};

class LowPowerTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Prefs& prefs = eng.prefs;
    Screen* screen = nullptr;
    goodsManager* goods = nullptr;

    LowPowerTest() {
        prefs.set_text("gold", "1000");
        screen = &eng.scenes.root().add_child("game_setting").add_component<Screen>();
        goods = &goodsManager::create(eng.scenes.root());
    }
};

TEST_F(LowPowerTest, GoldMovesTheTallyBySignedAmountsOnlyWhileTheScreenIsUp) {
    goods->calcGold(300);  // "lowpower" absent: off
    prefs.set_int("lowpower", 0);
    goods->calcGold(300);
    EXPECT_TRUE(screen->cnt_gold.is_zero());
    EXPECT_EQ(screen->texts + screen->status, 0);

    prefs.set_int("lowpower", 1);
    goods->calcGold(500);
    goods->calcGold(-200);  // spent on the screen
    EXPECT_EQ(screen->cnt_gold, engine::BigInt(300));
    EXPECT_EQ(screen->texts, 2);
    EXPECT_EQ(screen->status, 2);
    // 1000 + 300 + 300 + 500 - 200 = 1900: the first two changes were paid although they were not
    // tallied.
    EXPECT_EQ(prefs.get_text("gold"), "1900");

    prefs.set_text("gold", "x");  // a gold change that did not happen is not counted
    goods->calcGold(50);
    EXPECT_EQ(screen->cnt_gold, engine::BigInt(300));
    EXPECT_EQ(screen->texts, 2);
}

TEST_F(LowPowerTest, GoldWithoutTheScreenInTheSceneStillPays) {
    // Destroying the object empties Instance(), so calcGold has to work without a tally even with
    // "lowpower" on.
    screen->object().destroy();
    ASSERT_EQ(lowpower_tallies::Instance(), nullptr);
    prefs.set_int("lowpower", 1);
    goods->calcGold(5);
    EXPECT_EQ(prefs.get_text("gold"), "1005");
}

}  // namespace
