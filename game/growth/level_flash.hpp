#pragma once
// The flash of a level row or card after a press: the label pops from twice its size, the badge
// lights in the colour of what happened and fades, its text says it, and after 0.15 s the badge
// hides. Flashes of one row may overlap; the first one's end hides the badge.
#include "engine/object.hpp"
#include "engine/task.hpp"

namespace game::growth {

enum class Flash {
    level_up,  // a level bought: the success sound, "LEVEL UP"
    at_cap,    // already at the top: the refusal sound, a blue "MAX"
    refused,   // not enough to pay: the refusal sound, red, no text
};

// `tint_label`: the label also turns red and goes to yellow over 0.1 s (the ability cards'
// refusal).
engine::Routine level_flash(engine::ObjectHandle label, engine::ObjectHandle badge, engine::ObjectHandle badge_text,
                            Flash kind, bool tint_label = false);

}  // namespace game::growth
