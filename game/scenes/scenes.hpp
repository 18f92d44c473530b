#pragma once
#include "engine/engine.hpp"

namespace game {
// Registers the builders of every scene of the game.
void register_scenes(engine::Engine& eng);
}  // namespace game
