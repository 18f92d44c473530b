/*
 * Lays a shaded overlay with a lock over the bottom-tab buttons and shows each one while its tab
 * is still closed. setLock decides this from the stored guide step and stage, and a press on an
 * overlay shows the message tab_manager gives for the tab beneath.
 */
#include "game/meta/menu_lock.hpp"

#include "game/battle/battle_util.hpp"
#include "game/core/store.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

// The bottom tab under each overlay: its gate message is the overlay's.
constexpr int kCovered[menu_lock::kLocks] = {tab_manager::kItems, tab_manager::kMission, tab_manager::kGacha,
                                             tab_manager::kCollection, tab_manager::kMedal};

}  // namespace

menu_lock& menu_lock::create(engine::GameObject& parent, tab_manager& tabs) {
    menu_lock& ml = ui::full(parent, "menu_lock").add_component<menu_lock>();
    for (int i = 0; i < kLocks; ++i) {
        engine::GameObject* bt = tabs.bt_tab[static_cast<std::size_t>(kCovered[i])];
        // A tab without a button gets no overlay, and its bt_lock entry stays null.
        if (!bt) continue;
        engine::GameObject& lock = ui::full(*bt, "bt_lock" + std::to_string(i));
        lock.add_image("lock_bg").color = engine::Color::rgba8(0, 0, 0, 180);
        // In the corner, so the button's name still reads through the shade.
        ui::image(lock, "img_lock", "icon_lock", bt->rect.size.x / 2 - 20, bt->rect.size.y / 2 - 22, 30, 30);
        lock.add_button([&ml, i] { ml.bt_menuLock(i); });
        ml.bt_lock[static_cast<std::size_t>(i)] = &lock;
    }
    return ml;
}

void menu_lock::setLock() {
    const int guide = store::get(keys::guide);
    // At guide 3 the gacha's overlay goes while the item window's stays until 4, so the menus open
    // one after another.
    ui::show(bt_lock[0], guide < 4);
    ui::show(bt_lock[1], guide < 5);
    ui::show(bt_lock[2], guide < 3);
    ui::show(bt_lock[3], guide < 12);
    // The medals follow the stage and not the guide: locked at step 20, open from 21.
    ui::show(bt_lock[4], store::get(keys::step) <= 20);
}

void menu_lock::bt_menuLock(int idx) {
    if (idx < 0 || idx >= kLocks) return;
    battle::sound(&Sound::PlayButtonArt2);
    battle::toast(&alert_toast::alarm_system, tab_manager::gate_message(kCovered[idx]));
}

}  // namespace game
