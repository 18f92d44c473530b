#pragma once
// The bottom tabs of the main screen: seven buttons under the battle, each opening its window in
// the area above the bar (0 enhancement, 1 items, 2 collection, 3 gacha, 4 missions, 5 shop,
// 6 medals). Tab 4 opens the mission window over the current tab instead of switching.
//
// A feature hangs its window in a tab and refreshes it when the tab opens:
//
//   // in the feature's start(), once the scene is built:
//   if (auto* tm = tab_manager::Instance()) tm->attach(tab_manager::kItems, *win_item);
//   Subscription on_tab_ = events().on<TabOpened>([this](const TabOpened& t) {
//       if (t.idx == tab_manager::kItems) click_tab(tab);
//   });
//
// attach() moves the window into the tab's slot (under the tab's own overlays, such as the gacha
// locks), so it shows and hides with the tab.
#include <array>

#include "engine/component.hpp"

namespace game {

class tab_manager : public engine::Component, public engine::Single<tab_manager> {
public:
    enum Tab : int { kEnhence = 0, kItems = 1, kCollection = 2, kGacha = 3, kMission = 4, kShop = 5, kMedal = 6 };
    static constexpr int kTabs = 7;

    // The window of each tab: a slot over the tab area that a feature's window is attached to.
    std::array<engine::GameObject*, kTabs> win_tab{};
    // The tab buttons of the bar, by tab.
    std::array<engine::GameObject*, kTabs> bt_tab{};
    int int_nowtab = 0;
    // The locks over the helmet, jjokki, food, knife and small_gun draws of the gacha window, set
    // each time the gacha tab opens; the gacha binds its lock checks to their buttons.
    engine::GameObject* garchar_lock_grp1 = nullptr;
    engine::GameObject* garchar_lock_grp2 = nullptr;
    engine::GameObject* garchar_lock_grp3 = nullptr;
    engine::GameObject* garchar_lock_grp4 = nullptr;
    engine::GameObject* garchar_lock_grp5 = nullptr;

    // The tab area with its seven windows over `area`, and the bar at the bottom of `bar`.
    static tab_manager& create(engine::GameObject& area, engine::GameObject& bar);

    void start() override;

    // Switches the bottom tab (bound to the tab buttons).
    void tab(int idx);
    // Moves `window` into the slot of tab idx, under the slot's own overlays; out of range: nothing.
    void attach(int idx, engine::GameObject& window);

    // The message of a refused tab (the gacha, items, missions, collection and medal gates).
    static const char* gate_message(int idx);

private:
    // The refusing gate's message for tab idx, or null when the tab is open.
    static const char* refused_by_gate(int idx);
    void set_garchar_locks();
};

}  // namespace game
