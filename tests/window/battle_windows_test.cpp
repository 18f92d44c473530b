// The stage and medal windows and the soldier's paper doll drawn offscreen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/battle/Game_order.hpp"
#include "game/battle/Game_stage.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/battle/char_shot_ani_controler.hpp"
#include "window/window_util.hpp"

namespace {

using engine::Color;

// Every text drawn has its glyphs in the font; returns how many texts were drawn.
int expect_all_glyphs(engine::Engine& eng, engine::sdl::Offscreen& off) {
    // The count lets the caller demand a minimum, since a screen with no texts would pass the
    // glyph check unnoticed.
    int texts = 0;
    eng.scenes.visit([&](engine::GameObject& o) {
        if (!o.visible() || !o.text() || o.text()->text.empty()) return;
        ++texts;
        std::vector<char32_t> missing;
        EXPECT_TRUE(off.fonts().provides_all(o.text()->text, &missing)) << o.name() << ": " << o.text()->text;
    });
    return texts;
}

class BattleWindows : public battle_test::BattleTest {
protected:
    engine::sdl::Offscreen off;
    // The video driver is chosen before the offscreen target opens, and the art and the stage
    // number are in place before begin() starts the scene. A failed ASSERT here makes gtest skip
    // the test body.
    void SetUp() override {
        wtest::use_dummy_video();
        game::art::install_art(eng);
        std::string err;
        ASSERT_TRUE(off.open({}, err)) << err;
        prefs.set_int("step", 73);
        begin();
        eng.advance(0.5);
    }
};

TEST_F(BattleWindows, TheStageAndMedalWindowsDrawWithEveryGlyph) {
    ASSERT_TRUE(eng.input.press("Canvas/grp_battle/bt_stage"));
    ASSERT_TRUE(game::Game_stage::Instance()->win_stage->shown());
    off.render(eng);
    EXPECT_GT(expect_all_glyphs(eng, off), 60);
    ASSERT_TRUE(eng.input.press("Canvas/Game_stage/win_stage/panel/bt_close"));

    // Set before the press, so the window opens with this value already stored.
    prefs.set_int("order_num18", 3);
    ASSERT_TRUE(eng.input.press("Canvas/grp_battle/bt_order"));
    ASSERT_TRUE(game::Game_order::Instance()->win_order->shown());
    off.render(eng);
    EXPECT_GT(expect_all_glyphs(eng, off), 20);
}

TEST_F(BattleWindows, TheSoldierChangesWhenTheEquippedGunChanges) {
    auto* shot = game::char_shot_ani_controler::Instance();
    ASSERT_NE(shot, nullptr);
    auto snapshot = [&] {
        // Both snapshots draw the same frame number, so the animation's progress does not add
        // differences of its own.
        shot->draw_frame(1);
        off.render(eng);
        engine::Rect r = shot->object().world_rect();
        std::vector<Color> px;
        // The rect's y runs upwards while pixel rows run downwards. On a canvas 1280 high, y 300
        // and h 200 give rows 780 up to 980. Steps of 2 both ways sample about a quarter of the
        // pixels.
        for (int y = static_cast<int>(engine::kCanvasHeight - (r.y + r.h)); y < engine::kCanvasHeight - r.y; y += 2)
            for (int x = static_cast<int>(r.x); x < r.x + r.w; x += 2) px.push_back(off.pixel(x, y));
        return px;
    };
    prefs.set_int("e_gun", 0);
    auto before = snapshot();
    prefs.set_int("e_gun", 12);  // grade 13: another label and another colour band
    auto after = snapshot();
    // The loop below indexes both lists together, so the soldier's rect must not have changed
    // size.
    ASSERT_EQ(before.size(), after.size());
    int differ = 0;
    // Adds 1 for each sample whose colour moved beyond the tolerance of 0.02, so tiny rounding
    // differences do not count.
    for (std::size_t i = 0; i < before.size(); ++i) differ += !wtest::is_color(before[i], after[i], 0.02f);
    EXPECT_GT(differ, 50);
}

}  // namespace
