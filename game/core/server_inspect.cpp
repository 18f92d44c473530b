#include "game/core/server_inspect.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {


void set_text(engine::GameObject* obj, const std::string& text) {
    if (obj) obj->add_text().text = text;
}

}  // namespace

server_inspect& server_inspect::create(engine::GameObject& parent) {
    engine::GameObject& obj = parent.add_child("server_inspect");
    ui::stretch(obj);
    engine::GameObject& win = ui::window(obj, "win_inspect_server", 600, 600);
    engine::GameObject& panel = ui::panel_of(win);
    engine::GameObject& msg = ui::text(panel, "txt_inspect_msg", "", 60, 540, 220);
    engine::GameObject& time = ui::text(panel, "txt_inspect_time", "", -110, 540, 60);
    engine::GameObject& exit = ui::text(panel, "txt_exit_msg", "", -220, 540, 60, 26);

    server_inspect& s = obj.add_component<server_inspect>();
    s.win_inspect_server = &win;
    s.txt_inspect_msg = &msg;
    s.txt_inspect_time = &time;
    s.txt_exit_msg = &exit;
    return s;
}

void server_inspect::showInspectMsg(const std::string& msg, const std::string& time) {
    if (win_inspect_server) win_inspect_server->set_active(true);
    set_text(txt_inspect_msg, msg);
    set_text(txt_inspect_time, time);
    currentCoolTime = 10;
    // A second notice restarts the countdown; two running together would count twice as fast.
    stop_routine("CoolTimeCounter");
    start_routine("CoolTimeCounter", CoolTimeCounter());
}

engine::Routine server_inspect::CoolTimeCounter() {
    for (;;) {
        if (currentCoolTime >= 0) {
            set_text(txt_exit_msg, std::to_string(std::lround(currentCoolTime)) + "초 후 게임이 종료됩니다.");
            co_await engine::wait(1.0);
            currentCoolTime -= 1;
        } else {
            engine::app().scenes.load("inspectScene");
            co_return;
        }
    }
}

}  // namespace game
