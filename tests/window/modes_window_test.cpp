// The world boss's and the duel's windows and screens drawn offscreen, every text with its glyphs.
#include <gtest/gtest.h>

#include <string>

#include "common/account/login_record.hpp"
#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/meta/ui_controler.hpp"
#include "game/modes/Game_worldboss.hpp"
#include "game/modes/dungeon_fixture.hpp"
#include "game/modes/game_pvp.hpp"
#include "window/window_util.hpp"

namespace {

using Fake = engine::FakeHttpTransport;

// Fixture for the two modes that are played against a ranking. Here the surface is opened before
// start(), and half a second passes so the scene is settled before a test presses the mode button.
// Tests mix presses with direct calls to the windows' own methods and draw each stage as they
// reach it.
class ModesWindows : public modes_test::DungeonTest {
protected:
    engine::sdl::Offscreen off;
    void SetUp() override {
        wtest::use_dummy_video();
        game::art::install_art(eng);
        std::string err;
        ASSERT_TRUE(off.open({}, err)) << err;
        start();
        eng.advance(0.5);
    }
    void draw(const std::string& name) {
        wtest::render(eng, off, name);
        wtest::expect_all_glyphs(eng, off);
    }
};

TEST_F(ModesWindows, TheWorldBossDrawsWithEveryGlyph) {
    std::string rank = "3[comma**]던전왕[comma**]98765432";
    // Twelve rows follow the player's own line, with scores falling by 1000 a place, from
    // 123455789 to 123444789.
    for (int r = 1; r <= 12; ++r)
        rank += "[line**]" + std::to_string(r) + "[comma**]현상범사냥" + std::to_string(r) + "[comma**]" +
                std::to_string(123456789 - r * 1000);
    // Both replies have to be in place before the world boss button is pressed, because opening
    // the window asks for them.
    fake->reply("zelk_world_rank.php", Fake::body(rank));
    fake->reply("zelk_world_boss_get_cnt.php", Fake::body("ok.3"));
    ASSERT_TRUE(eng.input.click(*game::ui_controler::Instance()->side_button("bt_mode")));
    ASSERT_TRUE(eng.input.press("Canvas/game_fight_mode/win_fight/panel/bt_world_boss"));
    eng.advance(0.2);
    auto* wb = game::Game_worldboss::Instance();
    ASSERT_TRUE(game::ui::shown(wb->winodw));
    draw("world_boss_rank");
    wb->tab_rwd();
    draw("world_boss_rwd");
    wb->entry_world_boss();
    draw("world_boss_ruby");
    // This answers the entry that the next line confirms; the five seconds after it carry the
    // scene into the fight.
    fake->reply("zelk_world_boss_count.php", Fake::body("nonfreeOk"));
    wb->win_msgRuby_entry();
    eng.advance(5.0);
    draw("world_boss_fight");
    // Set before the last seven seconds, in which the fight ends and the result is requested.
    fake->reply("zelk_world_boss_result_v2_2.php", Fake::body("ok.4"));
    eng.advance(7.0);
    draw("world_boss_result");
}

TEST_F(ModesWindows, TheDuelDrawsWithEveryGlyph) {
    // One reply carries three things: the player's own line, the ranked rows, and a ticket count
    // of 5 after its own separator.
    fake->reply(
        "get_pvp_rank.php",
        Fake::body(
            "7[comma**]던전왕[comma**]30[line**]1[comma**]대전고수[comma**]99[line**]2[comma**]둘째[comma**]"
            "90[ticket**]5"));
    ASSERT_TRUE(eng.input.click(*game::ui_controler::Instance()->side_button("bt_mode")));
    ASSERT_TRUE(eng.input.press("Canvas/game_fight_mode/win_fight/panel/bt_pvp"));
    eng.advance(0.2);
    auto* pvp = game::game_pvp::Instance();
    ASSERT_TRUE(game::ui::shown(pvp->window_pvp));
    draw("pvp_rank");
    pvp->openRwdTable();
    draw("pvp_rwd");
    // The part after the line mark is a whole login record, made by the shared composer from
    // fixture values so that it keeps the format the game reads. The `*` needs the composer to
    // have returned a value.
    fake->reply(
        "chk_pvp_ticket2.php",
        Fake::body(
            "ok[comma**]4[comma**]0[comma**]0[comma**]0[comma**]0[comma**]10[comma**]2[comma**]900[line**]" +
            *rules::compose_login_record(rules::login_fixture_values(), 0)));
    ASSERT_TRUE(eng.input.press("Canvas/game_pvp/window_pvp/panel/bt_start"));
    eng.advance(6.0);
    draw("pvp_fight");
    pvp->win_exitPvP();
    draw("pvp_exit");
    // The exit question is withdrawn again, so the duel carries on to its result instead of being
    // left.
    pvp->noExitPvP();
    fake->reply("chk_pvp_result.php", Fake::body("ok.4.win.33"));
    eng.advance(8.0);
    draw("pvp_result");
}

}  // namespace
