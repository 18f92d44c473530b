#pragma once
// The lock overlays over the menu buttons that are not open yet: 0 the item window's, 1 the
// missions', 2 the gacha's, 3 the collection's, 4 the medals'. Each is shown while its unlock is
// missing (the guide step, or stage 1-20 for the medals); a press on one says what opens it.
#include <array>

#include "engine/component.hpp"

namespace game {

class tab_manager;

class menu_lock : public engine::Component, public engine::Single<menu_lock> {
public:
    static constexpr int kLocks = 5;
    // Entry 4 lies over the medal button.
    std::array<engine::GameObject*, kLocks> bt_lock{};

    // The component under `parent`, its overlays over the bottom tabs' buttons.
    static menu_lock& create(engine::GameObject& parent, tab_manager& tabs);

    void start() override { setLock(); }

    // Shows each overlay while its condition holds, on fresh reads.
    void setLock();
    // The refusal sound and overlay idx's message; outside 0 to 4 nothing.
    void bt_menuLock(int idx);
};

}  // namespace game
