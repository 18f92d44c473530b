/*
 * Switches a tabbed window in one pass over its buttons; a button without a page at its index just
 * changes its sprite.
 */
#include "game/meta/tab_win_controler.hpp"

#include "game/battle/battle_util.hpp"
#include "game/ui/kit.hpp"

namespace game {

void tab_win_controler::tab_click(int idx) {
    battle::sound(&Sound::PlayButtonClick);
    for (std::size_t i = 0; i < bt_tab.size(); ++i) {
        const bool on = static_cast<int>(i) == idx;
        ui::set_sprite(bt_tab[i], spr_bt[on ? 1 : 0]);
        if (i < win_tab.size()) ui::show(win_tab[i], on);
    }
}

}  // namespace game
