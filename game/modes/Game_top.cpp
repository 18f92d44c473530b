/*
 * Runs one tower floor as a timed battle on the shared battle screen and settles it with the
 * server. A start passes the cap, mode and connection checks, then asks for the floor counter; the
 * reply stores it, resets the run and fades in. The battle then calls back through the hooks
 * registered in the constructor to spawn targets and count kills. The last kill opens the result
 * window and sends the result, and that reply pays the reward and stores the next counter. The
 * stored "top_stage" ties these steps together: spawning, the result texts and the result request
 * all read it.
 */
#include "game/modes/Game_top.hpp"

#include <algorithm>

#include "common/data/cell.hpp"
#include "common/protocol/reply.hpp"
#include "engine/base/bigint.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/background.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/mode_check.hpp"
#include "game/battle/side_modes.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/modes/mode_screens.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

// Sets up the shared run pattern for the tower. The auto switch has its own store key, so turning
// it on here leaves the weekday dungeon's switch alone.
ModeRun::Looks top_looks() {
    return ModeRun::Looks{.flag = &game_scene1::isTop,
                          .run_timer = "top_timer",
                          .timer_prefix = "종료까지 남은 시간 ",
                          .timer_suffix = "",
                          .restart_seconds = Game_top::kRestartSeconds,
                          .next_label = "다음층",
                          .auto_key = &keys::top_auto};
}

void toast(const std::string& msg) {
    if (auto* t = alert_toast::Instance()) t->alarm_msg(msg);
}

}  // namespace

// The base gets the looks even in a duplicate, but only the real instance registers with the
// battle. The hooks capture `this`, and battle_ holds their registration as a member of the same
// component.
Game_top::Game_top(const data::Entity_top_data* top) : ModeRun(*this, top_looks()), exl_top_data(top) {
    if (!is_instance()) return;
    battle_ = side_modes().add(&game_scene1::isTop,
                               {.target = &MonsterManager::obj_monster_grp_top,
                                .bar = &MonsterManager::obj_monster_hp_top,
                                .spawn = [this](MonsterManager& mm) { spawn_target(mm); },
                                .hit = [](MonsterManager& mm, const engine::BigInt&) { bump_target(mm); },
                                .kill = [this](MonsterManager&) { count_kill(); }});
}

// Without a battle field the run panel goes under the component's own root. gpr_world_boss and
// grp_top are set to the same group, because enter_swap and leave_swap each use a different one of
// the two. The result window's name and extra line are hidden, since the tower puts its whole
// reward into txt_result_rwd.
Game_top& Game_top::create(engine::GameObject& canvas, engine::GameObject* field) {
    engine::GameObject& root = canvas.add_child("Game_top");
    Game_top& t = root.add_component<Game_top>();
    const mode_screens::RunPanel run =
        mode_screens::run_panel(field ? *field : root, "grp_top", [&t] { t.win_exitTop(); });
    t.gpr_world_boss = t.grp_top = run.group;
    t.txt_nowStage = run.txt_nowStage;
    t.txt_time = run.txt_time;
    t.win_txt_dun_contents = run.txt_contents;
    const mode_screens::ResultWindow rst =
        mode_screens::result_window(root, "win_top_rst", t,
                                    {.exit = [&t] { t.okExitTop(); },
                                     .toggle_auto = [&t] { t.bt_dun_auto(); },
                                     .next = [&t] { t.startDungeon(); }});
    t.txt_result_game = rst.txt_result_game;
    t.img_result_game = rst.img_result_game;
    t.txt_result_rwd = rst.txt_result_rwd;
    ui::show(rst.txt_result_rwd_name, false);
    ui::show(rst.txt_line, false);
    t.win_top_exit = &mode_screens::exit_question(
        root, "win_top_exit", "탑에서 나가시겠습니까?", [&t] { t.okExitTop(); }, [&t] { t.noExitTop(); });
    t.scene_move_eft = &mode_screens::fade_overlay(canvas, "top_move_eft");
    return t;
}

// ---- the floor ----

const data::row::Entity_top_data* Game_top::floor_row() const {
    // The stored counter is used directly as the row index: counter 0 is the first row, shown to
    // the player as floor 1.
    return exl_top_data ? exl_top_data->find(0, store::get(keys::top_stage)) : nullptr;
}

// A counter past the table's rows reads as the cap: there is nothing to play there.
bool Game_top::at_cap() const { return store::get(keys::top_stage) >= maxTopStg || !floor_row(); }

// With the cap at 600 the playable counters are 0 to 599, shown as floors 1 to 600, so the toast
// names floor 601.
std::string Game_top::cap_toast() const { return std::to_string(maxTopStg + 1) + "층은 준비 중입니다."; }

// Brings the lobby's lock in line with the stored counter: hidden while a floor is left, shown
// with the refusal sound and toast at the cap.
void Game_top::maxChk() {
    if (!at_cap()) {
        ui::show(start_lock, false);
        return;
    }
    refusal_sound();
    toast(cap_toast());
    ui::show(start_lock, true);
}

// ---- the run ----

void Game_top::startDungeon() {
    // An automatic restart comes through here too, so reaching the cap ends the chain: okExitTop
    // gives the screen back if the tower has it.
    if (at_cap()) {
        refusal_sound();
        toast(cap_toast());
        okExitTop();
        return;
    }
    auto* m = mode_check::Instance();
    if (m && !m->modeCheck_top()) return;
    auto* c = Communicator::Instance();
    if (!c || c->chkInternet() != 1) return;
    restart_timer.stop();
    // One entry request at a time: two accepting replies would fade in twice.
    if (!entry_pending_) {
        entry_pending_ = true;
        start_routine("top_stage_chk", top_stage_chk());
    }
    exit_timer.stop();
}

// The pending flag drops before the reply is looked at, so a failed or malformed reply does not
// block the next try. A good reply is "ok" and a floor counter of 0 or more: "ok" with 12 stores
// 12 and shows floor 13.
engine::Routine Game_top::top_stage_chk() {
    auto r = co_await call(&Communicator::fn_chkTopstage, {{"justchk", "true"}}, {.check = false});
    entry_pending_ = false;
    if (!r) co_return;
    auto floors = r->first_is("ok") && r->size() == 2 ? r->int_at(1) : std::nullopt;
    if (!floors || *floors < 0) co_return;
    store::set(keys::top_stage, *floors);
    store::save();
    ui::set_text(txt_nowStage, std::to_string(*floors + 1) + "층");
    enter_run(*floors);
}

// The floor argument is unused, as top_stage_chk has already stored it. The ordinary hit point bar
// is hidden here because spawn_target hides only the ordinary target's group.
void Game_top::enter_run(int) {
    stopGame();
    ui::show(winodw1, false);
    ui::show(winodw2, false);
    if (auto* mm = MonsterManager::Instance()) ui::show(mm->obj_monster_hp, false);
    ui::show(win_dungeon_rst, false);
    // What the enter fade's first step writes.
    monster_max_count = monster_now_count = kTargets;
    dun_max_time = kRunSeconds;
    ui::set_text(txt_time, timer_text(kRunSeconds));
    ui::set_text(win_txt_dun_contents,
                 "남은 타겟 수 (" + std::to_string(kTargets) + "/" + std::to_string(kTargets) + ")");
    start_move_scene();
    // Raised last, when the counters, the clock and the texts already hold the new run's values.
    if (auto* sc = game_scene1::Instance()) sc->isTop = true;
}

void Game_top::set_backdrop() {
    if (auto* bg = background::Instance()) bg->setTopBg();
}

void Game_top::enter_swap() { mode_screens::take_run_panel(gpr_world_boss, txt_time); }

void Game_top::leave_swap() { mode_screens::leave_run_panel(grp_top); }

void Game_top::hide_target() {
    if (auto* mm = MonsterManager::Instance()) {
        ui::show(mm->obj_monster_grp_top, false);
        ui::show(mm->obj_monster_hp_top, false);
    }
}

void Game_top::isTopClear() {
    ui::set_text(win_txt_dun_contents, "남은 타겟 수 (" + std::to_string(monster_now_count) + "/" +
                                           std::to_string(monster_max_count) + ")");
    // At 0 the battle and the clock stop before the result opens, so a cleared run does not go on
    // to time out.
    if (monster_now_count != 0) return;
    stopGame();
    hide_target();
    run_timer.stop();
    open_win_dun_rst(true);
}

// The row is read now, before the result reply moves the counter, so the texts name the floor just
// fought. A failure sends nothing to the server: it hides the auto and next controls and starts
// the exit countdown.
void Game_top::open_win_dun_rst(bool rst) {
    ui::show(win_dungeon_rst, true);
    const data::row::Entity_top_data* row = floor_row();
    const std::string floor =
        row ? numToStr::general(row->step) : std::to_string(store::get(keys::top_stage) + 1);
    if (!rst) {
        ui::show(bt_auto_start, false);
        ui::show(bt_next, false);
        ui::set_text(txt_auto_timer, "나가기(60)");
        start_exit_timer();
        ui::set_text(txt_result_game, floor + "층 클리어 실패!");
        ui::set_text(txt_result_rwd, (row ? row->rwd_name : std::string()) + "x0개");
        return;
    }
    ui::show(bt_auto_start, true);
    ui::show(bt_next, true);
    arm_result_countdown();
    const std::string kind = row ? row->rwd_type : std::string();
    const int amount = row ? data::to_int(row->rwd_count) : 0;
    ui::set_text(txt_result_game, floor + "층 클리어 성공!");
    if (kind == "ruby") {
        ui::set_sprite(img_result_game, spr_result_game[0]);
        ui::set_text(txt_result_rwd, "루비 x" + std::to_string(amount) + "개");
    } else if (kind == "dun_ticket") {
        ui::set_sprite(img_result_game, spr_result_game[1]);
        ui::set_text(txt_result_rwd, "던전티켓 x" + std::to_string(amount) + "개");
    }
    start_routine("top_result", top_result(kind, amount));
}

// The reward kind is taken by value because the coroutine outlives the caller's local string. The
// reply has three fields: tag, amount and new floor counter. Note that the tag for tickets is
// plain "dun_ticket", without the "ok_" that rubies have. A wrong size, an unknown tag or a
// negative number leaves goods and counter as they were.
engine::Routine Game_top::top_result(std::string rw_kind, int rw_cnt) {
    auto r =
        co_await call(&Communicator::fn_result_top,
                      {{"rwd_kind", rw_kind}, {"rwd_cnt", rw_cnt}, {"now_stg", store::get(keys::top_stage)}},
                      {.check = false});
    if (!r || r->size() != 3) co_return;
    const bool ruby = r->first_is("ok_ruby");
    if (!ruby && !r->first_is("dun_ticket")) co_return;
    // The server's amount is what is paid, whatever the window shows.
    auto amount = r->int_at(1);
    auto floors = r->int_at(2);
    if (!amount || !floors || *amount < 0 || *floors < 0) co_return;
    if (auto* g = goodsManager::Instance()) {
        if (ruby)
            g->calcRuby(engine::BigInt(*amount));
        else
            g->calcDunKey(*amount);
    }
    store::set(keys::top_stage, *floors);
    store::save();
}

void Game_top::bt_dun_auto() { toggle_auto(); }

void Game_top::win_exitTop() {
    click_sound();
    ui::show(win_top_exit, true);
}

void Game_top::noExitTop() {
    click_sound();
    ui::show(win_top_exit, false);
}

void Game_top::okExitTop() {
    click_sound();
    ui::show(win_top_exit, false);
    // Only a tower that has the screen gives it back: from the lobby (the cap) there is nothing
    // to leave, and leaving would restart the stage battle's target and boss cool-down.
    auto* sc = game_scene1::Instance();
    if (sc && !sc->isTop) return;
    leave();
}

// ---- the battle's share ----

void Game_top::spawn_target(MonsterManager& mm) {
    // Each mode has its own target objects on the one battle screen, so the others are switched
    // off before this one is set up. Without a row the grade falls back to 1, and the clamp keeps
    // a grade outside the table within 1 to kLastStep.
    ui::show(mm.obj_monster_grp, false);
    ui::show(mm.obj_monster_grp_top, true);
    ui::show(mm.obj_monster_hp_top, true);
    ui::show(mm.obj_monster_grp_world_boss, false);
    ui::set_sprite(mm.obj_monster_top, mm.spr_monster_top);
    // The row is the floor itself; its grade names the step whose ordinary target it fights.
    const data::row::Entity_top_data* row = floor_row();
    const int g = row ? data::to_int(row->stg_grade) : 1;
    mm.hp = mm.ordinary_hp(std::clamp(g, 1, MonsterManager::kLastStep));
}

void Game_top::bump_target(MonsterManager& mm) {
    mm.bump(mm.obj_monster_top, 0.9f, "motionBack_top_mon", &MonsterManager::motionBack_top_mon);
}

// The guard keeps the counter from going below 0. The tenth kill takes it from 1 to 0, which
// isTopClear reads as the clear.
void Game_top::count_kill() {
    if (monster_now_count >= 1) --monster_now_count;
    isTopClear();
}

}  // namespace game
