/*
 * Builds a row of four buttons with a page for each and switches between them. create leaves the
 * pages hidden, start shows the first, and each press goes to tab_item, which records the choice
 * in now_tab.
 */
#include "game/growth/tab_make_item.hpp"

#include "engine/base/log.hpp"
#include "game/ui/kit.hpp"

namespace game {

tab_make_item& tab_make_item::create(engine::GameObject& panel, float page_h) {
    engine::GameObject& obj = panel.add_child("tab_make_item");
    tab_make_item& t = obj.add_component<tab_make_item>();
    static constexpr const char* kNames[4] = {"총", "뚜껑", "대검", "권총"};
    const float w = panel.rect.size.x - 40, top = panel.rect.size.y / 2 - 100;
    const float bw = w / 4;
    for (int i = 0; i < 4; ++i) {
        const auto n = static_cast<std::size_t>(i);
        // Button i is centred in its quarter of w. With w = 640 the quarters are 160 wide, the
        // centres lie at -240, -80, 80 and 240, and each button is 152 wide.
        t.bt_item[n] = &ui::button(
            panel, "bt_item" + std::to_string(i), kNames[i], -w / 2 + bw * (i + 0.5f), top,
            [&t, i] { t.tab_item(i); }, bw - 8, 54, t.spr_bt[0]);
        t.win_tab[n] = &ui::place(panel, "win_tab" + std::to_string(i), 0, top - 40 - page_h / 2, w, page_h);
        t.win_tab[n]->set_active(false);
    }
    return t;
}

void tab_make_item::start() {
    for (int i = 0; i < tabMax && i < 4; ++i) {
        const auto n = static_cast<std::size_t>(i);
        ui::show(win_tab[n], i == 0);
        ui::set_sprite(bt_item[n], spr_bt[i == 0 ? 1 : 0]);
    }
}

// Expects 0 to 3; with another number no page matches and all are hidden.
void tab_make_item::tab_item(int idx) {
    now_tab = idx;
    for (int i = 0; i < tabMax && i < 4; ++i) {
        const auto n = static_cast<std::size_t>(i);
        ui::show(win_tab[n], i == idx);
        ui::set_sprite(bt_item[n], spr_bt[i == idx ? 1 : 0]);
    }
    engine::log("now_tab > " + std::to_string(idx));
}

}  // namespace game
