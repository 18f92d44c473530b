// The mission window (both tabs), the attendance window with its reward pop-up and the mailbox
// with a loaded list, opened and used by real clicks on the main screen and drawn offscreen.
// Every text has its glyphs.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/bigint.hpp"
#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/meta/Game_mission.hpp"
#include "game/meta/Game_post.hpp"
#include "game/meta/game_attend.hpp"
#include "game/meta/meta_scene.hpp"
#include "game/meta/ruby_rwd.hpp"
#include "game/ui/kit.hpp"
#include "window/window_util.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using Fake = engine::FakeHttpTransport;

// Fixture for tests that open windows by clicking buttons in a running scene. A test calls click()
// to change the game, then check() to draw the window it names; both move the engine's clock, so
// their order is part of the scenario.
class RewardsWindows : public meta_test::MetaScene {
protected:
    engine::sdl::Offscreen off;

    // The dummy video driver is chosen before the offscreen picture is opened. If opening fails,
    // the fatal assertion also keeps the test body from running.
    void SetUp() override {
        wtest::use_dummy_video();
        game::art::install_art(eng);
        std::string err;
        ASSERT_TRUE(off.open({}, err)) << err;
    }

    // A null or hidden window ends only this helper; the test carries on with its next step, and
    // the trace name tells which picture failed.
    void check(const std::string& name, const GameObject* win) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(win && win->visible());
        wtest::render(eng, off, "rewards_" + name, 0.3);
        wtest::expect_all_glyphs(eng, off);
        // The window's panel is drawn over the dimmed screen.
        EXPECT_GT(wtest::count_pixels(off, 100, 300, 520, 600, [](Color c) { return c.r + c.g + c.b > 0.3f; }),
                  50000);
    }
    // The null check must come before the pointer is dereferenced. Time moves on after the click
    // so that what it starts can run before the caller looks at the result.
    void click(GameObject* bt) {
        ASSERT_NE(bt, nullptr);
        eng.advance(0.2);
        wtest::click_centre(eng, *bt);
        eng.advance(0.3);
    }
};

TEST_F(RewardsWindows, MissionsAttendanceAndTheMailboxAreUsedByClicksAndDrawWithEveryGlyph) {
    const std::string c = "[comma**]";
    std::string rows;
    // Six mails of seven fields each, with a line mark only between rows. Row 1, for example, has
    // the title ending in 1, then 1, 0, 1000, the two times and 2 as its last field.
    for (int i = 0; i < 6; ++i) {
        if (i) rows += "[line**]";
        rows += "작전 지원 " + std::to_string(i) + c + std::to_string(i % 4) + c + "0" + c + "1000" + c +
                "2024-01-01 12:00:00" + c + (i % 2 ? "2024-01-05 12:00:00" : "2024-01-01 14:30:00") + c +
                std::to_string(i + 1);
    }
    // The leading 6 matches the number of rows built above.
    fake->reply("zelk_post.php", Fake::body("6." + rows));
    fake->reply("zelk_attend_chk.php", Fake::body("3.100", 0.1));
    fake->reply("zelk_get_mission3_s2.php", Fake::body("ok", 0.1));
    fake->reply("zelk_get_postItem3.php", Fake::body("1.1000", 0.1));
    prefs.set_int("guide", 13);
    prefs.set_text("ruby", "0");
    prefs.set_text("gold", "0");
    prefs.set_int("enhence1_lv", 7);
    prefs.set_int("att_cnt", 2);
    prefs.set_int("att_cnt2", 5);
    prefs.set_text("total_kills_mis_now", "37");
    begin();
    eng.advance(0.5);

    auto& mission = *game::Game_mission::Instance();
    auto& rwd = *game::ruby_rwd::Instance();
    click(find("grp_bottom/grp_bottom_tab/bt_tab4"));
    check("missions_1", mission.win_mission);
    click(rwd.bt_getRuby[0]);
    EXPECT_EQ(prefs.get_text("ruby"), "5");
    click(mission.bt_tab[1]);
    check("missions_2", mission.win_mission);
    click(mission.win_mission->find_child("panel")->find_child("bt_close"));
    EXPECT_FALSE(mission.win_mission->visible());

    auto& attend = *game::game_attend::Instance();
    click(find("ui_controler/obj_left_grp/bt_attend"));
    check("attendance", attend.window_att);
    click(attend.window_att->find_child("panel")->find_child("bt_get"));
    // One claim takes the count from the 2 stored above to 3.
    EXPECT_EQ(prefs.get_int("att_cnt"), 3);
    check("attendance_reward", attend.win_alert);
    click(attend.win_alert->find_child("panel")->find_child("bt_ok"));
    click(attend.window_att->find_child("panel")->find_child("bt_close"));
    EXPECT_FALSE(attend.window_att->visible());

    auto& post = *game::Game_post::Instance();
    click(find("ui_controler/obj_left_grp/bt_post"));
    check("mailbox", post.win_post);
    // Row 0 carries 1000 and the claim's reply is 1.1000, so gold that began at 0 must reach at
    // least 1000, while the count drops from 6 to 5.
    click(post.item_grp[0]->find_child("bt_get"));
    EXPECT_EQ(post.int_post_count, 5);
    // (The battle goes on behind the window, so kills add gold of their own.)
    EXPECT_GE(engine::BigInt::parse(prefs.get_text("gold")).value(), engine::BigInt(1000));
    // The claimed row's object is hidden in place, so the same slot can still be asked.
    EXPECT_FALSE(post.item_grp[0]->visible());
    check("mailbox_claimed", post.win_post);
}

}  // namespace
