/*
 * Gives each scene the same full-size "Canvas" to build on, and ties the scene names to their
 * builders so that the engine can build a scene by name.
 */
#include "game/scenes/scenes.hpp"

#include "game/ui/kit.hpp"

namespace game {

engine::GameObject& make_canvas(engine::GameObject& root) { return ui::full(root, "Canvas"); }

void register_scenes(engine::Engine& eng) {
    eng.scenes.register_scene("StartScene", build_start_scene);
    eng.scenes.register_scene("MainScene", build_main_scene);
    eng.scenes.register_scene("dupScene", build_dup_scene);
    eng.scenes.register_scene("blackScene", build_black_scene);
    eng.scenes.register_scene("inspectScene", build_inspect_scene);
}

}  // namespace game
