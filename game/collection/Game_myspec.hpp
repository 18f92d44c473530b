#pragma once
// The stat sheet: a read-only window of the player's name, rank and progress, the damage figures
// of every tier (taken from the damage model, never computed twice) and every bonus as the
// percentage or amount the damage model applies. It writes nothing to the store.
//
// Its 90 value texts `txt_mySpec` are filled by setMyspec() each time the sheet opens; the
// growth level rewrites the level line (and the kill totals) through refreshLevelSys().
//
// The set window hangs off the sheet: the gun, helmet and knife sets of the set table, one kind
// per tab, with the owned state of every item. Each drawing recomputes the set flags, its own and
// the damage model's, so an item obtained since counts from then on.
#include <array>
#include <string>
#include <vector>

#include "common/data/tables.hpp"

#include "engine/component.hpp"
#include "engine/object.hpp"

namespace game {

class Game_myspec : public engine::Component, public engine::Single<Game_myspec> {
public:
    static constexpr int kSlots = 90;

    engine::GameObject* win_myspec = nullptr;
    engine::GameObject* win_unit = nullptr;
    std::array<engine::GameObject*, kSlots> txt_mySpec{};
    engine::GameObject* img_mark = nullptr;
    int foodbf = 30;  // percent per food item

    // The set window.
    static constexpr int kSetTabs = 3;
    static constexpr int kSlotsPerSet = 6;
    engine::GameObject* win_collect = nullptr;
    std::array<engine::GameObject*, kSetTabs> obj_contents{};  // one content panel per tab
    std::array<engine::GameObject*, kSetTabs> img_tab{};       // the tab buttons
    // [0] the chosen tab and the frame of an owned item, [1] the other tabs and a missing item.
    std::array<std::string, 2> spr_tab{"tab_on", "tab_off"};
    // Rows of the gun, helmet and knife tabs; by child: 0 effect name, 1 set name, 2 to 7 the
    // slots (the slot's image is its frame; its children 0 item picture, 1 caption, 2 grade).
    std::vector<engine::GameObject*> obj_collect_list, obj_collect_list2, obj_collect_list3;
    engine::GameObject* win_msg_collect = nullptr;
    const data::item_collect* item_collect = nullptr;

    // The sheet and the unit window under `parent`, and the button that opens the sheet on `field`.
    static Game_myspec& create(engine::GameObject& parent, engine::GameObject* field);

    // Opens the sheet unless a side mode or a boss fight runs.
    void openWindow();
    void closeWindow();
    void setMyspec();
    // The level line and the two kill totals.
    void refreshLevelSys();
    void openWinUnit();
    void closeWinUnit();

    void openWinCollect();
    void tab_click_item_collect(int tab);
    void closeWinCollect();
    void refreshCollect();
    void close_refreshCollect();
    // Draws the set window on tab 0 guns, 1 helmets or 2 knives, recomputing the flags first.
    void setiItemCollect(int tab);

private:
    void build_set_window(engine::GameObject& parent);
};

}  // namespace game
