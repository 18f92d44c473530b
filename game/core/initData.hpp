#pragma once
// The first-run defaults of the title scene: every key group still missing from the store gets
// its default, so a fresh installation has a complete state before anything reads it (the login
// later overwrites most of it). Each group is guarded by one key only; existing values are never
// removed or lowered.
#include "engine/component.hpp"

namespace game {

class initData : public engine::Component, public engine::Single<initData> {
public:
    // Makes the component's object under `parent`; the defaults are written at once.
    static initData& create(engine::GameObject& parent);

    // Written as soon as the title scene builds the component, so every start hook of the scene
    // already reads a full store.
    void awake() override { write_defaults(); }

    // The default groups in their order (common/account/first_run.hpp), each followed by a save,
    // then the rules that run at every start.
    void write_defaults();

    // The title tap and its ban window (game/core/initData_title.cpp).
    engine::GameObject* win_black = nullptr;
    engine::GameObject* txt_black = nullptr;
    engine::GameObject* txt2_black = nullptr;  // the user tag
    bool isTouch = false;                      // the tap has started the main-scene load

    // Makes the title tap's ban window under `parent` (hidden).
    void create_ban_window(engine::GameObject& parent);
    // The start button: loads the main scene once the title gate holds.
    void gameStart();
    // 1 when reachable; otherwise the no-internet alert and 0.
    int chkInternet();
    // The ban window's button: quits.
    void exit_game_black();
};

}  // namespace game
