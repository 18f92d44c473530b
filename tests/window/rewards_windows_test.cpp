// The mission window (both tabs), the attendance window with its reward pop-up and the mailbox
// with a loaded list, drawn offscreen from the main screen's buttons. Every text has its glyphs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/meta/Game_mission.hpp"
#include "game/meta/Game_post.hpp"
#include "game/meta/game_attend.hpp"
#include "game/meta/meta_scene.hpp"
#include "game/ui/kit.hpp"
#include "window/window_util.hpp"

namespace {

using engine::Color;
using Fake = engine::FakeHttpTransport;

class RewardsWindows : public meta_test::MetaScene {
protected:
    engine::sdl::Offscreen off;
    int shot_ = 0;

    void SetUp() override {
        wtest::use_dummy_video();
        game::art::install_art(eng);
        std::string err;
        ASSERT_TRUE(off.open({}, err)) << err;
    }

    void render_and_check(const std::string& what, const engine::GameObject* win) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(win && win->visible());
        off.render(eng);
        if (const char* dir = std::getenv("IDLEFIRE_SHOTS")) {
            std::string e;
            off.write_png(std::string(dir) + "/rewards_" + std::to_string(shot_++) + ".png", e);
        }
        int texts = 0;
        eng.scenes.visit([&](engine::GameObject& o) {
            if (!o.visible() || !o.text() || o.text()->text.empty()) return;
            ++texts;
            std::vector<char32_t> missing;
            EXPECT_TRUE(off.fonts().provides_all(o.text()->text, &missing)) << o.name() << ": " << o.text()->text;
        });
        EXPECT_GT(texts, 20);
        // The window's panel is drawn over the dimmed screen.
        EXPECT_GT(wtest::count_pixels(off, 100, 300, 520, 600, [](Color c) { return c.r + c.g + c.b > 0.3f; }),
                  50000);
    }
};

TEST_F(RewardsWindows, MissionsAttendanceAndTheMailboxDrawWithEveryGlyph) {
    const std::string c = "[comma**]";
    std::string rows;
    for (int i = 0; i < 6; ++i) {
        if (i) rows += "[line**]";
        rows += "작전 지원 " + std::to_string(i) + c + std::to_string(i % 4) + c + "0" + c + "1000" + c +
                "2024-01-01 12:00:00" + c + (i % 2 ? "2024-01-05 12:00:00" : "2024-01-01 14:30:00") + c +
                std::to_string(i + 1);
    }
    fake->reply("zelk_post.php", Fake::body("6." + rows));
    fake->reply("zelk_attend_chk.php", Fake::body("3.100"));
    prefs.set_int("guide", 13);
    prefs.set_int("enhence1_lv", 7);
    prefs.set_int("att_cnt", 2);
    prefs.set_int("att_cnt2", 5);
    prefs.set_text("total_kills_mis_now", "37");
    begin();
    eng.advance(0.5);

    auto& mission = *game::Game_mission::Instance();
    ASSERT_TRUE(eng.input.press("Canvas/grp_bottom/grp_bottom_tab/bt_tab4"));
    eng.advance(0.3);
    render_and_check("missions, tab 1", mission.win_mission);
    mission.click_tab(1);
    eng.advance(0.3);
    render_and_check("missions, tab 2", mission.win_mission);
    mission.closeWindow();

    auto& attend = *game::game_attend::Instance();
    attend.openWindow();
    eng.advance(0.3);
    render_and_check("attendance", attend.window_att);
    attend.getRwd();
    eng.advance(0.3);
    render_and_check("the attendance reward", attend.win_alert);
    attend.closeRwdWin();
    attend.closeWindow();

    auto& post = *game::Game_post::Instance();
    post.openWindow();
    eng.advance(0.3);
    render_and_check("the mailbox", post.win_post);
}

}  // namespace
