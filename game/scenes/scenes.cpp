#include "game/scenes/scenes.hpp"

namespace game {

engine::GameObject& make_canvas(engine::GameObject& root) {
    engine::GameObject& canvas = root.add_child("Canvas");
    canvas.rect.anchor_min = {0, 0};
    canvas.rect.anchor_max = {1, 1};
    canvas.rect.size = {0, 0};
    return canvas;
}

void register_scenes(engine::Engine& eng) {
    eng.scenes.register_scene("StartScene", build_start_scene);
    eng.scenes.register_scene("MainScene", build_main_scene);
    eng.scenes.register_scene("dupScene", build_dup_scene);
    eng.scenes.register_scene("blackScene", build_black_scene);
    eng.scenes.register_scene("inspectScene", build_inspect_scene);
}

}  // namespace game
