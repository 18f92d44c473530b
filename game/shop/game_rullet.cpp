/*
 * Builds the roulette window and runs its two server exchanges, the spin and the ad cool-down. A
 * spin goes from startRullet, which checks the mode, the connection and the stored ticket count,
 * to the coroutine rullet, which takes the new balance and the slot from the reply, turns the
 * wheel and credits the prize once the turn is over. The ad path goes from openAdwin through
 * show_AD to rullet_time_chk(1), and the video starts on the server's ok. Both paths share
 * isRunning: while it is set, a second spin, closing the window, the skip box and the ad pop-up
 * are refused.
 */
#include "game/shop/game_rullet.hpp"

#include <cmath>

#include "common/shop/rewards.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "game/battle/mode_check.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/shop/ADcooltime_rullet.hpp"
#include "game/shop/admob.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

constexpr float kPi = 3.14159265f;

void toast(const std::string& msg) {
    if (auto* t = alert_toast::Instance()) t->alarm_msg(msg);
}

// A missing Communicator counts as no connection, and any result of chkInternet other than 0
// counts as one.
bool reachable() {
    auto* com = Communicator::Instance();
    return com && com->chkInternet() != 0;
}

// The wheel: each slot's label placed so that the slot stands under the pointer at the top when
// the wheel is turned to the centre of the slot's angle range.
void build_wheel(engine::GameObject& body) {
    constexpr float kRadius = 150;
    for (std::size_t i = 0; i < shop::kRulletSlots.size(); ++i) {
        const auto& s = shop::kRulletSlots[i];
        // The angle runs clockwise from the top, hence sine for x and cosine for y. A slot from 30
        // to 90 has its centre at 60, so its label sits at about (130, 75).
        const float centre = static_cast<float>((s.angle_from + s.angle_to) / 2);
        const float rad = centre * kPi / 180.0f;
        engine::GameObject& label = ui::place(body, "slot" + std::to_string(i + 1), kRadius * std::sin(rad),
                                              kRadius * std::cos(rad), 150, 80);
        // Tilting the label by the opposite angle makes it upright once the wheel has turned by
        // centre, because the two rotations cancel.
        label.rotation = {0, 0, -centre};
        auto& t = label.add_text(std::string(s.name) + "\nx" + std::to_string(s.per_ticket));
        t.font_size = 24;
        t.color = engine::Color::rgba8(60, 30, 10, 255);
    }
}

}  // namespace

// The button callbacks hold a reference to the component, so it has to live as long as they can be
// pressed. That includes the button placed on field, which lies outside the component's own
// object.
game_rullet& game_rullet::create(engine::GameObject& parent, engine::GameObject* field) {
    engine::GameObject& obj = parent.add_child("game_rullet");
    game_rullet& g = obj.add_component<game_rullet>();

    engine::GameObject& win = ui::window(obj, "window", 660, 1040, ui::Back::main);
    engine::GameObject& panel = ui::panel_of(win);
    g.window = &win;
    ui::text(panel, "txt_title", "룰렛", 470, 400, 60, 40);
    ui::button(panel, "bt_close", "", 285, 470, [&g] { g.closeWin(); }, 64, 64, "bt_close");
    ui::text(panel, "txt_ticket_label", "보유 룰렛 티켓", 400, 300, 40, 24);
    g.obj_rullet_ticket = &ui::text(panel, "obj_rullet_ticket", "0장", 360, 300, 44, 30);

    engine::GameObject& pin = ui::text(panel, "txt_pin", "▼", 338, 80, 50, 44);
    pin.text()->color = engine::Color::rgba8(230, 60, 60, 255);
    engine::GameObject& body = ui::image(panel, "rullet_body", "rullet_wheel", 0, 110, 420, 420);
    build_wheel(body);
    g.rullet_body = &body;
    engine::GameObject& effect = ui::place(panel, "effect_result", 0, 110, 420, 420);
    effect.add_particle().count = 24;
    g.effect_result = &effect;

    ui::text(panel, "txt_amount", "1회 사용 티켓", -140, 400, 40, 24);
    for (int i = 0; i < 4; ++i) {
        const float x = -225.0f + 150.0f * static_cast<float>(i);
        engine::GameObject& box = ui::image_button(panel, "img_checkBox" + std::to_string(i), g.spr_checkBox[0], x - 40,
                                                   -195, [&g, i] { g.setRulletCheckd(i); }, 48, 48);
        // The caption is taken from check_amount, the same table startRullet tests the balance
        // against, so the number shown and the number needed stay equal.
        ui::label(panel, "txt_amount" + std::to_string(i), x + 20, -195, 80, 40, 26).text()->text =
            "x" + std::to_string(g.check_amount[static_cast<std::size_t>(i)]);
        g.img_checkBox[static_cast<std::size_t>(i)] = &box;
    }
    g.img_checkBox_skip = &ui::image_button(panel, "img_checkBox_skip", g.spr_checkBox[0], -265, -280,
                                            [&g] { g.setRulletSkip(); }, 48, 48);
    ui::label(panel, "txt_skip", -140, -280, 180, 40, 24).text()->text = "연출 생략";
    ui::button(panel, "bt_ad", "티켓 받기", 170, -280, [&g] { g.openAdwin(); }, 200, 70, "bt_no");
    ADcooltime_rullet::create(panel, 170, -330);
    ui::button(panel, "bt_start", "룰렛 돌리기", 0, -420, [&g] { g.startRullet(); }, 300, 90);

    engine::GameObject& prize = ui::window(obj, "win_rullet", 480, 300, ui::Back::popup);
    engine::GameObject& pp = ui::panel_of(prize);
    g.win_rullet = &prize;
    ui::text(pp, "txt_title", "룰렛 결과", 90, 400, 50, 30);
    g.win_rullet_txt = &ui::text(pp, "win_rullet_txt", "", 10, 440, 60, 30);
    ui::button(pp, "bt_ok", "확인", 0, -90, [&g] { g.closeResult(); }, 200, 76);

    engine::GameObject& ad = ui::window(obj, "win_rullet_ad", 560, 380, ui::Back::popup);
    engine::GameObject& ap = ui::panel_of(ad);
    g.win_rullet_ad = &ad;
    g.txt_rullet_ad_title = &ui::text(ap, "txt_rullet_ad_title", "", 130, 480, 50, 32);
    g.txt_rullet_ad = &ui::text(ap, "txt_rullet_ad", "", 30, 500, 120, 26);
    engine::GameObject& adbt = ui::button(ap, "bt_ad", "", -120, -120, [&g] { g.show_AD(); }, 220, 80);
    // The button is made without a caption and its text child is kept, because openAdwin words it
    // differently for players with and without ad removal.
    g.txt_rullet_ad_bt = adbt.find_child("txt");
    ui::button(ap, "bt_close", "닫기", 120, -120, [&g] { g.closeAdwin(); }, 220, 80, "bt_cancel");

    // Without a field there is no opening button, bt_rullet_ stays null and start has nothing to
    // hand to mode_check.
    if (field) {
        g.bt_rullet_ = &ui::button(*field, "obj_rullet", "룰렛", -305, -92, [&g] { g.openWin(); }, 90, 46, "bt_rullet");
        if (auto* t = g.bt_rullet_->find_child("txt")) t->text()->font_size = 22;
    }
    return g;
}

void game_rullet::start() {
    if (auto* gate = mode_check::Instance(); gate && bt_rullet_) gate->obj_rullet = bt_rullet_;
    setInit();
}

// Brings the window in line with the store: the skip box, the ticket count and the chosen amount.
// It runs at start, at each opening and before each spin, so it has to be harmless when repeated;
// the stored skip value is only created if absent.
void game_rullet::setInit() {
    if (!store::has(keys::rullet_skip)) {
        store::set(keys::rullet_skip, 0);
        store::save();
        ui::set_sprite(img_checkBox_skip, spr_checkBox[0]);
    }
    ui::set_sprite(img_checkBox_skip, spr_checkBox[store::get(keys::rullet_skip) == 1 ? 1 : 0]);
    set_rullet_ticket();
    setRulletCheckd(int_checkBox);
}

void game_rullet::set_rullet_ticket() {
    ui::set_text(obj_rullet_ticket, std::to_string(store::get(keys::rullet_ticket)) + "장");
}

void game_rullet::setRulletCheckd(int idx) {
    // An index outside the four boxes is ignored, which keeps int_checkBox valid as an index into
    // check_amount.
    if (idx < 0 || idx >= static_cast<int>(img_checkBox.size())) return;
    for (std::size_t i = 0; i < img_checkBox.size(); ++i)
        ui::set_sprite(img_checkBox[i], spr_checkBox[static_cast<int>(i) == idx ? 1 : 0]);
    int_checkBox = idx;
}

void game_rullet::setRulletSkip() {
    if (isRunning) return;
    // Only a stored 0 switches the skip on; any other value goes back to 0.
    const bool on = store::get(keys::rullet_skip) == 0;
    store::set(keys::rullet_skip, on ? 1 : 0);
    store::save();
    ui::set_sprite(img_checkBox_skip, spr_checkBox[on ? 1 : 0]);
}

void game_rullet::openWin() {
    auto* gate = mode_check::Instance();
    if (gate && !gate->modeCheck()) return;
    click_sound();
    ui::show(window, true);
    setInit();
    // Without a connection the window still opens, but the cool-down is not asked for and the
    // countdown keeps its last state.
    if (!reachable()) return;
    start_routine("rullet_time_chk", rullet_time_chk(0));
}

void game_rullet::closeWin() {
    // The window has to stay open during a spin, since the wheel and the prize effect are played
    // in it.
    if (isRunning) {
        refusal_sound();
        toast("룰렛 중에는 할 수 없습니다");
        return;
    }
    click_sound();
    ui::show(window, false);
}

void game_rullet::closeResult() { ui::show(win_rullet, false); }

void game_rullet::closeAdwin() { ui::show(win_rullet_ad, false); }

void game_rullet::openAdwin() {
    if (isRunning) {
        toast("룰렛이 진행 중에는 광고 시청을 할 수 없습니다.");
        return;
    }
    ui::show(win_rullet_ad, true);
    store::set(keys::adKind, 4);
    store::save();
    // Ad removal changes only the wording here. The button leads to show_AD in both cases, so the
    // server's cool-down applies to both.
    if (store::get(keys::item_advertise) >= 1) {
        ui::set_text(txt_rullet_ad_title, "티켓 수령");
        ui::set_text(txt_rullet_ad, "(광고 제거 스킵 적용 중)\n룰렛 티켓 두 장을 받으시겠습니까?");
        ui::set_text(txt_rullet_ad_bt, "받기");
    } else {
        ui::set_text(txt_rullet_ad_title, "광고 시청");
        ui::set_text(txt_rullet_ad, "광고 시청 후 룰렛 티켓 두 장을 받으시겠습니까?");
        ui::set_text(txt_rullet_ad_bt, "광고시청");
    }
}

// Asks the server for leave first and does not start the video itself. adKind is stored again, so
// it is set whichever way this is reached.
void game_rullet::show_AD() {
    if (isRunning) {
        toast("룰렛이 진행 중에는 광고 시청을 할 수 없습니다.");
        return;
    }
    if (!reachable()) return;
    store::set(keys::adKind, 4);
    store::save();
    start_routine("rullet_time_chk", rullet_time_chk(1));
}

// Status 0 only asks how long the cool-down still runs, status 1 asks to watch an ad now. The
// first answers full or left, the second ok or no, and left and no carry the remaining seconds in
// field 1. Other replies leave the countdown as it was.
engine::Routine game_rullet::rullet_time_chk(int status) {
    auto r = co_await call(&Communicator::fn_rullet_time_chk, {{"status", status}}, {.check = false});
    isRunning = false;
    if (!r) co_return;
    auto* cool = ADcooltime_rullet::Instance();
    auto seconds = r->int_at(1);
    if (status == 0 && r->first_is("full")) {
        if (cool) {
            cool->coolTime = 0;
            ui::set_text(cool->txd_time, "");
        }
    } else if (status == 0 && r->first_is("left") && seconds) {
        if (cool) {
            cool->coolTime = *seconds;
            cool->setTime();
        }
    } else if (status == 1 && r->first_is("no") && seconds) {
        if (cool) cool->coolTime = *seconds;
        toast("아직 쿨타임이 남았습니다.");
        if (cool) cool->setTime();
    } else if (status == 1 && r->first_is("ok")) {
        if (auto* a = admob::Instance()) a->showRwdVideo();
    }
}

// The stored balance is only a first check that saves a request; the server decides again and can
// still answer no. With the third box chosen, int_checkBox is 2 and at least 10 tickets are
// needed.
void game_rullet::startRullet() {
    auto* gate = mode_check::Instance();
    if (gate && !gate->modeCheck()) return;
    setInit();
    if (!reachable()) return;
    if (store::get(keys::rullet_ticket) < check_amount[static_cast<std::size_t>(int_checkBox)]) {
        refusal_sound();
        toast("룰렛 티켓이 부족합니다.");
        return;
    }
    if (isRunning) return;
    // Set before the routine starts, so that a second press during the wait for the server returns
    // above and no second spin is sent.
    isRunning = true;
    start_routine("rullet", rullet(int_checkBox));
}

engine::Routine game_rullet::rullet(int idx) {
    // rullet_count is the index of the chosen box, 0 to 3, not the number of tickets: a spin for
    // 100 sends 3.
    auto r = co_await call(&Communicator::fn_rullet_result,
                           {{"rullet_count", idx}, {"version", store::get(keys::versionCode)}}, {.check = false});
    engine::log("rullet_result_ver5.php: " + r.text());
    // Slot, amount index and ticket count are checked whole before anything changes: a reply out
    // of the tables is one the game does not know.
    const auto tickets = r ? r->int_at(1) : std::nullopt;
    const shop::RulletSlot* slot = r ? shop::rullet_slot(r->int_at(2).value_or(0)) : nullptr;
    const auto amount = r ? shop::rullet_amount(r->int_at(4).value_or(-1)) : std::nullopt;
    if (!r || !r->first_is("ok") || !tickets || *tickets < 0 || !slot || !amount) {
        if (r && r->first_is("update")) {
            refusal_sound();
            toast("업데이트 후 가능합니다.");
        } else if (r && r->first_is("no")) {
            refusal_sound();
            if (tickets && *tickets >= 0) {
                store::set(keys::rullet_ticket, *tickets);
                store::save();
            }
            toast("룰렛 티켓이 부족합니다.");
        }
        // Every refused reply has to release the flag before leaving, or the window could neither
        // be closed nor spun again.
        isRunning = false;
        co_return;
    }
    // The balance is replaced by the server's figure, not reduced by the amount, so an earlier
    // difference between the two is corrected here. It is saved before the wheel turns.
    store::set(keys::rullet_ticket, *tickets);
    store::save();
    set_rullet_ticket();
    // Any angle within the slot's range will do, so the wheel does not stop at the same spot each
    // time the slot is drawn.
    const float angle = engine::app().random.range_float(static_cast<float>(slot->angle_from),
                                                         static_cast<float>(slot->angle_to));
    const bool skip = store::get(keys::rullet_skip) != 0;
    if (rullet_body) {
        engine::TweenOpts opts;
        opts.shortest = true;
        engine::app().tweens.to(*rullet_body, engine::TweenProp::Rotation, engine::Vec3{0, 0, angle},
                                skip ? 0.05 : 3.0, opts);
    }
    // The wait is a little longer than the turn, 3.5 seconds against 3.0 or 0.1 against 0.05, so
    // the result does not appear over a moving wheel.
    co_await engine::wait(skip ? 0.1 : 3.5);

    // The multiplier is the amount the server confirmed, not the box on screen, which may have
    // been changed during the spin. A slot worth 2 per ticket gives 20 for an amount of 10.
    const std::int64_t prize = slot->per_ticket * *amount;
    ui::show(win_rullet, true);
    ui::play_effect(effect_result);
    ui::set_text(win_rullet_txt, std::string(slot->name) + "x" + std::to_string(prize) + "개 획득");
    if (auto* g = goodsManager::Instance()) {
        // Every slot whose goods are not rubies is paid out as dungeon tickets, so a new kind of
        // goods needs its own branch here.
        if (slot->goods == shop::Goods::ruby)
            g->calcRuby(engine::BigInt(prize));
        else
            g->calcDunKey(static_cast<int>(prize));
    }
    isRunning = false;
}

}  // namespace game
