#pragma once
// Auto-equip: the player's setting "auto_equip" (on at a first start) with its on/off button, and
// the offer that a draw's end opens when the player owns a better item of the drawn kind than the
// equipped one. Confirming equips the best one of the open tab's kind, if the setting is still
// on; it neither redraws the item list nor re-rolls the damage (the next hit reads the equipped
// keys anyway).
#include <array>
#include <string>

#include "engine/component.hpp"

namespace game {

class auto_equipment : public engine::Component, public engine::Single<auto_equipment> {
public:
    std::array<std::string, 2> spr_img = {"toggle_off", "toggle_on"};  // 0 off, 1 on
    engine::GameObject* bt_auto_equip = nullptr;   // the on/off button's image
    engine::GameObject* win_auto_equip = nullptr;  // the offer

    // The component, its on/off button in `button_parent` and its offer window under `parent`.
    static auto_equipment& create(engine::GameObject& parent, engine::GameObject& button_parent);
    void start() override;

    void bt_auto_equipment();
    void closeWin();
    void click_autoEquipment();

    // The best owned grade of equipment kind `kind` above the equipped one: searched from the
    // highest drawable grade down (30; gun 40), so crafted grades never count. 0 for none, or for
    // a kind that is not equipment.
    static int best_item(int kind);
};

}  // namespace game
