#pragma once
#include "engine/engine.hpp"

namespace game {
// Registers the builders of every scene of the game.
void register_scenes(engine::Engine& eng);

// The builders, each filling the scene's root.
void build_start_scene(engine::GameObject& root);
void build_main_scene(engine::GameObject& root);
void build_dup_scene(engine::GameObject& root);
void build_black_scene(engine::GameObject& root);
void build_inspect_scene(engine::GameObject& root);

// The full-screen canvas that every scene's objects hang from.
engine::GameObject& make_canvas(engine::GameObject& root);
}  // namespace game
