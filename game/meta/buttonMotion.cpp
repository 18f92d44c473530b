/*
 * Plays the pulse in two steps: bt_press starts the growth and schedules motion_back for the
 * moment it ends.
 */
#include "game/meta/buttonMotion.hpp"

#include "engine/engine.hpp"

namespace game {

void buttonMotion::bt_press(engine::GameObject& button) {
    obj = &button;
    engine::app().tweens.to(button, engine::TweenProp::Scale, engine::Vec3{1.1f, 1.1f, 0}, kPulse);
    invoke("motion_back", kPulse, [this] { motion_back(); });
}

void buttonMotion::motion_back() {
    // The handle is tested because the button may be gone by then.
    if (engine::GameObject* b = obj.get())
        engine::app().tweens.to(*b, engine::TweenProp::Scale, engine::Vec3{0.8f, 0.8f, 0}, kPulse);
}

}  // namespace game
