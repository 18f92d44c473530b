#pragma once
// The settings window. For now only the low-power tallies that the battle, the drops and the gold
// raise while the low-power screen is up; the window, the low-power screen and their texts come
// with the settings.
#include "engine/component.hpp"
#include "game/core/lowpower_tallies.hpp"

namespace game {

class game_setting : public engine::Component, public lowpower_tallies {};

}  // namespace game
