// The dungeon's windows drawn offscreen as the main scene builds them: the window opened by the
// mode button with a real click, the run's panels over the battle field, the result window with
// its repeat-count box, and the sweep's three windows, with every glyph in the font.
#include <gtest/gtest.h>

#include <string>

#include "engine/http.hpp"
#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/meta/ui_controler.hpp"
#include "game/modes/Game_dungeon.hpp"
#include "game/ui/kit.hpp"
#include "window/window_util.hpp"

namespace {

class DungeonScreen : public battle_test::BattleTest {
protected:
    engine::sdl::Offscreen off;
    game::Game_dungeon* d = nullptr;

    void SetUp() override {
        wtest::use_dummy_video();
        game::art::install_art(eng);
        prefs.set_int("guide", 13);
        prefs.set_int("step", 500);
        prefs.set_int("dun_ticket", 12);
        prefs.set_text("nickname", "던전왕");
        prefs.set_int("order_num6", 700);
        // Targets no shot kills: the run ends on its clock.
        set_monsters(1e30, 1e30, 1);
        begin();
        d = game::Game_dungeon::Instance();
        std::string err;
        ASSERT_TRUE(off.open({}, err)) << err;
    }
    void render(const std::string& name) { wtest::render(eng, off, name); }
    bool click(engine::GameObject* o) { return o && eng.input.click(*o); }
};

TEST_F(DungeonScreen, WindowRunPanelsResultAndSweepDrawWithEveryGlyph) {
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(click(game::ui_controler::Instance()->side_button("bt_mode")));
    ASSERT_TRUE(eng.input.press("Canvas/game_fight_mode/win_fight/panel/bt_dungeon"));
    ASSERT_TRUE(game::ui::shown(d->win_gungeon));
    ASSERT_TRUE(click(d->bt_tab[2]));
    EXPECT_EQ(d->nowTab, 3);
    ASSERT_TRUE(click(d->bt_step[1]));
    EXPECT_EQ(d->nowSubTab, 2);
    render("dungeon_window");
    wtest::expect_all_glyphs(eng, off);

    ASSERT_TRUE(click(d->win_gungeon->find_child("panel")->find_child("bt_pass")));
    ASSERT_TRUE(game::ui::shown(d->win_dun_pass));
    ASSERT_TRUE(click(d->img_checkBox[2]));
    EXPECT_EQ(d->int_checkBox, 2);
    render("dungeon_sweep");
    wtest::expect_all_glyphs(eng, off);
    game::ui::show(d->win_dun_pass, false);
    game::ui::set_text(d->txt_dun_pass_rst, "제3 충무무공 훈장 120개 획득");
    game::ui::set_text(d->txt_dun_pass_cnt_rst, " x120");
    game::ui::set_sprite(d->img_pass_rwd, d->spr_pass_rwd[2]);
    game::ui::show(d->win_dun_pass_rst, true);
    render("dungeon_sweep_result");
    wtest::expect_all_glyphs(eng, off);
    game::ui::show(d->win_dun_pass_rst, false);
    d->nowSubTab = 5;
    prefs.set_int("step", 470);
    d->failPassDungeon();
    render("dungeon_sweep_fail");
    wtest::expect_all_glyphs(eng, off);
    game::ui::show(d->win_dun_pass_fail, false);

    // A run entered on the server's word, its panels over the battle, and its time-out's result.
    d->closeWin();
    eng.settings.set("server_address", std::string("http://127.0.0.1:9"));
    prefs.set_text("gid", "g1");
    prefs.set_text("login_code", "c0de");
    eng.fake_http()->reply("zelk_dungeon_key.php", engine::FakeHttpTransport::body("ok.12"));
    d->nowTab = 1;
    d->nowSubTab = 1;
    d->startDungeon();
    eng.advance(3.5);
    render("dungeon_run");
    wtest::expect_all_glyphs(eng, off);
    EXPECT_TRUE(game::ui::shown(d->win_exit_dungeon));
    eng.advance(60);
    render("dungeon_result");
    wtest::expect_all_glyphs(eng, off);
    EXPECT_EQ(d->txt_grade_rst->text()->text, "패");
}

}  // namespace
