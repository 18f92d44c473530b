/*
 * Builds the battle-mode menu and its sub-windows, and fills the two lobbies from server replies.
 * A menu card either closes the menu and opens another mode's window, or opens the tower or
 * weekday lobby over it. Each lobby starts a routine that asks the server, checks the reply,
 * stores the counts and only then writes the labels. The weekday index kept in idx picks the
 * reward panel, so it has to be set before the panels are refreshed. The reward table hands its
 * tabs and pages to the shared tab controller when it opens.
 */
#include "game/modes/game_fight_mode.hpp"

#include "common/data/cell.hpp"
#include "common/modes/week_rewards.hpp"
#include "common/protocol/reply.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/meta/tab_win_controler.hpp"
#include "game/modes/Game_dungeon.hpp"
#include "game/modes/Game_worldboss.hpp"
#include "game/modes/game_pvp.hpp"
#include "game/modes/Game_top.hpp"
#include "game/modes/Game_week_dungeon.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

// The message is dropped silently when no toast object exists, so callers need no check of their
// own.
void toast(const std::string& msg) {
    if (auto* t = alert_toast::Instance()) t->alarm_msg(msg);
}

// A missing Communicator counts as offline. The lobby openers ask this first and return without a
// click sound or a window when it is false.
bool online() {
    auto* c = Communicator::Instance();
    return c && c->chkInternet() == 1;
}

// A row of the rewards of weekday `day`: the rubies, then each piece of the day's collection
// with its name, centred at height y of `parent`.
void reward_row(GameObject& parent, const std::string& name, int day, float y) {
    const data::hoonjang& t = data::tables().hoonjang;
    const std::vector<int> pieces = week::pieces_of(t, day);
    GameObject& row = ui::place(parent, name, 0, y, 600, 150);
    // The extra slot is the ruby, which stands first on every day. The row's 600 units are shared
    // equally: three pieces give n = 4 and a step of 150.
    const int n = static_cast<int>(pieces.size()) + 1;
    const float step = 600.0f / static_cast<float>(n);
    auto slot = [&](int k, const std::string& sprite, const std::string& label) {
        // The half step centres a slot in its share, measured from the row's left edge at -300.
        // With a step of 150 the four slots stand at -225, -75, 75 and 225.
        const float x = -300.0f + step * (static_cast<float>(k) + 0.5f);
        GameObject& s = ui::image(row, "slot" + std::to_string(k), "frame_slot", x, 15, 90, 90);
        ui::image(s, "img", sprite, 0, 0, 70, 70);
        ui::label(row, "txt" + std::to_string(k), x, -52, step, 34, 18, engine::Text::Align::Center)
            .text()
            ->text = label;
    };
    slot(0, "icon_ruby", "루비 x" + std::to_string(week::kRubyReward));
    // Slot 0 is taken by the ruby, so piece k goes to slot k + 1. Sprite names count from 1 while
    // piece indexes count from 0: piece 0 uses mode/week_rwd_1.
    for (std::size_t k = 0; k < pieces.size(); ++k)
        slot(static_cast<int>(k) + 1, "mode/week_rwd_" + std::to_string(pieces[k] + 1),
             t.row(1, pieces[k]).name);
}

}  // namespace

// The sign is tested before the cast to size_t, since a negative index would turn into a huge one.
// Index 0 gives the Sunday name, 7 an empty string.
std::string game_fight_mode::week_name(int i) const {
    return i >= 0 && i < static_cast<int>(str_week_name.size()) ? str_week_name[static_cast<std::size_t>(i)]
                                                                : std::string();
}

// Builds every window once and keeps pointers to the parts that change later. The button callbacks
// hold a reference to the component, which sits on the root object above those buttons.
game_fight_mode& game_fight_mode::create(GameObject& canvas) {
    GameObject& root = canvas.add_child("game_fight_mode");
    game_fight_mode& f = root.add_component<game_fight_mode>();

    // The menu: one card a mode.
    GameObject& win = ui::window(root, "win_fight", 640, 820, ui::Back::main);
    f.win_fight = &win;
    GameObject& p = ui::panel_of(win);
    ui::text(p, "txt_head", "전투 모드", 350, 400, 60, 40);
    ui::button(
        p, "bt_close", "", 270, 350, [&f] { f.close_win(); }, 64, 64, "bt_close");
    struct Card {
        const char* name;
        const char* title;
        const char* line;
        std::function<void()> fn;
    };
    // A card of another mode's window closes the menu first: that mode's run takes the screen
    // from its own window.
    auto open_other = [&f](auto open) {
        // Both the menu reference and the opener are held by the returned function, which runs
        // long after this call has ended; the opener is therefore captured by copy.
        return [&f, open] {
            ui::show(f.win_fight, false);
            open();
        };
    };
    // The order of the entries decides both height and picture: the first stands at y = 225 with
    // card_1, the fifth at -315 with card_5. The loop below has the count 5 written out, so it
    // must change together with this list.
    const Card cards[] = {
        {"bt_dungeon", "던전", "티켓으로 훈장과 강화 재료를 얻습니다", open_other([] {
             if (auto* d = Game_dungeon::Instance()) d->openWin();
         })},
        {"bt_top", "무한 훈련의 탑", "층을 올라 루비와 던전티켓을 얻습니다", [&f] { f.openTopWin(); }},
        {"bt_week", "요일 던전", "매일 바뀌는 던전에서 보상 조각을 얻습니다", [&f] { f.openWeekDunWin(); }},
        {"bt_world_boss", "현상 수배", "제한 시간 동안 준 피해로 순위를 겨룹니다", open_other([] {
             if (auto* w = Game_worldboss::Instance()) w->openWin();
         })},
        {"bt_pvp", "대전", "다른 병사의 기록과 10초 동안 화력을 겨룹니다", open_other([] {
             if (auto* p = game_pvp::Instance()) p->openWin();
         })},
    };
    for (int i = 0; i < 5; ++i) {
        const Card& c = cards[i];
        GameObject& b = ui::button(p, c.name, "", 0, 225.0f - 135.0f * static_cast<float>(i), c.fn, 580, 122,
                                   "mode/card_" + std::to_string(i + 1));
        ui::label(b, "txt_title", -40, 22, 480, 46, 32).text()->text = c.title;
        ui::label(b, "txt_line", -40, -26, 480, 36, 22).text()->text = c.line;
    }

    // The tower lobby.
    GameObject& top = ui::window(root, "win_sub_top", 620, 760, ui::Back::popup);
    f.win_sub_top = &top;
    GameObject& tp = ui::panel_of(top);
    ui::text(tp, "txt_head", "무한 훈련의 탑", 320, 440, 60, 38);
    ui::button(
        tp, "bt_close", "", 260, 330, [&f] { f.closeTopWin(); }, 64, 64, "bt_close");
    f.txt_nowStep = &ui::text(tp, "txt_nowStep", "", 200, 560, 56, 34);
    f.txt_nowStage = &ui::text(tp, "txt_nowStage", "", 140, 560, 44, 28);
    ui::text(tp, "txt_rwd_head", "클리어 보상", 60, 400, 40, 26);
    GameObject& slot = ui::image(tp, "frame_rwd", "frame_slot", 0, -50, 150, 150);
    // The ruby icon only fills the slot until top_stage_chk sets the sprite that fits the floor's
    // reward.
    f.img_rwd = &ui::image(slot, "img_rwd", f.spr_rwd[0], 0, 0, 110, 110);
    f.txt_rwd = &ui::text(tp, "txt_rwd", "", -155, 500, 44, 30);
    GameObject& start = ui::button(
        tp, "bt_start", "입장", 0, -270,
        [] {
            if (auto* t = Game_top::Instance()) t->startDungeon();
        },
        300, 96);
    // A cover of the same 300 by 96 as the start button, with a tap action of its own: maxChk in
    // place of startDungeon. It starts inactive.
    GameObject& lock = ui::image(start, "start_lock", "lock_cover", 0, 0, 300, 96);
    lock.image()->color = engine::Color{0.1f, 0.1f, 0.12f, 0.92f};
    ui::label(lock, "txt", 0, 0, 300, 96, 28, engine::Text::Align::Center).text()->text = "준비 중";
    lock.add_button([] {
        if (auto* t = Game_top::Instance()) t->maxChk();
    });
    lock.set_active(false);

    // The weekday lobby: today's dungeon, the free tickets and today's rewards.
    GameObject& week = ui::window(root, "win_sub_week", 640, 760, ui::Back::popup);
    f.win_sub_week = &week;
    GameObject& wp = ui::panel_of(week);
    ui::text(wp, "txt_head", "요일 던전", 320, 440, 60, 38);
    ui::button(
        wp, "bt_close", "", 270, 330, [&f] { f.closeWeekDunWin(); }, 64, 64, "bt_close");
    f.txt_today_week = &ui::text(wp, "txt_today_week", "", 220, 560, 56, 34);
    ui::image(wp, "img_ticket", "mode/week_ticket", -70, 150, 52, 52);
    f.txt_today_free_ticket = &ui::label(wp, "txt_today_free_ticket", 40, 150, 200, 48, 30);
    ui::text(wp, "txt_rwd_head", "획득 가능 보상", 80, 400, 40, 26);
    // One panel a weekday is built up front and hidden. They are pushed in weekday order because
    // setWeekDunRwd compares a panel's position in the list with idx.
    for (int d = 0; d < week::kDays; ++d) {
        GameObject& panel = ui::place(wp, "win_today_rwd" + std::to_string(d), 0, -40, 600, 160);
        reward_row(panel, "rwd", d, 0);
        panel.set_active(false);
        f.win_today_rwd.push_back(&panel);
    }
    ui::button(
        wp, "bt_rwd_info", "보상 정보", -150, -270, [&f] { f.openWinWeekRwd(); }, 240, 90, "bt_no");
    ui::button(
        wp, "bt_start", "입장", 150, -270,
        [] {
            if (auto* w = Game_week_dungeon::Instance()) w->startDungeon();
        },
        240, 90);

    // The table of every day's rewards, a tab a day.
    GameObject& table = ui::window(root, "win_sub_week_rwd", 660, 620, ui::Back::popup);
    f.win_sub_week_rwd = &table;
    GameObject& rp = ui::panel_of(table);
    ui::text(rp, "txt_head", "요일별 보상", 260, 440, 56, 34);
    ui::button(
        rp, "bt_close", "", 280, 260, [&f] { f.closeWinWeekRwd(); }, 64, 64, "bt_close");
    static const char* kDayTabs[] = {"일", "월", "화", "수", "목", "금", "토"};
    // Tabs and pages are pushed in the same order, starting at Sunday like str_week_name, so tab d
    // belongs to page d. At 90 units apart the seven tabs run from x = -270 to 270. The callback
    // copies d, as the loop variable is gone by the time of a tap.
    for (int d = 0; d < week::kDays; ++d) {
        GameObject& b = ui::button(
            rp, "bt_tab" + std::to_string(d), kDayTabs[d], -270.0f + 90.0f * static_cast<float>(d), 160,
            [d] {
                if (auto* t = tab_win_controler::Instance()) t->tab_click(d);
            },
            84, 64, "tab_off");
        f.week_rwd_tabs.push_back(&b);
        GameObject& page = ui::place(rp, "win_tab" + std::to_string(d), 0, -60, 640, 340);
        ui::text(page, "txt_day", f.str_week_name[static_cast<std::size_t>(d)], 120, 500, 44, 28);
        reward_row(page, "rwd", d, -30);
        page.set_active(false);
        f.week_rwd_pages.push_back(&page);
    }
    return f;
}

void game_fight_mode::open_win() {
    click_sound();
    ui::show(win_fight, true);
}

void game_fight_mode::close_win() {
    click_sound();
    ui::show(win_fight, false);
}

// ---- the tower lobby ----

void game_fight_mode::openTopWin() {
    // The window opens at once and its texts follow when the reply arrives; until then it shows
    // what it held before.
    if (!online()) return;
    click_sound();
    ui::show(win_sub_top, true);
    start_routine("top_stage_chk", top_stage_chk());
}

void game_fight_mode::closeTopWin() {
    click_sound();
    ui::show(win_sub_top, false);
}

// The call is made with check off, so this routine judges the reply itself. Only "ok" with exactly
// two fields and a count of zero or more is taken.
engine::Routine game_fight_mode::top_stage_chk() {
    auto r = co_await call(&Communicator::fn_chkTopstage, {{"justchk", "false"}}, {.check = false});
    auto* top = Game_top::Instance();
    auto floors = r && r->first_is("ok") && r->size() == 2 ? r->int_at(1) : std::nullopt;
    if (floors && *floors >= 0) {
        // The count is stored before floor_row and at_cap are asked about the tower.
        store::set(keys::top_stage, *floors);
        store::save();
        // A counter past the table shows no floor: the lock below says the tower is at its end.
        if (const data::row::Entity_top_data* row = top ? top->floor_row() : nullptr) {
            // The reply counts cleared floors and the lobby shows the next one: a reply of 12
            // reads as floor 13. Stage and reward come from the table row.
            const int g = data::to_int(row->stg_grade);
            ui::set_text(txt_nowStep, "무한 훈련의 탑" + std::to_string(*floors + 1) + "층");
            ui::set_text(txt_nowStage, "STAGE " + stage_label(g));
            const std::string count = numToStr::general(row->rwd_count);
            // The type picks icon and wording. A type other than these two leaves the icon and
            // text as they were.
            if (row->rwd_type == "ruby") {
                ui::set_sprite(img_rwd, spr_rwd[0]);
                ui::set_text(txt_rwd, "루비 x" + count + "개");
            } else if (row->rwd_type == "dun_ticket") {
                ui::set_sprite(img_rwd, spr_rwd[1]);
                ui::set_text(txt_rwd, "던전티켓 x" + count + "개");
            }
        }
    }
    // Stands outside the reply test, so the lock is brought up to date after a failed call too.
    if (top) ui::show(top->start_lock, top->at_cap());
}

// ---- the weekday lobby ----

void game_fight_mode::openWeekDunWin() {
    // Unlike the tower lobby, the window is not shown here: week_dun_chk opens it once a valid
    // reply says the dungeon can be entered.
    if (!online()) return;
    click_sound();
    start_routine("week_dun_chk", week_dun_chk());
}

void game_fight_mode::closeWeekDunWin() {
    click_sound();
    ui::show(win_sub_week, false);
}

engine::Routine game_fight_mode::week_dun_chk() {
    auto r = co_await call(&Communicator::fn_chk_week_dungeon, {}, {.check = false});
    // The fields after the status word are free tickets, weekday, gate and tickets bought. One
    // that is absent or not a number ends the routine before anything is stored or shown.
    if (!r || r->size() < 5) co_return;
    auto tickets = r->int_at(1);
    auto day = r->int_at(2);
    auto gate = r->int_at(3);
    auto bought = r->int_at(4);
    if (!tickets || !day || !gate || !bought) co_return;
    // The gate is looked at before the status word, so the player gets the closing notice whatever
    // that word is. Gate 1 is the pause around midnight, 2 is maintenance.
    if (*gate == 1 || *gate == 2) {
        toast(*gate == 1 ? "23:50 ~ 24:10에는 입장이 불가합니다." : "요일 던전 점검 중입니다.");
        co_return;
    }
    // The weekday is checked against the range here because idx selects both the dungeon name and
    // the reward panel.
    if (!r->first_is("ok") || *day < 0 || *day >= week::kDays) co_return;
    ui::show(win_sub_week, true);
    // Must come before setWeekDunRwd, which reads idx to choose the panel.
    idx = *day;
    ui::set_text(txt_today_week, week_name(idx));
    ui::set_text(txt_today_free_ticket, "x" + std::to_string(*tickets) + "장");
    store::set(keys::week_dun_free_ticket, *tickets);
    store::set(keys::week_dun_buy_cnt, *bought);
    store::save();
    setWeekDunRwd();
}

void game_fight_mode::openWinWeekRwd() {
    ui::show(win_sub_week_rwd, true);
    // The controller is a single shared object, so its lists are replaced on each opening. They
    // have to be in place before tab_click(0), which selects Sunday.
    if (auto* t = tab_win_controler::Instance()) {
        t->bt_tab = week_rwd_tabs;
        t->win_tab = week_rwd_pages;
        t->tab_click(0);
    }
}

void game_fight_mode::closeWinWeekRwd() {
    ui::show(win_sub_week_rwd, false);
    setWeekDunRwd();
}

// Shows the panel whose position equals idx and hides the rest: idx 3 leaves just the Wednesday
// panel on.
void game_fight_mode::setWeekDunRwd() {
    for (std::size_t i = 0; i < win_today_rwd.size(); ++i)
        ui::show(win_today_rwd[i], static_cast<int>(i) == idx);
}

}  // namespace game
