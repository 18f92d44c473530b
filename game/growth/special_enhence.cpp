/*
 * Shows how much of each of three materials the player holds. create builds the pop-up with empty
 * texts, openWindow_popup fills them from the store, and closeWindow_popup only hides the window,
 * so it can be opened again. create must have run before either of them.
 */
#include "game/growth/special_enhence.hpp"

#include <string>

#include "game/battle/battle_util.hpp"
#include "game/core/store.hpp"
#include "game/ui/kit.hpp"

namespace game {

special_enhence& special_enhence::create(engine::GameObject& parent) {
    engine::GameObject& obj = parent.add_child("special_enhence");
    special_enhence& sp = obj.add_component<special_enhence>();
    engine::GameObject& win = ui::window(obj, "win_popup_sp_en", 520, 420, ui::Back::popup);
    sp.win_popup_sp_en = &win;
    engine::GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "보유 재료", 160, 400, 56, 32);
    sp.txt_my_ability = &ui::text(panel, "txt_my_ability", "", 80, 460, 44, 26);
    sp.txt_my_jjambab = &ui::text(panel, "txt_my_jjambab", "", 30, 460, 44, 26);
    sp.txt_my_drink = &ui::text(panel, "txt_my_drink", "", -20, 460, 44, 26);
    ui::button(panel, "bt_close", "닫기", 0, -140, [&sp] { sp.closeWindow_popup(); }, 200, 70);
    return sp;
}

void special_enhence::openWindow_popup() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_popup_sp_en, true);
    // The amounts are read once for each opening. A balance that changes while the pop-up is up
    // appears only at the next opening.
    ui::set_text(txt_my_ability, std::to_string(store::get(keys::ability)) + " 어빌리티 포인트");
    ui::set_text(txt_my_jjambab, std::to_string(store::get(keys::jjambab)) + " 짬밥 포인트");
    ui::set_text(txt_my_drink, "에너지 드링크 " + std::to_string(store::get(keys::energy_drink)) + "개");
}

void special_enhence::closeWindow_popup() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_popup_sp_en, false);
}

}  // namespace game
