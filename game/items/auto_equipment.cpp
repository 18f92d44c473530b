/*
 * Keeps the auto-equip setting in the store and carries out the offer to equip a better item.
 * start brings the button's picture in line with the stored setting, and bt_auto_equipment flips
 * and saves it. Confirming the offer takes the kind from tab_controler, looks up the grade with
 * best_item and equips it.
 */
#include "game/items/auto_equipment.hpp"

#include "engine/base/log.hpp"
#include "game/core/store.hpp"
#include "game/items/item_model.hpp"
#include "game/items/tab_controler.hpp"
#include "game/ui/kit.hpp"

namespace game {

auto_equipment& auto_equipment::create(engine::GameObject& parent, engine::GameObject& button_parent) {
    engine::GameObject& root = parent.add_child("auto_equipment");
    auto_equipment& ae = root.add_component<auto_equipment>();

    engine::GameObject& toggle = ui::place(button_parent, "grp_auto_equip", 215, 505, 230, 70);
    ui::text(toggle, "txt_auto_equip", "자동 장착", 0, 150, 50, 26).rect.position = {-40, 0, 0};
    // The "on" picture is only a starting value until start has read the store. The button sits
    // under button_parent but its handler refers to ae, so ae must outlive it.
    ae.bt_auto_equip = &ui::image_button(toggle, "bt_auto_equip", ae.spr_img[1], 80, 0,
                                         [&ae] { ae.bt_auto_equipment(); }, 56, 56);

    engine::GameObject& win = ui::window(root, "win_auto_equip", 560, 380, ui::Back::popup);
    ae.win_auto_equip = &win;
    engine::GameObject& panel = ui::panel_of(win);
    panel.rect.position.y = 160;  // over the draw results, clear of the guide's help card
    ui::text(panel, "txt_title", "자동 장착", 140, 500, 60, 34);
    ui::text(panel, "txt_msg", "장착 중인 장비보다 더 좋은 장비를\n보유하고 있습니다.\n지금 장착하시겠습니까?", 20,
             500, 150, 26);
    ui::button(panel, "bt_ok", "장착", -120, -125, [&ae] { ae.click_autoEquipment(); }, 200, 76);
    ui::button(panel, "bt_close", "닫기", 120, -125, [&ae] { ae.closeWin(); }, 200, 76, "bt_no");
    return ae;
}

void auto_equipment::start() {
    // Only an absent key gets the default, so a player's stored 0 survives the next start.
    if (!store::has(keys::auto_equip)) {
        store::set(keys::auto_equip, 1);
        store::save();
    }
    ui::set_sprite(bt_auto_equip, spr_img[store::get(keys::auto_equip) != 0 ? 1 : 0]);
}

void auto_equipment::bt_auto_equipment() {
    const bool on = store::get(keys::auto_equip) != 0;
    store::set(keys::auto_equip, on ? 0 : 1);
    ui::set_sprite(bt_auto_equip, spr_img[on ? 0 : 1]);
    store::save();
}

void auto_equipment::closeWin() { ui::show(win_auto_equip, false); }

// Scans downwards, so the first hit is the best. With grade 12 equipped and 15 and 18 owned, it
// returns 18. With the top grade or a higher one equipped, the loop does not run and the result is
// 0.
int auto_equipment::best_item(int kind) {
    const int top = items::combine_limit(kind);
    const int equipped = items::equipped_grade(kind);
    for (int n = top; n >= 1 && n > equipped; --n)
        if (items::owned(kind, n)) return n;
    return 0;
}

void auto_equipment::click_autoEquipment() {
    ui::show(win_auto_equip, false);
    auto* tc = tab_controler::Instance();
    const int kind = tc ? tc->tab : 0;
    // This test also covers the dereference of equipment_kind in the log line below.
    if (!items::is_equipment(kind)) return;
    const int n = best_item(kind);
    if (n == 0) return;
    if (store::get(keys::auto_equip) == 1) {
        items::equip(kind, n);
        store::save();
    }
    engine::log("has_" + std::string(keys::word(*items::equipment_kind(kind))) + " " + std::to_string(n) + "가 장착된 장비 " +
                std::to_string(items::equipped_grade(kind)) + "보다 높아서 대체됨");
}

}  // namespace game
