#include "game/meta/Game_mission.hpp"

#include "game/battle/battle_util.hpp"
#include "game/battle/mode_check.hpp"
#include "game/core/saveData.hpp"
#include "game/meta/ruby_rwd.hpp"
#include "game/ui/kit.hpp"

namespace game {

using engine::GameObject;

Game_mission& Game_mission::create(GameObject& parent) {
    GameObject& obj = ui::full(parent, "Game_mission");
    Game_mission& m = obj.add_component<Game_mission>();
    GameObject& win = ui::window(obj, "win_mission", 680, 1080, ui::Back::popup);
    GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "업적", 490, 600, 60, 36);
    ui::image_button(panel, "bt_close", "bt_close", 295, 485, [&m] { m.closeWindow(); }, 64, 64);
    const char* labels[2] = {"레벨 업적", "반복 업적"};
    for (int i = 0; i < 2; ++i) {
        const auto u = static_cast<std::size_t>(i);
        m.bt_tab[u] = &ui::button(panel, "bt_tab" + std::to_string(i + 1), labels[i], -160 + 320.0f * i, 400,
                                  [&m, i] { m.click_tab(i); }, 300, 70, m.spr_bt[0]);
        m.win_tab[u] = &ui::place(panel, "win_tab" + std::to_string(i + 1), 0, -85, 660, 880);
        m.win_tab[u]->set_active(i == 0);
    }
    m.win_mission = &win;
    ruby_rwd::create(obj, *m.win_tab[0], *m.win_tab[1]);
    return m;
}

void Game_mission::start() { now_tab = 1; }

void Game_mission::refresh() {
    auto* r = ruby_rwd::Instance();
    if (!r) return;
    if (now_tab == 2)
        r->setMissionInit2();
    else
        r->setMissionInit();
}

void Game_mission::openWindow() {
    if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck()) return;
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_mission, true);
    if (isFisrtcall) {
        click_tab(0);
        isFisrtcall = false;
    }
    refresh();
}

void Game_mission::click_tab(int idx) {
    if (idx < 0 || idx > 1) return;
    now_tab = idx + 1;
    for (int i = 0; i < 2; ++i) {
        const auto u = static_cast<std::size_t>(i);
        ui::show(win_tab[u], i == idx);
        ui::set_sprite(bt_tab[u], spr_bt[i == idx ? 1 : 0]);
    }
    refresh();
}

void Game_mission::closeWindow() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_mission, false);
    // A claim marked the state changed: it goes out now rather than after the cool-down.
    if (auto* sd = saveData::Instance()) {
        sd->save = true;
        sd->save_item();
    }
}

}  // namespace game
