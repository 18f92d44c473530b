#pragma once
// The mission window. For now only the window itself, which the battle looks at after a kill.
#include "engine/component.hpp"

namespace game {

class Game_mission : public engine::Component, public engine::Single<Game_mission> {
public:
    engine::GameObject* win_mission = nullptr;
};

}  // namespace game
