// The scenes that end a run: the account in use on another device ("dupScene"), a blocked account
// ("blackScene") and the server's maintenance ("inspectScene"). Each shows its message and a quit
// button; the maintenance scene's window is scene_inspect's.
#include <string>

#include "game/core/game_settings.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "engine/services.hpp"
#include "game/core/scene_inspect.hpp"
#include "game/scenes/scenes.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

engine::GameObject& end_window(engine::GameObject& root, const std::string& title, float h = 560) {
    engine::GameObject& canvas = make_canvas(root);
    engine::GameObject& win = ui::window(canvas, "window", 640, h);
    win.set_active(true);
    engine::GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", title, h / 2 - 70, 580, 70, 34);
    ui::button(panel, "bt_exit", "종료", 0, -h / 2 + 70, [] {
        engine::app().device().request_quit();
        engine::app().quit_requested = true;
    });
    return panel;
}

}  // namespace

void build_dup_scene(engine::GameObject& root) {
    engine::GameObject& panel = end_window(root, "중복 접속");
    ui::text(panel, "txt_contents", "다른 기기에서 같은 계정으로 접속하여\n게임을 종료합니다.", 20, 580, 240);
}

void build_black_scene(engine::GameObject& root) {
    engine::GameObject& panel = end_window(root, "접속 차단");
    ui::text(panel, "txt_contents",
             "비정상적 이용으로 접속이 차단되었습니다.\n\n문의 : " +
                 game::settings::support_email(),
             20, 580, 240);
}

void build_inspect_scene(engine::GameObject& root) {
    // The notice the upload received before it ended the game.
    scene_inspect::create(make_canvas(root));
}

}  // namespace game
