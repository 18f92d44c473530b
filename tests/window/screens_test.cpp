// The game's own screens drawn offscreen: the title as the start-up shows it, and the battle
// while the soldier fires.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/offscreen.hpp"
#include "game/art/sprite_table.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/battle_fixture.hpp"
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
    game::art::install_art(eng);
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
    ASSERT_GT(game::battle::bar(bar), 0.0f);  // still the first monster
    EXPECT_LT(after, full * (game::battle::bar(bar) + 0.05f));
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
    expect_all_glyphs(eng, off);
}

}  // namespace
