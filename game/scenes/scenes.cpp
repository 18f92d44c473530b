#include "game/scenes/scenes.hpp"

namespace game {

void register_scenes(engine::Engine& eng) {
    eng.scenes.register_scene("StartScene", [](engine::GameObject& root) { root.add_child("Canvas"); });
}

}  // namespace game
