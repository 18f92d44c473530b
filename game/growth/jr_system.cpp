/*
 * Builds the two-tab conversion window with its result pop-up and runs the conversion of stones
 * into points. A size button goes through try_make_jrpoint to the routine try_makeJrPoint, which
 * asks the server and, on an "ok", books both changes through goodsManager and redraws the texts.
 * The numbers shown are read from the store whenever a text is written; no balance is held in the
 * component. create has to run before the window is opened, since it fills in the objects that the
 * other methods show and write to.
 */
#include "game/growth/jr_system.hpp"

#include "common/growth/refine_tables.hpp"
#include "engine/base/log.hpp"
#include "game/battle/battle_util.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/growth/game_enhence.hpp"
#include "game/ui/kit.hpp"

namespace game {

using engine::Color;
using engine::GameObject;

jr_system& jr_system::create(GameObject& parent) {
    GameObject& obj = parent.add_child("jr_system");
    jr_system& js = obj.add_component<jr_system>();
    GameObject& win = ui::window(obj, "win_jr_point", 600, 560, ui::Back::popup);
    js.window_ = &win;
    GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "제련석 변환", 230, 500, 56, 32);
    static constexpr const char* kTabs[2] = {"제련석 변환", "제련 포인트"};
    for (int i = 0; i < 2; ++i) {
        const auto n = static_cast<std::size_t>(i);
        // Centres at -130 and 130 with a width of 250 leave a gap of 10. i is captured by value
        // because the loop variable is gone by the time of a press; js is captured by reference,
        // so the component must live as long as its buttons.
        js.bt_tab[n] = &ui::button(
            panel, "bt_tab" + std::to_string(i), kTabs[i], -130 + 260 * i, 160, [&js, i] { js.tab_click(i); },
            250, 56, js.spr_bt[0]);
        js.win_tab[n] = &ui::place(panel, "win_tab" + std::to_string(i), 0, -10, 560, 260);
        js.win_tab[n]->set_active(i == 0);
    }
    // Tab 0: the stones held and the three sizes.
    GameObject& t0 = *js.win_tab[0];
    ui::image(t0, "img_jr_stone", "ticket_jr", -50, 95, 56, 56);
    js.txt_jr_stone = &ui::label(t0, "txt_jr_stone", 60, 95, 160, 44, 28);
    ui::text(t0, "txt_info", "제련석을 제련 포인트로 바꿉니다.", 40, 520, 36, 22).text()->color =
        Color::rgba8(200, 206, 220, 255);
    for (int s = 0; s < 3; ++s) {
        const int stones = growth::kConvertStones[static_cast<std::size_t>(s)];
        // The label and the later deduction use the same entry of kConvertStones: s = 1 reads 20
        // stones here, and the routine takes 20 for idx 1.
        ui::button(
            t0, "bt_make" + std::to_string(s), "제련석 " + std::to_string(stones) + "개", -180 + 180 * s, -50,
            [&js, s] { js.try_make_jrpoint(s); }, 168, 80);
    }
    // Tab 1: the point balance.
    GameObject& t1 = *js.win_tab[1];
    ui::text(t1, "txt_caption", "보유 제련 포인트", 70, 500, 44, 26);
    js.txt_jr_point = &ui::text(t1, "txt_jr_point", "", 10, 500, 56, 34);
    ui::text(t1, "txt_info", "제련 포인트로 제련 레벨을 올릴 수 있습니다.", -60, 520, 36, 22).text()->color =
        Color::rgba8(200, 206, 220, 255);
    // Under both tabs: the two balances as plain numbers.
    GameObject& bg = ui::place(panel, "grp_balance", 0, -175, 540, 44);
    bg.add_image("box_info");
    ui::label(bg, "txt_caption_stone", -190, 0, 120, 40, 20).text()->text = "제련석";
    js.txt_bg_jr_stone = &ui::label(bg, "txt_bg_jr_stone", -80, 0, 120, 40, 22);
    ui::label(bg, "txt_caption_point", 70, 0, 120, 40, 20).text()->text = "포인트";
    js.txt_bg_jr_point = &ui::label(bg, "txt_bg_jr_point", 180, 0, 120, 40, 22);
    ui::button(
        panel, "bt_close", "닫기", 0, -240, [&js] { js.closeWindow(); }, 200, 60);

    GameObject& rst = ui::window(obj, "win_jr_piont_result", 460, 300, ui::Back::popup);
    js.win_jr_piont_result = &rst;
    js.txt_jr_piont_result = &ui::text(ui::panel_of(rst), "txt_jr_piont_result", "", 40, 420, 140, 28);
    ui::button(
        ui::panel_of(rst), "bt_ok", "확인", 0, -100, [&js] { js.closeJrPointRst(); }, 200, 64);
    return js;
}

std::string jr_system::getMD5(std::string_view value) { return Communicator::getMD5(value); }

void jr_system::show_balances() {
    ui::set_text(txt_bg_jr_stone, std::to_string(store::get(keys::jr_ticket)));
    ui::set_text(txt_bg_jr_point, std::to_string(store::get(keys::jr_point)));
}

void jr_system::openWindow() {
    ui::show(window_, true);
    show_balances();
    // tab_click(0) below refreshes only the stone count, so the point text of the other tab is
    // written here.
    ui::set_text(txt_jr_point, std::to_string(store::get(keys::jr_point)) + " 포인트");
    tab_click(0);
}

void jr_system::closeWindow() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(window_, false);
}

// Serves both the tab buttons and openWindow, so opening the window plays the click sound too. idx
// has to be 0 or 1: no other number matches a panel, and both would end up hidden.
void jr_system::tab_click(int idx) {
    battle::sound(&Sound::PlayButtonClick);
    ui::set_text(txt_jr_stone, "x" + std::to_string(store::get(keys::jr_ticket)));
    for (int i = 0; i < 2; ++i) {
        const auto n = static_cast<std::size_t>(i);
        ui::set_sprite(bt_tab[n], spr_bt[i == idx ? 1 : 0]);
        ui::show(win_tab[n], i == idx);
    }
    if (idx == 1) ui::set_text(txt_jr_point, std::to_string(store::get(keys::jr_point)) + " 포인트");
}

void jr_system::showJrPointRst(const std::string& msg) {
    ui::show(win_jr_piont_result, true);
    ui::set_text(txt_jr_piont_result, msg);
}

void jr_system::closeJrPointRst() { ui::show(win_jr_piont_result, false); }

// The may_send test comes before the sound and the routine, so a press it turns down has no
// further effect here.
void jr_system::try_make_jrpoint(int idx) {
    // The stones are the server's to count.
    if (!game_enhence::may_send(nullptr)) return;
    battle::sound(&Sound::PlayButtonClick);
    start_routine("try_makeJrPoint", try_makeJrPoint(idx));
}

// Changes nothing locally until the server has answered. For idx 1 and a reply of "ok" with 15,
// the stones go down by 20, the points go up by 15, and the result window names 15 points.
engine::Routine jr_system::try_makeJrPoint(int idx) {
    auto r = co_await call(&Communicator::fn_jrpoint_make, {{"idx", idx}}, {.check = false});
    // A dup failure ends the routine before the log line; the other failures are logged first and
    // then end it as well.
    if (r.failure() == CallFailure::dup) co_return;
    engine::log("zelk_jrpoint_make_ver2.php: " + r.text());
    if (!r) co_return;
    if (r->first_is("ok")) {
        // Applied only with a whole number of points, for a size there is.
        auto points = r->int_at(1);
        // idx is checked here because it indexes kConvertStones below. Zero points pass the test,
        // a missing or negative number does not.
        if (!points || *points < 0 || idx < 0 || idx >= static_cast<int>(growth::kConvertStones.size()))
            co_return;
        if (auto* g = goodsManager::Instance()) {
            g->calcEnhence_jr_stone(-growth::kConvertStones[static_cast<std::size_t>(idx)]);
            g->calcJr_point(*points);
        }
        showJrPointRst("제련 포인트 " + std::to_string(*points) + "개를\n획득하였습니다.");
        // Read after the two bookings above, so that the texts can show the new balances; the
        // plain numbers under the tabs follow through show_balances.
        ui::set_text(txt_jr_point, std::to_string(store::get(keys::jr_point)) + " 포인트");
        ui::set_text(txt_jr_stone, "x" + std::to_string(store::get(keys::jr_ticket)));
        show_balances();
    } else if (r->first_is("no_ticket")) {
        // This answer takes no stones. A reply that is neither this nor "ok" leaves the window as
        // it was.
        showJrPointRst("제련석이 부족합니다.");
    }
}

}  // namespace game
