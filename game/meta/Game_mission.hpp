#pragma once
// The mission window of the main screen (bottom tab 4): tab 1 the nine level missions, tab 2 the
// four counter missions; the lists and their claims are ruby_rwd's. The battle looks at
// win_mission after each kill and redraws tab 2 while it is shown.
#include <array>
#include <string>

#include "engine/component.hpp"

namespace game {

class Game_mission : public engine::Component, public engine::Single<Game_mission> {
public:
    engine::GameObject* win_mission = nullptr;
    std::array<std::string, 2> spr_bt = {"tab_off", "tab_on"};  // 0 normal, 1 selected
    std::array<engine::GameObject*, 2> bt_tab{};
    std::array<engine::GameObject*, 2> win_tab{};
    int now_tab = 1;  // counted from 1
    bool isFisrtcall = true;

    // The window with both pages, and ruby_rwd over their rows.
    static Game_mission& create(engine::GameObject& parent);

    void start() override;

    void openWindow();
    void click_tab(int idx);
    void closeWindow();
    // The list of now_tab drawn again.
    void refresh();
};

}  // namespace game
