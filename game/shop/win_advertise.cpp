#include "game/shop/win_advertise.hpp"

#include "game/core/Sound.hpp"
#include "game/core/store.hpp"
#include "game/shop/admob.hpp"
#include "game/ui/kit.hpp"

namespace game {

win_advertise& win_advertise::create(engine::GameObject& parent) {
    engine::GameObject& obj = parent.add_child("win_advertise");
    engine::GameObject& win = ui::window(obj, "win_ADpopup", 560, 380, ui::Back::popup);
    engine::GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "광고 버프", 130, 500, 60, 34);
    ui::text(panel, "txt_ask", "광고를 시청하고 버프를 받으시겠습니까?", 50, 500, 60, 26);
    engine::GameObject& desc = ui::text(panel, "txt_ADpopup", "", -10, 500, 60, 24);
    desc.text()->color = engine::Color::rgba8(255, 222, 16, 255);
    win_advertise& w = obj.add_component<win_advertise>();
    ui::button(panel, "bt_watch", "광고시청", -130, -120, [&w] { w.show_AD(); }, 220, 80);
    ui::button(panel, "bt_close", "닫기", 130, -120, [&w] { w.hiden_popup(); }, 220, 80, "bt_cancel");
    w.win_ADpopup = &win;
    w.txt_ADpopup = &desc;
    return w;
}

void win_advertise::show_popup(int idx) {
    ui::show(win_ADpopup, true);
    store::set(keys::adKind, idx);
    store::save();
    switch (idx) {
        case 1:
            ui::set_text(txt_ADpopup, "(30분 동안 최종 공격력 5배 증가)");
            break;
        case 2:
            ui::set_text(txt_ADpopup, "(30분 동안 최종 골드 획득 5배 증가)");
            break;
        case 3:
            ui::set_text(txt_ADpopup, "(30분 동안 최종 공격 속도 2배 증가)");
            break;
        default:
            break;
    }
}

void win_advertise::hiden_popup() {
    click_sound();
    ui::show(win_ADpopup, false);
}

void win_advertise::show_AD() {
    if (auto* a = admob::Instance()) a->showRwdVideo();
    ui::show(win_ADpopup, false);
}

}  // namespace game
