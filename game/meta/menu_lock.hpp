#pragma once
// The lock overlays of the main screen. For now only what the battle reads and calls on a first
// clear; the overlays' rules come with the main screen and meta features.
#include <array>

#include "engine/component.hpp"

namespace game {

class menu_lock : public engine::Component, public engine::Single<menu_lock> {
public:
    // Entry 4 lies over the medal button.
    std::array<engine::GameObject*, 5> bt_lock{};

    // Shows each overlay while its condition holds.
    void setLock() {}
};

}  // namespace game
