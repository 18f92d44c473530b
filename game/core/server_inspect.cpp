/*
 * Shows the notice window and counts down in it before loading the maintenance scene.
 * showInspectMsg sets currentCoolTime and starts CoolTimeCounter, which works on that same field
 * and lowers it after each wait of one second.
 */
#include "game/core/server_inspect.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "game/ui/kit.hpp"

namespace game {

server_inspect& server_inspect::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "server_inspect");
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
    ui::show(win_inspect_server, true);
    ui::set_text(txt_inspect_msg, msg);
    ui::set_text(txt_inspect_time, time);
    // Must be set before the routine starts, which takes its first number from here.
    currentCoolTime = 10;
    // A second notice restarts the countdown; two running together would count twice as fast.
    stop_routine("CoolTimeCounter");
    start_routine("CoolTimeCounter", CoolTimeCounter());
}

engine::Routine server_inspect::CoolTimeCounter() {
    for (;;) {
        // Zero still counts as time left: from 10 the texts run 10, 9 and so on down to 0, which
        // makes eleven waits, and the scene is loaded when the value has reached -1.
        if (currentCoolTime >= 0) {
            ui::set_text(txt_exit_msg, std::to_string(std::lround(currentCoolTime)) + "초 후 게임이 종료됩니다.");
            co_await engine::wait(1.0);
            currentCoolTime -= 1;
        } else {
            engine::app().scenes.load("inspectScene");
            co_return;
        }
    }
}

}  // namespace game
