/*
 * Runs the weekday dungeon: a timed battle that costs a free ticket on a clear and pays rubies or
 * a collection piece. A start checks the stored tickets and progress, then the server answers with
 * the ticket count, the day and an entry gate, and a good answer resets the run and fades in.
 * Kills arrive through the hooks registered with the battle, and the last one sends the result.
 * That reply chooses the reward and uses the ticket. The next entry overwrites the ticket count,
 * so an automatic restart has to wait for the result; two flags keep that order.
 */
#include "game/modes/Game_week_dungeon.hpp"

#include <exception>
#include <string>

#include "common/data/cell.hpp"
#include "common/modes/week_rewards.hpp"
#include "common/protocol/reply.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/background.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/mode_check.hpp"
#include "game/battle/side_modes.hpp"
#include "game/collection/collect_tab.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/modes/game_fight_mode.hpp"
#include "game/modes/mode_screens.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

// Table rows count from 0 and steps from 1, hence the minus one: step 450 is row 449.
constexpr int kRow =
    Game_week_dungeon::kOpenStep - 1;  // every target has the ordinary hit points of step 450
constexpr const char* kNoTicket = "입장권이 부족합니다.";

// The auto choice is kept under this mode's own key, apart from the tower's, although both modes
// give their run timer the same name.
ModeRun::Looks week_looks() {
    return ModeRun::Looks{.flag = &game_scene1::isWeekDungeon,
                          .run_timer = "top_timer",
                          .timer_prefix = "종료까지 남은 시간 ",
                          .timer_suffix = "",
                          .restart_seconds = Game_week_dungeon::kRestartSeconds,
                          .next_label = "재도전",
                          .auto_key = &keys::week_dun_auto};
}

void toast(const std::string& msg) {
    if (auto* t = alert_toast::Instance()) t->alarm_msg(msg);
}

std::string ticket_line(int n) { return "남은 무료 입장권 : " + std::to_string(n) + "장"; }

// Used for the full count at entry and again after each kill, so both show the same wording.
std::string counter(int left, int max) {
    return "남은 적군 수 (" + std::to_string(left) + "/" + std::to_string(max) + ")";
}

}  // namespace

// The icon list is filled before the instance check, so a duplicate has it too, but only the real
// instance joins the battle. Names count from 1 and the list from 0: piece 0 has the icon
// "mode/week_rwd_1".
Game_week_dungeon::Game_week_dungeon(const data::hoonjang* collect)
    : ModeRun(*this, week_looks()), exl_collect(collect) {
    for (int i = 1; i <= week::kPieceKeys; ++i)
        spr_week_dungeon_rwd.push_back("mode/week_rwd_" + std::to_string(i));
    if (!is_instance()) return;
    battle_ = side_modes().add(&game_scene1::isWeekDungeon,
                               {.target = &MonsterManager::obj_monster_grp_week_dun,
                                .bar = &MonsterManager::obj_monster_hp_week_dun,
                                .spawn = [this](MonsterManager& mm) { spawn_target(mm); },
                                .hit = [](MonsterManager& mm, const engine::BigInt&) { bump_target(mm); },
                                .kill = [this](MonsterManager&) { count_kill(); }});
}

// Both names of the run group point to one object, as enter_swap takes one and leave_swap the
// other. The result window's separate name and extra line are used here, for the reward's name and
// the tickets left.
Game_week_dungeon& Game_week_dungeon::create(engine::GameObject& canvas, engine::GameObject* field) {
    engine::GameObject& root = canvas.add_child("Game_week_dungeon");
    Game_week_dungeon& w = root.add_component<Game_week_dungeon>();
    const mode_screens::RunPanel run =
        mode_screens::run_panel(field ? *field : root, "grp_week_dun", [&w] { w.win_exitWeekDungeon(); });
    w.gpr_world_boss = w.grp_top = run.group;
    w.txt_nowStage = run.txt_nowStage;
    w.txt_time = run.txt_time;
    w.win_txt_dun_contents = run.txt_contents;
    const mode_screens::ResultWindow rst =
        mode_screens::result_window(root, "win_week_dun_rst", w,
                                    {.exit = [&w] { w.okExitTop(); },
                                     .toggle_auto = [&w] { w.bt_dun_auto(); },
                                     .next = [&w] { w.startDungeon(); }});
    w.txt_result_game = rst.txt_result_game;
    w.img_result_game = rst.img_result_game;
    w.txt_result_rwd_name = rst.txt_result_rwd_name;
    w.txt_result_rwd = rst.txt_result_rwd;
    w.txt_now_free_ticket = rst.txt_line;
    w.win_top_exit = &mode_screens::exit_question(
        root, "win_week_dun_exit", "요일 던전에서 나가시겠습니까?", [&w] { w.okExitTop(); },
        [&w] { w.noExitTop(); });
    w.scene_move_eft = &mode_screens::fade_overlay(canvas, "week_dun_move_eft");
    return w;
}

// The day is held by the mode menu, in its idx, not here. Without a menu the name is empty and the
// texts simply lack the day.
std::string Game_week_dungeon::today() const {
    auto* menu = game_fight_mode::Instance();
    return menu ? menu->week_name(menu->idx) : std::string();
}

// ---- the run ----

void Game_week_dungeon::startDungeon() {
    // This first check uses the stored count and spares a request; the server's own count is
    // checked again in week_dun_chk.
    if (store::get(keys::week_dun_free_ticket) <= 0) {
        toast(kNoTicket);
        return;
    }
    // The stored step must be past kOpenStep: at 450 the entry is still refused, and 451 is the
    // first that passes.
    if (store::get(keys::step) <= kOpenStep) {
        refusal_sound();
        toast("스테이지 9-50을 클리어하세요.");
        return;
    }
    auto* m = mode_check::Instance();
    if (m && !m->modeCheck_week_dun()) return;
    auto* c = Communicator::Instance();
    if (!c || c->chkInternet() != 1) return;
    restart_timer.stop();
    // While a request is out a further press sends no second one, so two replies cannot both enter
    // a run.
    if (!entry_pending_) {
        entry_pending_ = true;
        start_routine("week_dun_chk", week_dun_chk());
    }
    exit_timer.stop();
}

// The reply holds a tag, the tickets left, the day and the gate, in that order. The pending flag
// is cleared first, so that a reply rejected below still leaves the player free to try again.
engine::Routine Game_week_dungeon::week_dun_chk() {
    auto r = co_await call(&Communicator::fn_start_week_dungeon, {}, {.check = false});
    entry_pending_ = false;
    if (!r || r->size() < 4) co_return;
    auto tickets = r->int_at(1);
    auto day = r->int_at(2);
    auto gate = r->int_at(3);
    if (!tickets || !day || !gate) co_return;
    if (*tickets <= 0) toast(kNoTicket);
    // Gate 1 is the closed period around midnight and gate 2 is maintenance. Both end the entry
    // and close the menu's window, whatever the tag and the tickets say.
    if (*gate == 1 || *gate == 2) {
        toast(*gate == 1 ? "23:50 ~ 24:10에는 입장이 불가합니다." : "요일 던전 점검 중입니다.");
        if (auto* menu = game_fight_mode::Instance()) menu->closeWeekDunWin();
        co_return;
    }
    // No ticket is no entry: a clear would use a ticket that is not there.
    if (*tickets <= 0 || !r->first_is("ok") || *day < 0 || *day >= week::kDays) co_return;
    enter_run(*tickets, *day);
}

// The menu's idx has to be set first: today() and setWeekDunRwd depend on the menu, and the
// server's day may differ from the one it showed. The server's ticket count replaces the stored
// one before the run starts.
void Game_week_dungeon::enter_run(int tickets, int day) {
    if (auto* menu = game_fight_mode::Instance()) {
        menu->idx = day;
        ui::set_text(menu->txt_today_week, menu->week_name(day));
        ui::set_text(menu->txt_today_free_ticket, ticket_line(tickets));
    }
    store::set(keys::week_dun_free_ticket, tickets);
    store::save();
    ui::set_text(txt_nowStage, today());
    if (auto* menu = game_fight_mode::Instance()) menu->setWeekDunRwd();
    stopGame();
    ui::show(winodw1, false);
    ui::show(winodw2, false);
    if (auto* mm = MonsterManager::Instance()) ui::show(mm->obj_monster_hp, false);
    ui::show(win_dungeon_rst, false);
    // What the enter fade's first step writes.
    monster_max_count = monster_now_count = kTargets;
    dun_max_time = kRunSeconds;
    ui::set_text(txt_time, timer_text(kRunSeconds));
    ui::set_text(win_txt_dun_contents, counter(kTargets, kTargets));
    start_move_scene();
    // The battle picks this mode's hooks by this flag, so it goes up after the counters and the
    // clock have been reset.
    if (auto* sc = game_scene1::Instance()) sc->isWeekDungeon = true;
}

void Game_week_dungeon::set_backdrop() {
    if (auto* bg = background::Instance()) bg->setWeekDunBg();
}

void Game_week_dungeon::enter_swap() { mode_screens::take_run_panel(gpr_world_boss, txt_time); }

void Game_week_dungeon::leave_swap() { mode_screens::leave_run_panel(grp_top); }

// Takes away the target and its bar together; isWeekClear calls it before the result window opens.
void Game_week_dungeon::hide_target() {
    if (auto* mm = MonsterManager::Instance()) {
        ui::show(mm->obj_monster_grp_week_dun, false);
        ui::show(mm->obj_monster_hp_week_dun, false);
    }
}

void Game_week_dungeon::restart_timer_done() {
    // The next entry sets the tickets from the server: it waits for the result that uses this
    // run's ticket, so the ticket is never taken twice.
    if (result_pending_)
        restart_after_result_ = true;
    else
        startDungeon();
}

// Redraws the counter after a kill and does nothing more until it reads 0. The clock is stopped
// before the result opens, so a cleared run does not also time out.
void Game_week_dungeon::isWeekClear() {
    ui::set_text(win_txt_dun_contents, counter(monster_now_count, monster_max_count));
    if (monster_now_count != 0) return;
    stopGame();
    hide_target();
    run_timer.stop();
    open_win_dun_rst(true);
}

// A failure uses no ticket and sends no request; it shows a zero reward with the ticket count
// unchanged. On a clear the reward texts are left to the reply, which decides what was won.
void Game_week_dungeon::open_win_dun_rst(bool rst) {
    ui::show(win_dungeon_rst, true);
    if (!rst) {
        // The controls keep their state: the player leaves, retries, or turns auto on.
        ui::set_text(txt_result_game, today() + " 클리어 실패!");
        ui::set_text(txt_now_free_ticket, ticket_line(store::get(keys::week_dun_free_ticket)));
        ui::set_sprite(img_result_game, spr_ruby[0]);
        ui::set_text(txt_result_rwd_name, "");
        ui::set_text(txt_result_rwd, "x0개");
        return;
    }
    // Set before the countdown is armed, because restart_timer_done reads it to decide whether to
    // start or to wait.
    result_pending_ = true;
    start_routine("week_dungeon_result", week_dungeon_result());
    arm_result_countdown();
    ui::set_text(txt_result_game, today() + " 클리어 성공!");
}

// Handles two replies: "okRuby" with an amount, and "ok" with a piece index from 0. Any other
// reply pays nothing and uses no ticket. There is no early return, so the lines at the end, which
// release a waiting restart, are reached after a bad reply as well.
engine::Routine Game_week_dungeon::week_dungeon_result() {
    auto r = co_await call(&Communicator::fn_result_week_dungeon, {}, {.check = false});
    if (r && r->size() == 2) {
        if (r->first_is("okRuby")) {
            if (auto rubies = r->int_at(1); rubies && *rubies >= 0) {
                if (auto* g = goodsManager::Instance()) g->calcRuby(engine::BigInt(*rubies));
                use_ticket();
                ui::set_sprite(img_result_game, spr_ruby[0]);
                ui::set_text(txt_result_rwd_name, "루비");
                ui::set_text(txt_result_rwd, "x" + std::to_string(week::kRubyReward) + "개");
            }
        } else if (r->first_is("ok")) {
            auto i = r->int_at(1);
            // A piece the game has no key, icon or row for is no reward it can pay.
            const bool known = i && exl_collect && week::valid_piece(*exl_collect, *i) &&
                               *i < static_cast<int>(spr_week_dungeon_rwd.size());
            // The piece index is 0-based while the store keys count from 1: index 4 adds one to
            // cnt_parch(5), shows icon entry 4, "mode/week_rwd_5", and takes its name from row 4
            // of sheet 1.
            if (known) {
                store::add(keys::cnt_parch(*i + 1), 1);
                use_ticket();
                ui::set_sprite(img_result_game, spr_week_dungeon_rwd[static_cast<std::size_t>(*i)]);
                ui::set_text(txt_result_rwd_name, exl_collect->row(1, *i).name);
                ui::set_text(txt_result_rwd, "x1개");
                // The piece is already stored and the ticket used, so a failed redraw is only
                // logged. Letting the exception out would skip the end of the routine and leave
                // result_pending_ set, which would hold back later automatic restarts.
                try {
                    if (auto* ct = collect_tab::Instance()) ct->reFresh_collect2();
                } catch (const std::exception& e) {
                    engine::log(std::string("weekday piece list not redrawn: ") + e.what());
                }
            }
        }
    }
    result_pending_ = false;
    // A restart that came due meanwhile goes now, with the tickets the result left.
    if (std::exchange(restart_after_result_, false)) startDungeon();
}

// Called after the reward has been added. The first save therefore writes the reward with the old
// ticket count, and the second writes the lowered count.
void Game_week_dungeon::use_ticket() {
    store::save();
    store::set(keys::week_dun_free_ticket, store::get(keys::week_dun_free_ticket) - 1);
    store::save();
    ui::set_text(txt_now_free_ticket, ticket_line(store::get(keys::week_dun_free_ticket)));
}

void Game_week_dungeon::bt_dun_auto() { toggle_auto(); }

void Game_week_dungeon::win_exitWeekDungeon() {
    click_sound();
    ui::show(win_top_exit, true);
}

void Game_week_dungeon::noExitTop() {
    click_sound();
    ui::show(win_top_exit, false);
}

// Serves both the result window's exit and the yes of the exit question. If the weekday dungeon
// does not have the screen, it closes the question and stops there, since there is no run to
// leave.
void Game_week_dungeon::okExitTop() {
    click_sound();
    ui::show(win_top_exit, false);
    auto* sc = game_scene1::Instance();
    if (sc && !sc->isWeekDungeon) return;
    leave();
}

// ---- the battle's share ----

void Game_week_dungeon::spawn_target(MonsterManager& mm) {
    // The targets of the stage, the tower and the world boss share this screen, so they are hidden
    // before this mode's own target appears.
    ui::show(mm.obj_monster_grp, false);
    ui::show(mm.obj_monster_grp_top, false);
    ui::show(mm.obj_monster_hp_top, false);
    ui::show(mm.obj_monster_grp_world_boss, false);
    ui::show(mm.obj_monster_grp_week_dun, true);
    ui::show(mm.obj_monster_hp_week_dun, true);
    static const std::string kNone;
    // Only the look is random. The hit points come from the same row for each target, whatever the
    // day or the player's step.
    ui::set_sprite(mm.obj_monster_week_dun,
                   battle::at(mm.spr_monster_week_dun, engine::app().random.range_int(0, 15), kNone));
    mm.hp = mm.mon_hp ? data::to_big(mm.mon_hp->row(kRow).hp) : engine::BigInt();
}

void Game_week_dungeon::bump_target(MonsterManager& mm) {
    mm.bump(mm.obj_monster_week_dun, 0.9f, "motionBack_week_dun", &MonsterManager::motionBack_week_dun);
}

// Stops at 0 instead of going negative, then lets isWeekClear redraw the counter and test for the
// clear.
void Game_week_dungeon::count_kill() {
    if (monster_now_count >= 1) --monster_now_count;
    isWeekClear();
}

}  // namespace game
