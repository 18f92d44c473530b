// The back key in the scenes as the game builds them: the windows marked for it close, inner pop-ups
// first, and only with nothing of theirs open does it bring up the exit dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/system_manager.hpp"
#include "game/ui/kit.hpp"
#include "start_scene_fixture.hpp"

namespace {

using engine::GameObject;

void back(engine::Engine& eng) {
    eng.input.press_back();
    eng.step_frame();
}

bool holds(const std::vector<engine::ObjectHandle>& list, const GameObject* o) {
    return o && std::find(list.begin(), list.end(), engine::ObjectHandle(o)) != list.end();
}

TEST(BackKeyInTheGamesScenes, TheTitleClosesATermsTextAndThenOpensTheExitDialog) {
    title_test::Title t;
    t.script_server();
    t.start();  // a first start: the terms window is up
    ASSERT_TRUE(t.shown("gameTerms/win_term"));
    auto* sys = game::system_manager::Instance();
    ASSERT_NE(sys, nullptr);
    // The title's pop-ups that a player may simply dismiss; the gates (terms, nickname, version,
    // ban, maintenance, sign-in failure) and the exit dialog are in neither list.
    for (const char* path :
         {"gameTerms/win_contents1", "gameTerms/win_contents2", "make_nickname/win_err_nickname",
          "make_nickname/win_reaccess", "gps_login/win_reaccess"})
        EXPECT_TRUE(holds(sys->windows_dep2, t.find(path))) << path;
    for (const char* path : {"gameTerms/win_term", "make_nickname/win_make_nickname", "gps_login/win_version",
                             "gps_login/win_login_fail", "system_manager/exit_winodw"})
        EXPECT_FALSE(holds(sys->windows_dep1, t.find(path)) || holds(sys->windows_dep2, t.find(path)))
            << path;

    ASSERT_TRUE(t.press("gameTerms/win_term/panel/bt_open_term1"));
    ASSERT_TRUE(t.shown("gameTerms/win_contents1"));
    back(t.eng);
    EXPECT_FALSE(t.shown("gameTerms/win_contents1"));
    EXPECT_TRUE(t.shown("gameTerms/win_term"));
    EXPECT_FALSE(t.shown("system_manager/exit_winodw"));
    EXPECT_FALSE(sys->isPopup);

    back(t.eng);
    EXPECT_TRUE(t.shown("system_manager/exit_winodw"));
    EXPECT_TRUE(sys->isPopup);
}

TEST(BackKeyInTheGamesScenes, TheMainSceneClosesItsPopUpThenANewMainWindowThenOpensTheExitDialog) {
    EXPECT_FALSE(game::data::ensure_tables().has_value());
    engine::Engine eng;
    game::register_scenes(eng);
    eng.scenes.load("MainScene");
    eng.advance(0);
    auto* sys = game::system_manager::Instance();
    ASSERT_NE(sys, nullptr);
    GameObject* inet_err = eng.scenes.find("Canvas/saveData/win_internetErr");
    ASSERT_TRUE(holds(sys->windows_dep2, inet_err));
    auto exit_shown = [&] { return sys->exit_winodw->visible(); };

    // A main window as a feature landing later builds it, after the scene has started.
    GameObject& canvas = *eng.scenes.find("Canvas");
    GameObject& settings = game::ui::window(canvas, "win_settings", 640, 900, game::ui::Back::main);
    game::ui::show(&settings, true);
    game::ui::show(inet_err, true);

    back(eng);
    EXPECT_FALSE(inet_err->shown());
    EXPECT_TRUE(settings.shown());
    EXPECT_FALSE(exit_shown());
    back(eng);
    EXPECT_FALSE(settings.shown());
    EXPECT_FALSE(exit_shown());
    EXPECT_TRUE(holds(sys->windows_dep1, &settings));
    back(eng);
    EXPECT_TRUE(exit_shown());
    back(eng);
    EXPECT_FALSE(exit_shown());
}

}  // namespace
