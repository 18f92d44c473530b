// The ad buffs, the roulette and the offline reward drawn offscreen: the buff buttons counting
// down, the offer and the not-ready window, the stand-in ad, the roulette window before and after a
// spin with its prize and its ad offer, and the offline window. Every text has its glyphs, and the
// roulette is worked with the pointer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/shop/off_line_rwd.hpp"
#include "game/shop/shop_scene.hpp"
#include "window/window_util.hpp"

namespace {

using engine::Color;
using namespace shop_test;

class RewardsScreen : public ShopScene {
protected:
    engine::sdl::Offscreen off;
    int shot_ = 0;

    void SetUp() override {
        wtest::use_dummy_video();
        std::string err;
        ASSERT_TRUE(off.open({}, err)) << err;
        game::art::install_art(eng);
    }
    void draw(const std::string& what) {
        SCOPED_TRACE(what);
        wtest::render(eng, off, "rewards_" + std::to_string(shot_++) + "_" + what, 0.05);
        EXPECT_GT(wtest::count_pixels(off, 0, 0, 720, 1280, [](Color c) { return c.r + c.g + c.b > 0.3f; }), 60000);
        wtest::expect_all_glyphs(eng, off);
    }
    // A click at the centre of an object, as the mouse makes it.
    void click(const std::string& path) {
        engine::GameObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        engine::Rect r = o->world_rect();
        engine::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
        eng.advance(0.2);
        eng.input.pointer_down(p);
        eng.input.pointer_up(p);
        eng.advance(0);
    }
};

TEST_F(RewardsScreen, BuffsRouletteAndOfflineWindowsDrawWithEveryGlyph) {
    prefs.set_int("rullet_ticket", 12);
    ads.set_fill(Ads::Fill::fails);
    fake->reply("get_offline_rwd_v2.php", Fake::body("ok,1234567,25,93784"));
    eng.advance(0);
    eng.advance(0.1);
    draw("offline");
    click("off_line_rwd/win_obj/panel/bt_ok");
    ASSERT_FALSE(game::ui::shown(find("off_line_rwd/win_obj")));
    if (auto* sc = game::game_scene1::Instance()) sc->isGameover = true;

    click("grp_battle/game_scene1/adButton1");
    draw("offer");
    click("win_advertise/win_ADpopup/panel/bt_watch");
    draw("not_ready");
    click("admob/win_ad_redayMsg/panel/bt_ok");
    ads.set_fill(Ads::Fill::loads);
    ads.set_ending(Ads::Ending::person);
    ads.load();
    click("grp_battle/game_scene1/adButton2");
    click("win_advertise/win_ADpopup/panel/bt_watch");
    draw("stand_in_ad");
    eng.advance(game::admob::kStandInSeconds);
    eng.advance(30);
    draw("buff_running");

    fake->reply(kTimeScript, Fake::body("left.1500"));
    click("grp_battle/obj_rullet");
    ASSERT_TRUE(game::ui::shown(rl().window));
    draw("roulette");
    click("game_rullet/window/panel/img_checkBox2");
    EXPECT_EQ(rl().int_checkBox, 2);
    fake->reply(kSpinScript, Fake::body("ok.2.6.0.2"));
    click("game_rullet/window/panel/bt_start");
    eng.advance(1.5);
    draw("spinning");
    eng.advance(2);
    ASSERT_TRUE(game::ui::shown(rl().win_rullet));
    draw("prize");
    click("game_rullet/win_rullet/panel/bt_ok");
    click("game_rullet/window/panel/bt_ad");
    draw("ad_offer");
}

}  // namespace
