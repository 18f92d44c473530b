/*
 * Covers a mode's screen change with a black fade, creates the overlay that it tints, switches the
 * stage titles and formats countdowns; a caller passes the overlay and does its swapping in the
 * callback.
 */
#include "game/modes/mode_fade.hpp"

#include <cstdio>
#include <string>

#include "engine/engine.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/ui/kit.hpp"

namespace game {

engine::Routine fade_through_black(engine::ObjectHandle overlay, std::function<void()> swap) {
    const engine::Color clear{0, 0, 0, 0};
    const engine::Color black{0, 0, 0, 1};
    if (auto* o = overlay.get()) {
        o->set_active(true);
        ui::set_image_color(o, clear);
        engine::app().tweens.to(*o, engine::TweenProp::ImageColor, black, 2.5);
    }
    co_await engine::wait(2.0);
    if (swap) swap();
    // Looked up again after the wait, since the overlay can be destroyed while the routine is
    // suspended; the swap above runs either way.
    if (auto* o = overlay.get()) engine::app().tweens.to(*o, engine::TweenProp::ImageColor, clear, 2.0);
    co_await engine::wait(1.0);
    ui::show(overlay, false);
}

engine::GameObject& make_fade_overlay(engine::GameObject& parent) {
    engine::GameObject& o = ui::full(parent, "scene_move_eft");
    o.add_image("white").color = engine::Color{0, 0, 0, 0};
    o.set_active(false);
    return o;
}

void set_stage_screen(bool shown) {
    if (auto* sc = game_scene1::Instance()) {
        ui::show(sc->txt_title_stage, shown);
        ui::show(sc->txt_title_name, shown);
    }
}

std::string countdown_text(int seconds) {
    if (seconds < 0) seconds = 0;
    char buf[32];
    // Minutes are not wrapped into hours: 6000 gives "100:00".
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

}  // namespace game
