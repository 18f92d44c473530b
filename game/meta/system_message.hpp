#pragma once
// The system-message window and the help window of the main screen; both only open and close.
#include "engine/component.hpp"

namespace game {

class system_message : public engine::Component, public engine::Single<system_message> {
public:
    engine::GameObject* win_sysMessage = nullptr;
    bool isOpen = false;  // whatever the window's shown state in the scene

    static system_message& create(engine::GameObject& parent);

    // Opens the window when it was closed, else closes it; no sound.
    void openWin();
    void closeWin();
};

class game_help : public engine::Component, public engine::Single<game_help> {
public:
    engine::GameObject* win_help = nullptr;

    static game_help& create(engine::GameObject& parent);

    void open_helpWin();
    void close_helpWin();
};

}  // namespace game
