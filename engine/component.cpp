#include "engine/component.hpp"

#include "engine/engine.hpp"

namespace engine {

Component::~Component() {
    stop_all_routines();
    cancel_all_invokes();
    if (has_app()) app().unregister_component(this);
}

void Component::set_enabled(bool on) {
    if (on == enabled_) return;
    bool was = active();
    enabled_ = on;
    bool now = active();
    if (now && !started_ && has_app()) app().note_start_waiting();
    if (live_ && was != now) {
        if (now) on_enable();
        else on_disable();
    }
}

}  // namespace engine
