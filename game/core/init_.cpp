/*
 * Puts the component on its own child object and applies its frame rate in awake.
 */
#include "game/core/init_.hpp"

#include "engine/engine.hpp"

namespace game {

init_& init_::create(engine::GameObject& parent) { return parent.add_child("init_").add_component<init_>(); }

void init_::awake() { engine::app().target_frame_rate = kFrameRate; }

}  // namespace game
