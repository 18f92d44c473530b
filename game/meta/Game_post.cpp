#include "game/meta/Game_post.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "common/protocol/reply.hpp"
#include "engine/base/log.hpp"
#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/mode_check.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/loading_server.hpp"
#include "game/core/server_call.hpp"
#include "game/meta/mark_controler.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

constexpr const char* kFailed = "통신에 실패하였습니다.";
constexpr const char* kCheck = "우편함을 확인해 주세요.";
constexpr const char* kExpired = "<color=#F3FF00>기간 만료</color>";
constexpr const char* kKindNames[Game_post::kKinds] = {"루비", "골드", "던전 티켓", "마일리지"};
constexpr std::int64_t kDay = 86400;

std::string count_text(int n) { return "(" + std::to_string(n) + " / 20)"; }

void badge(bool on) {
    if (auto* m = mark_controler::Instance()) {
        if (on)
            m->markEnable(0);
        else
            m->markDisable(0);
    }
}

}  // namespace

std::string Game_post::countdown_text(std::int64_t s) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s % 3600 / 60), static_cast<long long>(s % 60));
    return buf;
}

std::optional<Game_post::Listing> Game_post::parse(const Reply& reply) {
    auto count = reply.int_at(0);
    if (!count || *count < 0) return std::nullopt;
    Listing out{*count, {}};
    if (reply[0] == "0") return reply.size() <= 2 ? std::optional(out) : std::nullopt;
    if (reply.size() != 2) return std::nullopt;
    std::vector<std::string> rows = split_reply(reply[1], reply_sep::line);
    std::reverse(rows.begin(), rows.end());
    for (const std::string& text : rows) {
        if (out.rows.size() == kRows) break;
        Reply f(text, reply_sep::comma_tag);
        if (f.size() < 7) return std::nullopt;
        auto kind = f.int_at(1);
        auto amount = f.big_at(3);
        auto from = engine::parse_date_time(f[4]);
        auto to = engine::parse_date_time(f[5]);
        auto number = f.int64_at(6);
        if (!kind || !amount || !from || !to || !number) return std::nullopt;
        out.rows.push_back(
            {f[0], *kind, f[3], engine::to_local_seconds(*to) - engine::to_local_seconds(*from), *number});
    }
    return out;
}

Game_post& Game_post::create(GameObject& parent) {
    GameObject& obj = ui::full(parent, "Game_post");
    Game_post& p = obj.add_component<Game_post>();
    GameObject& win = ui::window(obj, "win_post", 680, 1080, ui::Back::popup);
    GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "우편함", 490, 400, 60, 36);
    ui::image_button(panel, "bt_close", "bt_close", 295, 485, [&p] { p.closeWindow(); }, 64, 64);
    p.txt_post_count = &ui::label(panel, "txt_post_count", -200, 420, 220, 40, 24);
    ui::set_text(p.txt_post_count, count_text(0));
    ui::List& list = ui::List::create(panel, "list_post", 0, -30, 640, 800, 110, 6);
    for (int i = 0; i < kRows; ++i) {
        const auto u = static_cast<std::size_t>(i);
        GameObject& row = list.add_row("item_grp" + std::to_string(i));
        row.add_image("box_row");
        GameObject& icon = ui::image(row, "post_item", "", -265, 10, 70, 70);
        ui::label(icon, "txt_amount", 0, -46, 110, 26, 18, engine::Text::Align::Center);
        GameObject& contents = ui::place(row, "post_contents", -40, 0, 300, 100);
        ui::label(contents, "txt_title", 0, 20, 300, 36, 24);
        ui::label(contents, "txt_item", 0, -20, 300, 30, 20);
        p.post_time[u] = &ui::label(row, "post_time", 165, 0, 150, 34, 20, engine::Text::Align::Center);
        ui::button(row, "bt_get", "받기", 265, 0, [&p, i] { p.rceiveItem(i); }, 100, 70);
        row.set_active(false);
        p.item_grp[u] = &row;
        p.post_item[u] = &icon;
        p.post_contents[u] = &contents;
    }
    ui::button(panel, "bt_get_all", "모두 받기", 0, -475, [&p] { p.rceiveItemAll(); }, 240, 70);
    p.scrollbar = &list;
    p.win_post = &win;
    return p;
}

void Game_post::start() {
    num_idx.fill(0);
    post_timer.fill(0);
    for (int k = 0; k < kKinds; ++k) item_str_idx[static_cast<std::size_t>(k)] = kKindNames[k];
    start_list();
    start_routine("reload_timer", reload_timer());
}

void Game_post::openWindow() {
    if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck()) return;
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_post, true);
    if (scrollbar) scrollbar->scroll_to(1);
}

void Game_post::closeWindow() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_post, false);
}

void Game_post::start_list() {
    stop_routine("list_request");
    start_routine("list_request", list_request());
}

void Game_post::stop_timers() {
    for (auto& id : post_timer) {
        if (id != 0) stop_routine(id);
        id = 0;
    }
}

void Game_post::set_count(int n) {
    int_post_count = n;
    ui::set_text(txt_post_count, count_text(n));
}

engine::Routine Game_post::list_request() {
    stop_timers();
    auto r = co_await call(&Communicator::fn_post, {}, {.overlay = Overlay::none, .check = false});
    if (r.failure() == CallFailure::dup || r.failure() == CallFailure::offline) co_return;
    std::optional<Listing> listing;
    if (r && !r->is_db_failure()) listing = parse(*r);
    if (!listing) {
        // "DB 선택 실패", no answer or a broken list: the old list stays as it was.
        engine::log("post: the list reply was refused");
        if (auto* l = loading_server::Instance()) l->hidenLoading();
        battle::toast(&alert_toast::alarm_msg, kFailed);
        co_return;
    }
    set_count(listing->count);
    badge(listing->count > 0);
    const std::size_t shown = listing->count == 0 ? 0 : listing->rows.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const Mail& m = listing->rows[i];
        ui::show(item_grp[i], true);
        num_idx[i] = m.number;
        const bool known = m.kind >= 0 && m.kind < kKinds;
        const std::string name = known ? item_str_idx[static_cast<std::size_t>(m.kind)] : std::string();
        ui::set_sprite(post_item[i], known ? item_img[static_cast<std::size_t>(m.kind)] : std::string());
        ui::set_text(post_item[i] ? post_item[i]->child(0) : nullptr, m.amount);
        ui::set_text(post_contents[i] ? post_contents[i]->child(0) : nullptr, m.title);
        ui::set_text(post_contents[i] ? post_contents[i]->child(1) : nullptr, name + " " + m.amount + "개");
        if (m.seconds >= kDay)
            ui::set_text(post_time[i], std::to_string(m.seconds / kDay) + "일 남음");
        else
            post_timer[i] = start_routine(countdown(static_cast<int>(i), m.seconds));
    }
    for (std::size_t i = shown; i < item_grp.size(); ++i) ui::show(item_grp[i], false);
    if (shown > 0) battle::toast(&alert_toast::alarm_msg, kCheck);
}

engine::Routine Game_post::countdown(int row, std::int64_t seconds) {
    GameObject* txt = post_time[static_cast<std::size_t>(row)];
    for (;;) {
        if (seconds < 0) {
            ui::set_text(txt, kExpired);
            co_return;
        }
        ui::set_text(txt, countdown_text(seconds));
        --seconds;
        co_await engine::wait(1.0);
    }
}

engine::Routine Game_post::reload_timer() {
    currentTime = 0;
    for (;;) {
        if (currentTime > autoLoadPostTime) {
            if (auto* com = Communicator::Instance(); com && com->chkInternet() == 1) start_list();
            currentTime = 0;
        }
        currentTime += 1;
        co_await engine::wait(1.0);
    }
}

void Game_post::rceiveItem(int idx) {
    if (isReceving || idx < 0 || idx >= kRows) return;
    start_routine(claim(idx));
}

void Game_post::rceiveItemAll() {
    stop_timers();
    if (isReceving) return;
    start_routine("claim_all", claim_all());
}

engine::Routine Game_post::claim_all() {
    for (int i = 0; i < kRows; ++i)
        if (ui::shown(item_grp[static_cast<std::size_t>(i)])) co_await claim(i);
}

engine::Routine Game_post::claim(int idx) {
    isReceving = true;
    const auto u = static_cast<std::size_t>(idx);
    auto r = co_await call(&Communicator::fn_getPost, {{"num", num_idx[u]}}, {.check = false});
    engine::log("post: claim reply " + r.text());
    if (r.failure() == CallFailure::dup) {
        isReceving = false;
        co_return;
    }
    if (r && (r->is("0") || r->is("1"))) {
        battle::sound(&Sound::PlayButtonArt2);
        battle::toast(&alert_toast::alarm_msg, r->is("0") ? "이미 해당 우편을 받으셨습니다." : "유효기간이 만료된 우편입니다.");
        remove_row(idx);
        co_return;
    }
    auto kind = r ? r->int_at(0) : std::nullopt;
    auto amount = r ? r->big_at(1) : std::nullopt;
    if (!r || r->size() != 2 || !kind || !amount || (*kind == 2 && !amount->fits_int64())) {
        // Nothing the server confirmed: the mail stays where it is, to be claimed again.
        battle::sound(&Sound::PlayButtonArt2);
        battle::toast(&alert_toast::alarm_msg, kFailed);
        isReceving = false;
        co_return;
    }
    if (auto* g = goodsManager::Instance(); g && *kind >= 0 && *kind < kKinds) {
        switch (*kind) {
            case 0: g->calcRuby(*amount); break;
            case 1: g->calcGold(*amount); break;
            case 2: g->calcDunKey(static_cast<int>(std::clamp<std::int64_t>(amount->to_int64(), std::numeric_limits<std::int32_t>::min(),
                                                                              std::numeric_limits<std::int32_t>::max()))); break;
            default: g->calcMile(*amount); break;
        }
        battle::toast(&alert_toast::alarm_msg,
                      item_str_idx[static_cast<std::size_t>(*kind)] + " " + amount->str() + "개를 수령하였습니다.");
    }
    remove_row(idx);
    battle::sound(&Sound::PlayButton1);
}

void Game_post::remove_row(int idx) {
    const auto u = static_cast<std::size_t>(idx);
    ui::show(item_grp[u], false);
    set_count(int_post_count - 1);
    if (post_timer[u] != 0) stop_routine(post_timer[u]);
    post_timer[u] = 0;
    isReceving = false;
    if (int_post_count <= 0) badge(false);
}

}  // namespace game
