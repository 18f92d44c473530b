// The game's own screens drawn offscreen: the title as the start-up shows it, and the battle
// while the soldier fires.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/sdl/offscreen.hpp"
#include "engine/sdl/window.hpp"
#include "game/art/sprite_table.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/battle_fixture.hpp"
#include "game/core/game_setting.hpp"
#include "game/core/nick_chg_controler.hpp"
#include "game/ui/kit.hpp"
#include "window/window_util.hpp"

namespace {

using engine::Color;

// The hit-point bar's fill is gold; what it has lost shows red.
bool gold(Color c) { return c.r > 0.7f && c.g > 0.5f; }

class BattleScreen : public battle_test::BattleTest {};

TEST_F(BattleScreen, DrawsTheFightAndTheHitPointBarShrinksAfterHits) {
    wtest::use_dummy_video();
    set_monsters(200, 200, 10);  // a new account needs more than a dozen hits
    begin();
    game::art::install_art(eng);
    engine::sdl::Offscreen off;
    std::string err;
    ASSERT_TRUE(off.open({}, err)) << err;
    eng.advance(0.1);
    off.render(eng);
    EXPECT_GT(wtest::count_pixels(off, 0, 0, 720, 1280, [](Color c) { return c.r + c.g + c.b > 0.3f; }), 100000);
    wtest::expect_all_glyphs(eng, off);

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
    game::art::install_art(eng);
    eng.scenes.load("StartScene");
    eng.advance(0.5);
    engine::sdl::Offscreen off;
    std::string err;
    ASSERT_TRUE(off.open({}, err)) << err;
    off.render(eng);
    EXPECT_GT(wtest::count_pixels(off, 0, 0, 720, 1280, [](Color c) { return c.r + c.g + c.b > 0.3f; }), 50000);
    wtest::expect_all_glyphs(eng, off);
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
        wtest::expect_all_glyphs(eng, off);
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
    wtest::expect_all_glyphs(eng, off);
    // The screen covers the battle: hardly anything but its dark backdrop and its texts.
    int bright = wtest::count_pixels(off, 0, 0, 720, 1280, [](Color c) { return c.r + c.g + c.b > 1.5f; });
    EXPECT_LT(bright, 720 * 1280 / 8);
}

}  // namespace

namespace {

// The window's picture as it stands before it is shown.
std::vector<Uint32> read_back(engine::sdl::Window& win) {
    const auto& vp = win.viewport();
    std::vector<Uint32> px(static_cast<std::size_t>(vp.width) * vp.height);
    SDL_RenderReadPixels(win.sdl_renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), vp.width * 4);
    return px;
}

}  // namespace

// The window draws again only where something changed; its picture must be the one a full
// drawing gives, frame after frame of a busy battle (shots, numbers, coins, bars, the boss). On
// SDL's offscreen driver, which draws through OpenGL as a desktop does.
TEST_F(BattleScreen, IncrementalFramesMatchFullOnes) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    set_monsters(60, 200, 10);
    begin();
    game::art::install_art(eng);
    engine::sdl::WindowOptions opts;
    opts.hidden = true;
    opts.allow_offscreen = true;
    opts.keep_software_gl = true;
    engine::sdl::Window part(eng), full(eng);
    std::string err;
    ASSERT_TRUE(part.open(opts, err)) << err;
    ASSERT_TRUE(full.open(opts, err)) << err;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(part.sdl_renderer(), &info);
    if (std::string(info.name).rfind("opengl", 0) != 0 || !part.painter()->set_incremental(true))
        GTEST_SKIP() << "no OpenGL renderer here";
    full.painter()->set_incremental(false);
    std::size_t redrawn = 0, frames = 0;
    for (int f = 1; f <= 40 * 60; ++f) {
        eng.step_frame();
        if (f == 31 * 60) sc->playBossStart();
        part.painter()->draw(eng.scenes, part.viewport(), eng.now());
        redrawn += part.painter()->stats().redrawn;
        ++frames;
        if (f % 97 == 0 || f >= 40 * 60 - 3) {
            std::vector<Uint32> a = read_back(part);
            full.painter()->draw(eng.scenes, full.viewport(), eng.now());
            std::vector<Uint32> b = read_back(full);
            ASSERT_GT(std::count_if(b.begin(), b.end(), [&](Uint32 v) { return v != b[0]; }), 100000);  // a picture
            int differ = 0;
            for (std::size_t i = 0; i < a.size(); ++i) differ += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
            ASSERT_EQ(differ, 0) << "frame " << f;
        }
        SDL_RenderPresent(part.sdl_renderer());
    }
    // Most of the screen is still from one frame to the next.
    std::size_t area = static_cast<std::size_t>(part.viewport().width) * part.viewport().height;
    EXPECT_LT(redrawn, frames * area / 2);
}

// The software renderer's shortcuts (opaque pieces copied, not blended; the covering core of a
// rounded picture copied and its rim blended; no clear under a canvas that fills the output)
// give the very pixels of plain blended drawing, through a busy battle and the boss.
TEST_F(BattleScreen, SoftwareShortcutsDrawThePixelsOfPlainDrawing) {
    wtest::use_dummy_video();
    set_monsters(60, 200, 10);
    begin();
    game::art::install_art(eng);
    engine::sdl::Offscreen fast, plain;
    std::string err;
    ASSERT_TRUE(fast.open({}, err)) << err;
    ASSERT_TRUE(plain.open({}, err)) << err;
    plain.painter().set_fast_copies(false);
    for (int f = 1; f <= 36 * 60; ++f) {
        eng.step_frame();
        if (f == 31 * 60) sc->playBossStart();
        if (f % 149 != 0 && f < 36 * 60 - 1) continue;
        fast.render(eng);
        plain.render(eng);
        int differ = 0;
        for (int y = 0; y < 1280; ++y)
            for (int x = 0; x < 720; ++x) differ += !(fast.pixel(x, y) == plain.pixel(x, y));
        ASSERT_EQ(differ, 0) << "frame " << f;
    }
}

// The same with SDL's software renderer (the offscreen picture's, and a window's on a machine
// without a GPU): stretched pictures are copied pixel for pixel, so a part drawn again matches.
TEST_F(BattleScreen, IncrementalSoftwareFramesMatchFullOnes) {
    wtest::use_dummy_video();
    set_monsters(60, 200, 10);
    begin();
    game::art::install_art(eng);
    engine::sdl::Offscreen full, part;
    std::string err;
    ASSERT_TRUE(full.open({}, err)) << err;
    ASSERT_TRUE(part.open({}, err)) << err;
    ASSERT_TRUE(part.painter().set_incremental(true));
    std::size_t redrawn = 0, frames = 0;
    for (int f = 1; f <= 36 * 60; ++f) {
        eng.step_frame();
        if (f == 31 * 60) sc->playBossStart();
        part.render(eng);
        redrawn += part.painter().stats().redrawn;
        ++frames;
        if (f % 131 == 0 || f >= 36 * 60 - 2) {
            full.render(eng);
            int differ = 0;
            for (int y = 0; y < 1280; ++y)
                for (int x = 0; x < 720; ++x) differ += !(full.pixel(x, y) == part.pixel(x, y));
            ASSERT_EQ(differ, 0) << "frame " << f;
        }
    }
    EXPECT_LT(redrawn, frames * 720 * 1280 / 2);
}
