#pragma once
// The maintenance stop that an upload's reply can start: the notice window with the server's
// message and time, a countdown from 10, and then the maintenance scene "inspectScene".
#include <string>

#include "engine/component.hpp"

namespace game {

class server_inspect : public engine::Component, public engine::Single<server_inspect> {
public:
    engine::GameObject* win_inspect_server = nullptr;
    engine::GameObject* txt_inspect_msg = nullptr;
    engine::GameObject* txt_inspect_time = nullptr;
    engine::GameObject* txt_exit_msg = nullptr;
    float currentCoolTime = 10;  // seconds left

    // Makes the component's object under `parent` with the notice window (hidden).
    static server_inspect& create(engine::GameObject& parent);

    // Shows the notice and starts the countdown; the game ends in "inspectScene" 11 s later.
    void showInspectMsg(const std::string& msg, const std::string& time);

    engine::Routine CoolTimeCounter();
};

}  // namespace game
