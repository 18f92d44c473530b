/*
 * Builds the maintenance window with empty message and time labels, then fills them when the scene
 * starts. create hands the component pointers to the objects it has just made, and start reads
 * both texts from the store, so they must have been put there before this scene starts.
 */
#include "game/core/scene_inspect.hpp"

#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "engine/services.hpp"
#include "game/ui/kit.hpp"
#include "game/core/store.hpp"

namespace game {

scene_inspect& scene_inspect::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "scene_inspect");
    const float h = 560;
    engine::GameObject& win = ui::window(obj, "window", 640, h);
    engine::GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "서버 점검 중", h / 2 - 70, 580, 70, 34);
    engine::GameObject& contents = ui::text(panel, "txt_contents", "", 40, 580, 220);
    engine::GameObject& time = ui::text(panel, "txt_time", "", -100, 580, 60);
    ui::button(panel, "bt_exit", "종료", 0, -h / 2 + 70, [] {
        engine::app().device().request_quit();
        engine::app().quit_requested = true;
    });

    scene_inspect& s = obj.add_component<scene_inspect>();
    s.window = &win;
    s.txt_contents = &contents;
    s.txt_time = &time;
    return s;
}

void scene_inspect::start() {
    // Each pointer is null until create has set it, so each is tested on its own.
    if (window) window->set_active(true);
    if (txt_contents) txt_contents->add_text().text = store::get(keys::server_ins_msg);
    if (txt_time) txt_time->add_text().text = store::get(keys::server_ins_txt);
}

}  // namespace game
