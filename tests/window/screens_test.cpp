// The game's own screens drawn offscreen: the title as the start-up shows it, and the battle
// while the soldier fires.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/offscreen.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/core/game_setting.hpp"
#include "game/core/nick_chg_controler.hpp"
#include "game/ui/kit.hpp"
#include "window/window_util.hpp"

namespace {

using engine::Color;

// The hit-point bar's fill is gold; what it has lost shows red.
bool gold(Color c) { return c.r > 0.7f && c.g > 0.5f; }

// Every text drawn on the screen has its glyphs in the font (no missing-glyph boxes).
void expect_all_glyphs(engine::Engine& eng, engine::sdl::Offscreen& off) {
    int texts = 0;
    eng.scenes.visit([&](engine::GameObject& o) {
        if (!o.visible() || !o.text() || o.text()->text.empty()) return;
        ++texts;
        std::vector<char32_t> missing;
        EXPECT_TRUE(off.fonts().provides_all(o.text()->text, &missing)) << o.name() << ": " << o.text()->text;
    });
    EXPECT_GT(texts, 3);
}

class BattleScreen : public battle_test::BattleTest {};

TEST_F(BattleScreen, DrawsTheFightAndTheHitPointBarShrinksAfterHits) {
    wtest::use_dummy_video();
    set_monsters(200, 200, 10);  // a new account needs more than a dozen hits
    begin();
    engine::sdl::Offscreen off;
    std::string err;
    ASSERT_TRUE(off.open({}, err)) << err;
    eng.advance(0.1);
    off.render(eng);
    EXPECT_GT(wtest::count_pixels(off, 0, 0, 720, 1280, [](Color c) { return c.r + c.g + c.b > 0.3f; }), 100000);
    expect_all_glyphs(eng, off);

    engine::GameObject* bar = eng.scenes.find("Canvas/obj_monster_hp");
    if (!bar) eng.scenes.visit([&](engine::GameObject& o) { if (!bar && o.name() == "obj_monster_hp") bar = &o; });
    ASSERT_NE(bar, nullptr);
    engine::Rect r = bar->world_rect();
    int full = wtest::count_pixels(off, r.x, r.y, r.w, r.h, gold);
    eng.advance(3.0);  // a few shots, no kill yet
    off.render(eng);
    int after = wtest::count_pixels(off, r.x, r.y, r.w, r.h, gold);
    ASSERT_GT(game::ui::bar(bar), 0.0f);  // still the first monster
    EXPECT_LT(after, full * (game::ui::bar(bar) + 0.05f));
    EXPECT_GT(after, 0);
}

TEST(TitleScreen, DrawsTheTitleWithEveryGlyph) {
    wtest::use_dummy_video();
    engine::Engine eng;
    ASSERT_FALSE(game::data::ensure_tables().has_value());
    game::register_scenes(eng);
    eng.scenes.load("StartScene");
    eng.advance(0.5);
    engine::sdl::Offscreen off;
    std::string err;
    ASSERT_TRUE(off.open({}, err)) << err;
    off.render(eng);
    EXPECT_GT(wtest::count_pixels(off, 0, 0, 720, 1280, [](Color c) { return c.r + c.g + c.b > 0.3f; }), 50000);
    expect_all_glyphs(eng, off);
}

// The settings window with each of its pop-ups, the nickname change and the low-power screen, one
// at a time over the battle, every text with its glyphs.
TEST_F(BattleScreen, SettingsNicknameAndLowPowerScreensDrawWithEveryGlyph) {
    wtest::use_dummy_video();
    prefs.set_text("nickname", "용사");
    prefs.set_text("usertag", "12345678");
    prefs.set_int("nickTicket", 1);
    begin();
    auto* gs = game::game_setting::Instance();
    auto* nick = game::nick_chg_controler::Instance();
    ASSERT_NE(gs, nullptr);
    ASSERT_NE(nick, nullptr);
    engine::sdl::Offscreen off;
    std::string err;
    ASSERT_TRUE(off.open({}, err)) << err;
    auto draws = [&](const char* what) {
        SCOPED_TRACE(what);
        eng.advance(0.1);
        off.render(eng);
        expect_all_glyphs(eng, off);
    };
    gs->openWindow();
    draws("settings");
    for (engine::GameObject* w : {gs->window_notice, gs->win_coupon, gs->window_inform, gs->win_alert_qna_Message,
                                  gs->win_alert_cafe_Message, gs->win_alert_market_Message, gs->window_low_power}) {
        game::ui::show(w, true);
        draws(w->name().c_str());
        game::ui::show(w, false);
    }
    game::ui::set_text(gs->txt_coupon_use, "루비 100개 획득");
    game::ui::show(gs->win_coupon_use, true);
    draws("coupon result");
    game::ui::show(gs->win_coupon_use, false);

    nick->bt_open_win();
    nick->txt_message->input_field()->text = "새이름";
    nick->bt_chgNick();
    draws("nickname confirmation");
    nick->show_result_chgNick(game::nick_chg_controler::kChanged);
    draws("nickname result");
    nick->bt_ok_result_chgNick();
    game::ui::show(nick->win_alert, false);

    prefs.set_int("stage", 12);
    gs->LowPwrModeOn();
    gs->cnt_gold = 123456;
    gs->setText_LwPwr();
    eng.advance(0.1);
    off.render(eng);
    expect_all_glyphs(eng, off);
    // The screen covers the battle: hardly anything but its dark backdrop and its texts.
    int bright = wtest::count_pixels(off, 0, 0, 720, 1280, [](Color c) { return c.r + c.g + c.b > 1.5f; });
    EXPECT_LT(bright, 720 * 1280 / 8);
}

}  // namespace
