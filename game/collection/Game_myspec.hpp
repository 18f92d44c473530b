#pragma once
// The stat sheet: a read-only window of the player's name, rank and progress, the damage figures
// of every tier (taken from the damage model, never computed twice) and every bonus as the
// percentage or amount the damage model applies. It writes nothing to the store.
//
// Its 90 value texts `txt_mySpec` are filled by setMyspec() each time the sheet opens; the
// growth level rewrites the level line (and the kill totals) through refreshLevelSys().
#include <array>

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
};

}  // namespace game
