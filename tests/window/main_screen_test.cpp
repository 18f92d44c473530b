// The whole main screen drawn offscreen: the battle with the side groups, the guide panel, every
// bottom tab's window and the tab bar with its locks; then the ranking window with a loaded list
// and the grade-info window. Every text has its glyphs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sdl/offscreen.hpp"
#include "game/meta/Game_rank.hpp"
#include "game/meta/guide_quest.hpp"
#include "game/meta/menu_lock.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/meta/meta_scene.hpp"
#include "game/ui/kit.hpp"
#include "window/window_util.hpp"

namespace {

using engine::Color;
using Fake = engine::FakeHttpTransport;

// Fixture that leaves begin() to the test, unlike the item window's, so a test can set the guide's
// progress or a server reply before the scene starts. SetUp just prepares the drawing surface, and
// render_and_check does the common checks on whatever is showing.
class MainScreen : public meta_test::MetaScene {
protected:
    engine::sdl::Offscreen off;
    // Numbers the picture files; it starts again at 0 in each test, since GoogleTest builds a new
    // fixture object for each one.
    int shot_ = 0;

    void SetUp() override {
        wtest::use_dummy_video();
        std::string err;
        ASSERT_TRUE(off.open({}, err)) << err;
    }

    // Draws the present state without moving time, so callers advance the engine first to let
    // windows settle. The object tree is then walked, and the text of visible objects is checked
    // against the font.
    void render_and_check(const std::string& what) {
        SCOPED_TRACE(what);
        off.render(eng);
        if (const char* dir = std::getenv("IDLEFIRE_SHOTS")) {
            std::string e;
            off.write_png(std::string(dir) + "/" + std::to_string(shot_++) + ".png", e);
        }
        // 60000 of the canvas's 921600 pixels, about 6.5 percent, must be brighter than near
        // black.
        EXPECT_GT(wtest::count_pixels(off, 0, 0, 720, 1280, [](Color c) { return c.r + c.g + c.b > 0.3f; }), 60000);
        int texts = 0;
        eng.scenes.visit([&](engine::GameObject& o) {
            // Hidden and empty texts are passed over; this return leaves just the callback, and
            // the visit goes on.
            if (!o.visible() || !o.text() || o.text()->text.empty()) return;
            ++texts;
            std::vector<char32_t> missing;
            EXPECT_TRUE(off.fonts().provides_all(o.text()->text, &missing)) << o.name() << ": " << o.text()->text;
        });
        // Without this floor the glyph check would also pass on a screen that showed no text.
        EXPECT_GT(texts, 10);
    }
};

TEST_F(MainScreen, EveryTabAndTheLockedBarDrawWithEveryGlyph) {
    prefs.set_int("guide", 2);
    begin();
    eng.advance(0.5);
    render_and_check("a new player's screen with the guide's help");
    game::ui::show(game::guide_quest::Instance()->window_guide_help, false);
    // The bottom half is drawn: the tab window and the bar are not the empty background.
    off.render(eng);
    // y runs from the bottom, so this strip is the lowest 110 rows; about a quarter of its 79200
    // pixels must be lit.
    EXPECT_GT(wtest::count_pixels(off, 0, 0, 720, 110, [](Color c) { return c.r + c.g + c.b > 0.3f; }), 20000);

    prefs.set_int("guide", 13);
    prefs.set_int("step", 400);
    // The saved progress was changed while the scene was running, so the locks are worked out
    // again before the tabs are opened.
    game::menu_lock::Instance()->setLock();
    auto& tabs = *game::tab_manager::Instance();
    for (int i = 0; i < game::tab_manager::kTabs; ++i) {
        eng.advance(0.2);
        tabs.tab(i);
        eng.advance(0.3);
        render_and_check("tab " + std::to_string(i));
    }
}

TEST_F(MainScreen, TheRankingAndTheGradeInfoDrawWithEveryGlyph) {
    std::string reply = "12[comma**]나[comma**]137[comma**]15[comma**]3,2,4,1[comma**]100";
    // A hundred rows whose score falls by 7 a place, from 1894 down to 1201. The remainders vary
    // the four closing numbers: row 40 ends in 2,10,0,10.
    for (int i = 1; i <= 100; ++i)
        reply += "[line**]" + std::to_string(i) + "[comma**]랭커" + std::to_string(i) + "[comma**]" +
                 std::to_string(1901 - i * 7) + "[comma**]" + std::to_string(i) + "[comma**]" +
                 std::to_string(i % 38) + "," + std::to_string(i % 30) + "," + std::to_string(i % 40) + "," +
                 std::to_string(i % 30);
    fake->reply("zelk_rank2.php", Fake::body(reply));
    prefs.set_int("guide", 13);
    begin();
    auto& rank = *game::Game_rank::Instance();
    rank.openWindow();
    eng.advance(0.5);
    // The list must have finished loading, or the picture would show the window still waiting.
    ASSERT_FALSE(rank.isLoadRank);
    render_and_check("the ranking");
    rank.open_info();
    eng.advance(0.3);
    render_and_check("the grade info");
}

}  // namespace
