/*
 * Picks the backdrop material for stages and side modes, scrolls it during the walk, and spawns
 * the touch effect. The set functions first show or hide the extra effect layer, then hand a name
 * to use, which checks it against a fixed table and writes it to the mesh stored by awake. Once a
 * frame, update reads isGameover of game_scene1 to choose between the walking and the shooting
 * figure. The touch effect clones a hidden template at a press and leaves the removal of the copy
 * to DestroyTime.
 */
#include "game/battle/background.hpp"

#include <set>

#include "engine/engine.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/ui/kit.hpp"
#include "game/core/store.hpp"

namespace game {

namespace {

// The backdrop materials the game has.
const std::set<std::string, std::less<>>& materials() {
    // Built once, on the first call. There is no bg_dun4 or bg_dun5 because setDunBg maps those
    // kinds to other art. A name left out here resolves to an empty material, so new art has to be
    // listed.
    static const std::set<std::string, std::less<>> m = [] {
        std::set<std::string, std::less<>> s;
        for (int n = 1; n <= 7; ++n) s.insert("bg/bg_stage" + std::to_string(n));
        for (int n : {1, 2, 3, 6}) s.insert("bg/bg_dun" + std::to_string(n));
        s.insert("bg/bg_pvp");
        s.insert("bg/bg_top");
        s.insert("bg/bg_week_dungeon");
        return s;
    }();
    return m;
}

// The material of a stage; "" for a stage past the table, which keeps the backdrop it has.
const char* stage_material(int stage) {
    // Stages share art in no regular order, and some borrow from the side modes: 35 gives
    // bg_stage2, 6 gives bg_dun1 and 7 gives bg_pvp.
    switch (stage) {
        case 1:
        case 12:
            return "bg/bg_stage1";
        case 2:
        case 9:
        case 35:
        case 36:
            return "bg/bg_stage2";
        case 3:
        case 8:
            return "bg/bg_stage3";
        case 4:
        case 19:
        case 20:
        case 27:
        case 28:
        case 37:
        case 38:
            return "bg/bg_stage4";
        case 5:
        case 14:
            return "bg/bg_stage5";
        case 15:
        case 16:
        case 21:
        case 22:
        case 23:
        case 24:
            return "bg/bg_stage6";
        case 25:
        case 26:
        case 33:
        case 34:
            return "bg/bg_stage7";
        case 6:
        case 13:
            return "bg/bg_dun1";
        case 10:
            return "bg/bg_dun2";
        case 11:
        case 17:
        case 18:
        case 29:
        case 30:
        case 31:
        case 32:
            return "bg/bg_dun3";
        case 7:
            return "bg/bg_pvp";
        default:
            return "";
    }
}

}  // namespace

background& background::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "background");
    obj.add_mesh();
    engine::GameObject& layer = ui::full(obj, "stg_effect");
    layer.add_image("bg/stg_effect");
    auto& drift = layer.add_particle();
    drift.loop = true;
    drift.lifetime = 2.0f;
    drift.count = 24;
    drift.color = engine::Color::rgba8(255, 224, 138, 200);
    // Hidden from the start; only setWorldBg shows it.
    layer.set_active(false);
    background& bg = obj.add_component<background>();
    bg.stg_effect = {&layer};
    return bg;
}

std::string background::load_material(const std::string& path) {
    return materials().count(path) ? path : std::string();
}

// Until this has run, render is null and use changes nothing.
void background::awake() { render = &object().add_mesh(); }

// setMaxStage goes first, so the stage read from the store is the one that stands after that call.
void background::start() {
    if (auto* sc = game_scene1::Instance()) sc->setMaxStage();
    setBg(store::get(keys::stage));
}

// A path outside the table sets an empty material name; it does not keep the old one.
void background::use(const std::string& path) {
    if (render) render->material = load_material(path);
}

// The layer is hidden even when the material stays: setBg(39) after setWorldBg leaves bg_pvp
// without its effect layer.
void background::setBg(int bg_stage) {
    if (!stg_effect.empty()) ui::show(stg_effect[0], false);
    const char* path = stage_material(bg_stage);
    if (*path) use(path);
}

void background::setDunBg(int bg_dun) {
    // Kinds 4 and 5 reuse the art of 2 and 3, so 5 gives bg_dun3; the other kinds keep their own
    // number.
    int n = bg_dun == 4 ? 2 : bg_dun == 5 ? 3 : bg_dun;
    if (!stg_effect.empty()) ui::show(stg_effect[0], false);
    use("bg/bg_dun" + std::to_string(n));
}

void background::setTopBg() {
    if (!stg_effect.empty()) ui::show(stg_effect[0], false);
    use("bg/bg_top");
}

void background::setWeekDunBg() {
    if (!stg_effect.empty()) ui::show(stg_effect[0], false);
    use("bg/bg_week_dungeon");
}

void background::setWorldBg() {
    if (!stg_effect.empty()) ui::show(stg_effect[0], true);
    use("bg/bg_pvp");
}

void background::update() {
    auto* sc = game_scene1::Instance();
    if (!sc) return;
    if (sc->isGameover) {
        ui::show(sc->char_walk, true);
        ui::show(sc->char_shot, false);
        isOnce = true;
        // Low power stops only the scroll; the figures above are still switched. The step follows
        // the frame time, so a frame of 0.5 s moves the texture by 0.16 at whatever frame rate.
        if (!store::low_power()) {
            offset += static_cast<float>(engine::app().frame_time()) * 0.32f;
            if (render) render->texture_offset = {offset, 0};
        }
        return;
    }
    // isOnce starts true, so this also runs in the first update of a scene that opens with a
    // target.
    if (isOnce) {
        ui::show(sc->char_walk, false);
        ui::show(sc->char_shot, true);
        sc->move_motion_dash_reverse_call();
        isOnce = false;
    }
}

// ---- the touch effect ----

void systyem_effect::update() {
    auto& input = engine::app().input;
    if (!input.pointer_pressed()) return;
    // The sign is tested before the cast, since a negative index would become a huge unsigned one.
    if (particleNum < 0 || static_cast<std::size_t>(particleNum) >= particles.size()) return;
    engine::GameObject* original = particles[static_cast<std::size_t>(particleNum)];
    if (!original || !original->parent()) return;
    // The copy goes under the template's own parent, where the same anchors make the pointer
    // position valid as its local position.
    engine::GameObject& copy = original->clone(*original->parent());
    engine::Vec2 p = input.pointer_position();
    copy.rect.position = {p.x, p.y, 0};
    copy.set_active(true);
    // The default copyTime of 1 s outlasts the ring's 0.3 s particle lifetime, so the effect can
    // finish before its object goes.
    copy.add_component<DestroyTime>(copyTime);
    last = &copy;
}

systyem_effect& systyem_effect::create(engine::GameObject& parent) {
    engine::GameObject& obj = ui::full(parent, "systyem_effect");
    // Anchored at the bottom-left corner, so a local position is a canvas position.
    engine::GameObject& touch = ui::place(obj, "touch_effect", 0, 0, 80, 80);
    touch.rect.anchor_min = touch.rect.anchor_max = {0, 0};
    touch.add_image("battle/touch_effect");
    auto& ring = touch.add_particle();
    ring.playing = true;
    ring.count = 8;
    ring.lifetime = 0.3f;
    ring.color = engine::Color{1, 1, 1, 0.9f};
    touch.set_active(false);
    systyem_effect& fx = obj.add_component<systyem_effect>();
    fx.particles = {&touch};
    return fx;
}

// The constructor has already stored deadTime when this runs, so the timer gets the value given to
// add_component.
void DestroyTime::awake() {
    invoke("deadTime", deadTime, [this] { object().destroy(); });
}

}  // namespace game
