/*
 * Runs the attendance window with its two reward tracks, a claim request for each, and the badge
 * that tells of an open claim. One path serves both tracks: claim checks the connection and the
 * stored date, then claim_request asks the server and books its answer. Which store keys, script
 * and title apply comes from track_of. The stored dates and counts are the shared state: the check
 * marks and the badge are computed from them, so both are refreshed after the store has been
 * written.
 */
#include "game/meta/game_attend.hpp"

#include <cstdio>

#include "common/protocol/reply.hpp"
#include "engine/base/log.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/mode_check.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/saveData.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/meta/mark_controler.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

constexpr const char* kAlready = "이미 받으셨습니다.";
constexpr const char* kNewDone = "신규 출석 보상을 이미 완료하였습니다.";
constexpr const char* kFailed = "통신에 실패하였습니다.";
constexpr int kColumns = 7;

struct Track {
    const keys::Key<std::string>& date;
    const keys::Key<std::int32_t>& count;
    std::string Communicator::*script;
    const char* title;  // after the day in the pop-up
    int sheet;
};

// Any number but 2 gives the regular track. The entries are static, so a reference to one stays
// valid while claim_request is suspended.
const Track& track_of(int track) {
    static const Track regular{keys::atd_rwd_date, keys::att_cnt, &Communicator::fn_att_chk,
                               "일차 출석체크 보상></color>", 0};
    static const Track newbie{keys::atd_rwd_date2, keys::att_cnt2, &Communicator::fn_att_chk2,
                              "일차 신규 출석체크 보상></color>", 1};
    return track == 2 ? newbie : regular;
}

std::string today() { return engine::format_date(engine::app().clock().now()); }

// A grid of 28 day cells under `parent`: the day, the ruby amount and the claimed mark.
void make_grid(GameObject& parent, const char* name, float y, std::array<GameObject*, game_attend::kDays>& amounts,
               std::array<GameObject*, game_attend::kDays>& marks) {
    GameObject& grid = ui::place(parent, name, 0, y, 644, 340);
    constexpr float kW = 90, kH = 82;
    for (int d = 0; d < game_attend::kDays; ++d) {
        const float x = -kW * 3 + kW * static_cast<float>(d % kColumns);
        // Integer division gives the row: d = 8 lands in column 1, row 1, at x -180 and y 41. The
        // four rows run from y 123 down to -123, centred on the grid.
        const float cy = kH * 1.5f - kH * static_cast<float>(d / kColumns);
        GameObject& cell = ui::image(grid, "day_" + std::to_string(d + 1), "box_slot", x, cy, kW - 6, kH - 6);
        ui::label(cell, "txt_day", 0, 24, kW - 8, 24, 18, engine::Text::Align::Center)
            .text()->text = std::to_string(d + 1) + "일차";
        ui::image(cell, "img_ruby", "ruby", -22, -8, 26, 26);
        amounts[static_cast<std::size_t>(d)] = &ui::label(cell, "txt_rwd", 16, -8, 54, 26, 18);
        GameObject& mark = ui::image(cell, "img_complete", "check_tick", 0, 0, kW - 6, kH - 6);
        mark.set_active(false);
        marks[static_cast<std::size_t>(d)] = &mark;
    }
}

void show_marks(const std::array<GameObject*, game_attend::kDays>& marks, int count) {
    // All marks go out first, so a count that fell, say from 28 to 1, leaves only the first lit. A
    // count above 28 lights all of them.
    for (GameObject* m : marks) ui::show(m, false);
    for (int d = 0; d < count && d < game_attend::kDays; ++d) ui::show(marks[static_cast<std::size_t>(d)], true);
}

void force_upload() {
    if (auto* sd = saveData::Instance()) {
        sd->compose = true;
        sd->save = true;
        sd->save_item();
    }
}

}  // namespace

std::string game_attend::plain_number(double v) {
    char buf[64];
    // Fifteen significant digits hide the binary rounding of a double, so 0.1 prints as 0.1; from
    // 1e15 on the exponent form appears.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

game_attend& game_attend::create(GameObject& parent) {
    GameObject& obj = ui::full(parent, "game_attend");
    game_attend& a = obj.add_component<game_attend>();
    GameObject& win = ui::window(obj, "window_att", 680, 1180, ui::Back::popup);
    GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "출석 체크", 545, 600, 60, 36);
    ui::image_button(panel, "bt_close", "bt_close", 295, 540, [&a] { a.closeWindow(); }, 64, 64);
    ui::text(panel, "txt_track1", "매일 출석 보상", 470, 600, 44, 28);
    make_grid(panel, "grp_attend", 270, a.txt_rwd, a.attend_complete);
    ui::button(panel, "bt_get", "출석 보상 받기", 0, 65, [&a] { a.getRwd(); }, 300, 70);
    ui::text(panel, "txt_track2", "신규 출석 보상", -20, 600, 44, 28);
    make_grid(panel, "grp_attend2", -220, a.txt_rwd2, a.attend_complete2);
    ui::button(panel, "bt_get2", "신규 보상 받기", 0, -425, [&a] { a.getRwd2(); }, 300, 70);
    a.window_att = &win;

    GameObject& alert = ui::window(obj, "win_alert", 540, 340, ui::Back::popup);
    GameObject& ap = ui::panel_of(alert);
    a.txt_alert = &ui::text(ap, "txt_alert", "", 40, 500, 160, 28);
    ui::button(ap, "bt_ok", "확인", 0, -110, [&a] { a.closeRwdWin(); }, 200, 70);
    a.win_alert = &alert;
    return a;
}

void game_attend::start() {
    setAttrwd();
    setAttrwd2();
    refresh_badge();
    start_routine("midnight_watch", midnight_watch());
}

engine::Routine game_attend::midnight_watch() {
    for (;;) {
        // The device clock's seconds to its next midnight, waited on the scene clock; a run ahead
        // of real time simply looks again sooner.
        const engine::LocalDateTime now = engine::app().clock().now();
        const int into_day = now.hour * 3600 + now.minute * 60 + now.second;
        // At 23:59:58.250 into_day is 86398 and the wait 2 - 0.25 + 0.001 = 1.751 s. The extra
        // millisecond puts the wake-up past midnight, so refresh_badge reads the new date.
        co_await engine::wait(static_cast<double>(86400 - into_day) - now.millisecond / 1000.0 + 0.001);
        refresh_badge();
    }
}

void game_attend::setAttrwd() {
    for (int d = 0; d < kDays; ++d)
        ui::set_text(txt_rwd[static_cast<std::size_t>(d)], plain_number(exl_att->row(0, d).rwd));
}

void game_attend::setAttrwd2() {
    for (int d = 0; d < kDays; ++d)
        ui::set_text(txt_rwd2[static_cast<std::size_t>(d)], plain_number(exl_att->row(1, d).rwd));
}

void game_attend::openWindow() {
    if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck()) return;
    battle::sound(&Sound::PlayButtonClick);
    ui::show(window_att, true);
    setCompleteImg();
    setCompleteImg2();
    refresh_badge();
}

void game_attend::closeWindow() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(window_att, false);
}

void game_attend::closeRwdWin() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_alert, false);
}

void game_attend::setCompleteImg() { show_marks(attend_complete, store::get(keys::att_cnt)); }
void game_attend::setCompleteImg2() { show_marks(attend_complete2, store::get(keys::att_cnt2)); }

void game_attend::refresh_badge() {
    auto* marks = mark_controler::Instance();
    if (!marks) return;
    const std::string now = today();
    // The regular track counts as open on any day it has not been answered, whatever its count.
    // The new-player track also needs a count below 28, so after its last day it no longer lights
    // the badge.
    const bool open = store::get(keys::atd_rwd_date) != now ||
                      (store::get(keys::att_cnt2) < kDays && store::get(keys::atd_rwd_date2) != now);
    if (open)
        marks->markEnable(1);
    else
        marks->markDisable(1);
}

void game_attend::getRwd() { claim(1); }
void game_attend::getRwd2() { claim(2); }

void game_attend::claim(int track) {
    if (auto* com = Communicator::Instance(); !com || com->chkInternet() != 1) return;
    const Track& t = track_of(track);
    // The day of the press is stored before the request and read back after the reply: a claim
    // pressed just before midnight and answered after it is booked on the old day, so the new
    // day's claim stays open.
    store::set(keys::chk_date, today());
    store::save();
    if (store::get(t.date) == store::get(keys::chk_date)) {
        battle::sound(&Sound::PlayButtonArt2);
        battle::toast(&alert_toast::alarm_msg, kAlready);
        return;
    }
    start_routine("claim_request", claim_request(track));
}

engine::Routine game_attend::claim_request(int track) {
    const Track& t = track_of(track);
    auto r = co_await call(t.script, {}, {.check = false});
    engine::log("attend: track " + std::to_string(track) + " reply " + r.text());
    // A dup failure ends without a toast and leaves the stored date, count and badge as they were.
    if (r.failure() == CallFailure::dup) co_return;
    const std::string date = store::get(keys::chk_date);
    // Both answers mean that nothing is granted. The date is stored all the same, so a further
    // press that day is stopped in claim and this track no longer lights the badge.
    if (r && (r->is("0") || (track == 2 && r->is("complete")))) {
        battle::sound(&Sound::PlayButtonArt2);
        battle::toast(&alert_toast::alarm_msg, r->is("0") ? kAlready : kNewDone);
        store::set(t.date, date);
        store::save();
    } else {
        auto day = r ? r->int_at(0) : std::nullopt;
        auto rubies = r ? r->int_at(1) : std::nullopt;
        // A grant is exactly two numbers, day and rubies, such as 5 and 100. A day of 0, a
        // negative amount or a third field is refused; 0 rubies is accepted.
        if (!r || r->size() != 2 || !day || !rubies || *day < 1 || *rubies < 0) {
            // Nothing the server said can be granted: nothing changes, and the press may be tried again.
            battle::sound(&Sound::PlayButtonArt2);
            battle::toast(&alert_toast::alarm_msg, kFailed);
            refresh_badge();
            co_return;
        }
        if (auto* g = goodsManager::Instance()) g->calcRuby(engine::BigInt(*rubies));
        // The colour tag opened here is closed at the end of the track's title; the second opening
        // bracket and its partner in the title are visible text around the day.
        ui::set_text(txt_alert, "<color=#FF9F00><" + std::to_string(*day) + t.title + "\n루비 " +
                                    std::to_string(*rubies) + "개를 획득하였습니다.");
        ui::show(win_alert, true);
        store::set(t.date, date);
        // The count becomes the day the server named, not the old count plus one, so the marks
        // follow the server even when its day starts again at 1.
        store::set(t.count, *day);
        store::save();
        battle::sound(&Sound::PlayButton1);
        if (track == 2)
            setCompleteImg2();
        else
            setCompleteImg();
    }
    refresh_badge();
    // "complete" changes nothing worth sending.
    if (!(r && r->is("complete"))) force_upload();
}

}  // namespace game
