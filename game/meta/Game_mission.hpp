#pragma once
// The mission window. For now the window itself, which the battle looks at after a kill, and its
// opening from the bottom tab; the lists and their claims come with the missions.
#include "engine/component.hpp"
#include "game/battle/mode_check.hpp"
#include "game/ui/kit.hpp"

namespace game {

class Game_mission : public engine::Component, public engine::Single<Game_mission> {
public:
    engine::GameObject* win_mission = nullptr;

    // Shows the mission window over the current tab, unless a side mode runs.
    void openWindow() {
        if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck()) return;
        ui::show(win_mission, true);
    }
};

}  // namespace game
