/*
 * Claims the reward for time away once per start of the component and shows it. start clears the
 * texts and launches get_offline_rwd, which sends the result of gold_rate, checks the reply,
 * credits gold and rubies through goodsManager and fills the window. The window is opened after
 * the reply, whether or not there was something to credit.
 */
#include "game/shop/off_line_rwd.hpp"

#include <cstdio>

#include "common/shop/rewards.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/loading_server.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/shop/game_package.hpp"
#include "game/ui/kit.hpp"

namespace game {

off_line_rwd& off_line_rwd::create(engine::GameObject& parent) {
    // Full-screen, so that its window dims and holds the whole screen under it.
    engine::GameObject& obj = ui::full(parent, "off_line_rwd");
    off_line_rwd& c = obj.add_component<off_line_rwd>();
    engine::GameObject& win = ui::window(obj, "win_obj", 560, 520, ui::Back::popup);
    engine::GameObject& panel = ui::panel_of(win);
    c.win_obj = &win;
    ui::text(panel, "txt_title", "오프라인 보상", 200, 480, 60, 36);
    c.txt_time = &ui::text(panel, "txt_time", "", 110, 480, 90, 26);
    ui::image(panel, "img_gold", "coin", -120, 20, 56, 56);
    c.txt_gold = &ui::label(panel, "txt_gold", 60, 20, 280, 50, 30);
    ui::image(panel, "img_ruby", "gem", -120, -60, 56, 56);
    c.txt_ruby = &ui::label(panel, "txt_ruby", 60, -60, 280, 50, 30);
    ui::button(panel, "bt_ok", "확인", 0, -180, [&c] { c.closeWin(); }, 220, 80);
    return c;
}

void off_line_rwd::start() {
    ui::set_text(txt_gold, "");
    ui::set_text(txt_ruby, "");
    ui::set_text(txt_time, "");
    start_routine("get_offline_rwd", get_offline_rwd());
}

void off_line_rwd::closeWin() { ui::show(win_obj, false); }

// Collects the stored progress and equipment that shop::offline_gold_rate works from. The tables
// held by MonsterManager and game_package are preferred; where the manager or its table is absent,
// the one from data::tables() stands in, so the rate can be worked out before those objects exist.
engine::BigInt off_line_rwd::gold_rate() {
    shop::OfflineRateInputs in;
    in.step = store::get(keys::step);
    in.e_foot = store::get(keys::equipped(keys::Kind::foot));
    in.supply2_cnt = store::get(keys::supply_cnt(2));
    in.package_step = store::get(keys::package_step);
    in.ad2On = store::get(keys::ad2On);
    in.item_advertise = store::get(keys::item_advertise);
    auto* mm = MonsterManager::Instance();
    auto* pkg = game_package::Instance();
    const auto& t = data::tables();
    return shop::offline_gold_rate(in, mm && mm->mon_hp ? *mm->mon_hp : t.monster_hp,
                                   mm && mm->itemTb ? *mm->itemTb : t.item_table,
                                   pkg && pkg->exl_pack ? *pkg->exl_pack : t.exl_package);
}

// Each unit is the remainder of the next larger one: 93784 seconds give 1 day, 2 hours, 3 minutes
// and 4 seconds. Negative input counts as 0. Two digits are a minimum, so 100 days print in full,
// and the buffer holds even the largest 64-bit value.
std::string off_line_rwd::time_text(std::int64_t s) {
    if (s < 0) s = 0;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%02lld일 %02lld시간 %02lld분 %02lld초", static_cast<long long>(s / 86400),
                  static_cast<long long>(s % 86400 / 3600), static_cast<long long>(s % 3600 / 60),
                  static_cast<long long>(s % 60));
    return std::string("미접속 기간\n") + buf;
}

engine::Routine off_line_rwd::get_offline_rwd() {
    auto r = co_await call(&Communicator::fn_off_line_rwd, {{"get_gold", gold_rate()}},
                           {.sep = reply_sep::comma, .check = false, .dup = Dup::silent});
    // A call refused as a duplicate leaves at once, touching neither the window nor the loading
    // screen.
    if (r.failure() == CallFailure::dup) co_return;
    if (r) {
        engine::log("get_offline_rwd_v2.php: " + r.text());
        // All three numbers are read before anything is credited; a negative credit is none the
        // server makes.
        auto gold = r->big_at(1);
        auto ruby = r->big_at(2);
        auto away = r->int64_at(3);
        // One missing or negative number rejects the whole reply. With ok, 500, 3 and 7200, the
        // player gets 500 gold and 3 rubies and reads an absence of two hours.
        if (r->first_is("ok") && gold && ruby && away && gold->sign() >= 0 && ruby->sign() >= 0 && *away >= 0) {
            if (auto* g = goodsManager::Instance()) {
                g->calcGold(*gold);
                g->calcRuby(*ruby);
            }
            ui::set_text(txt_gold, numToStr::format(*gold));
            ui::set_text(txt_ruby, numToStr::format(*ruby));
            ui::set_text(txt_time, time_text(*away));
        }
    }
    // Reached after a failed call or a rejected reply too. The texts are then still the empty ones
    // set by start, and the loading screen is lowered all the same.
    ui::show(win_obj, true);
    if (auto* l = loading_server::Instance()) l->hidenLoading();
}

}  // namespace game
