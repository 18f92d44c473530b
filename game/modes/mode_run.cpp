/*
 * Drives a timed attempt from the enter fade to the return to the stage. start_move_scene swaps
 * the screen while it is dark, then entered starts the battle and run_timer, whose end goes
 * through time_out to the mode's result window. There arm_result_countdown picks restart_timer or
 * exit_timer by the stored auto flag. The exit timer's end and leave both finish in
 * start_move_stg_scene, which hands the screen back. Timers and fades run as routines on owner_,
 * and the game singletons are looked up at each use and skipped when absent.
 */
#include "game/modes/mode_run.hpp"

#include <cstdio>

#include "engine/engine.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/cooltime.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/mode_check.hpp"
#include "game/battle/stage_chk.hpp"
#include "game/core/store.hpp"
#include "game/meta/ui_controler.hpp"
#include "game/modes/Game_dungeon.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

constexpr engine::Color kClear{0, 0, 0, 0};
constexpr engine::Color kBlack{0, 0, 0, 1};

}  // namespace

std::string countdown_text(int seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

std::string stage_label(int step) {
    const stage_chk::Pos p = stage_chk::convert(step);
    return std::to_string(p.stage) + "-" + std::to_string(p.substage);
}

// ---- ModeTimer ----

void ModeTimer::start(engine::RoutineOwner& owner, std::string name, int seconds, std::function<void(int)> tick,
                      std::function<void()> done) {
    stop();
    owner_ = &owner;
    // Set before the routine starts, because its first step already reads and lowers it.
    left_ = seconds;
    // The first step may already end it (no seconds given); the id is then 0.
    const engine::RoutineId id = owner.start_routine(std::move(name), run(std::move(tick), std::move(done)));
    if (left_ > 0 || id != 0) id_ = id;
}

// Clearing the id makes a second stop harmless; left_ keeps its last value.
void ModeTimer::stop() {
    if (owner_ && id_) owner_->stop_routine(id_);
    id_ = 0;
}

bool ModeTimer::running() const { return owner_ && id_ && owner_->is_running(id_); }

engine::Routine ModeTimer::run(std::function<void(int)> tick, std::function<void()> done) {
    for (;;) {
        if (left_ <= 0) {
            // Ended before done runs: done may start this timer anew, or stop the others.
            id_ = 0;
            if (done) done();
            co_return;
        }
        // Lowered before tick, so 3 seconds tick 2, 1, 0 at 0, 1 and 2 s and done follows at 3 s;
        // a start with 0 calls done without a tick.
        --left_;
        if (tick) tick(left_);
        co_await engine::wait(1.0);
    }
}

// ---- the fade and the stage panels ----

engine::Routine fade_through_black(engine::ObjectHandle overlay, std::function<void()> dark,
                                   std::function<void()> done) {
    auto& tw = engine::app().tweens;
    if (engine::GameObject* o = overlay.get()) {
        ui::show(o, true);
        ui::set_image_color(o, kClear);
        tw.to(*o, engine::TweenProp::ImageColor, kBlack, 2.5);
    }
    co_await engine::wait(2.0);
    // Not tied to the overlay: the swap happens even when there is nothing to darken.
    if (dark) dark();
    if (engine::GameObject* o = overlay.get()) tw.to(*o, engine::TweenProp::ImageColor, kClear, 2.0);
    co_await engine::wait(1.0);
    if (engine::GameObject* o = overlay.get()) {
        // The lightening takes 2 s but the overlay is hidden after 1, so the tween is still
        // running here and would go on changing the colour, even into a following fade.
        tw.kill_all(*o);
        ui::show(o, false);
    }
    if (done) done();
}

void hide_stage_panels() {
    auto* d = Game_dungeon::Instance();
    if (!d) return;
    for (const engine::ObjectHandle* h :
         {&d->win_txt_title1, &d->win_txt_title2, &d->win_txt_title3, &d->win_stage, &d->win_boss, &d->win_boss_avoid})
        ui::show(*h, false);
}

// Not the mirror of hide_stage_panels: the third title is kept hidden and win_boss_avoid is left
// as it is.
void show_stage_panels() {
    auto* d = Game_dungeon::Instance();
    if (!d) return;
    ui::show(d->win_txt_title1, true);
    ui::show(d->win_txt_title2, true);
    ui::show(d->win_txt_title3, false);
    ui::show(d->win_stage, true);
    ui::show(d->win_boss, true);
}

// ---- ModeRun ----

std::string ModeRun::timer_text(int seconds) const {
    return looks_.timer_prefix + countdown_text(seconds) + looks_.timer_suffix;
}

std::string ModeRun::next_label_full() const {
    return looks_.next_label + "(" + std::to_string(looks_.restart_seconds) + ")";
}

// A mode without a stored key counts as auto off, and so does any stored value but 1.
bool ModeRun::auto_on() const { return looks_.auto_key && store::get(*looks_.auto_key) == 1; }

void ModeRun::stopGame() {
    if (auto* mm = MonsterManager::Instance()) {
        mm->stopDelay();
        mm->isalive = false;
        ui::show(mm->obj_monster_grp, false);
    }
    if (auto* sc = game_scene1::Instance()) sc->isGameover = true;
}

// entered runs only when the fade has ended, 3 s after this call, so the fade takes nothing off
// the run time.
void ModeRun::start_move_scene() {
    owner_.start_routine(looks_.move_scene, fade_through_black(
                                                scene_move_eft,
                                                [this] {
                                                    set_backdrop();
                                                    take_screen();
                                                    enter_swap();
                                                },
                                                [this] { entered(); }));
}

void ModeRun::start_move_stg_scene() {
    owner_.start_routine(looks_.move_stg_scene, fade_through_black(
                                                    scene_move_eft, [this] { give_screen_back(); },
                                                    [] {
                                                        if (auto* c = cooltime::Instance()) c->useSkill_();
                                                        if (auto* sc = game_scene1::Instance()) sc->playStart();
                                                    }));
}

void ModeRun::entered() {
    if (auto* sc = game_scene1::Instance()) sc->playStart();
    start_run_timer();
}

void ModeRun::take_screen() {
    hide_stage_panels();
    if (auto* m = mode_check::Instance()) m->actfalse();
    if (auto* c = cooltime::Instance()) {
        ui::set_bar(c->skillFilter, 0);
        c->canUseSkill = true;
    }
    if (auto* u = ui_controler::Instance()) u->hien_slider();
}

void ModeRun::give_screen_back() {
    show_stage_panels();
    // The stage backdrop comes back only while a mode flag is set.
    if (auto* s = stage_chk::Instance()) s->setRecentStage();
    auto* sc = game_scene1::Instance();
    // Must come after setRecentStage, which needs the flag, and precedes setTitle, which therefore
    // runs with it cleared. A mode may have no flag at all.
    if (sc && looks_.flag) sc->*looks_.flag = false;
    if (sc) sc->setTitle();
    leave_swap();
    if (auto* m = mode_check::Instance()) m->acttrue();
    if (auto* u = ui_controler::Instance()) u->open_slider();
}

// dun_max_time has to be set before the enter fade ends, as it is read here. The first tick comes
// at once: a run of 10 s shows 00:09 first, and a length of 0 goes straight to time_out.
void ModeRun::start_run_timer() {
    dun_now_time = dun_max_time;
    run_timer.start(
        owner_, looks_.run_timer, dun_max_time,
        [this](int left) {
            dun_now_time = left;
            ui::set_text(txt_time, timer_text(left));
        },
        [this] { time_out(); });
}

void ModeRun::time_out() {
    stopGame();
    hide_target();
    // Does nothing when the timer's own end led here, since its id is already 0.
    run_timer.stop();
    open_win_dun_rst(false);
}

void ModeRun::start_exit_timer() {
    exit_timer.start(
        owner_, "dungeon_exit_timer", kExitSeconds,
        [this](int left) { ui::set_text(txt_auto_timer, "나가기 (" + countdown_text(left) + ")"); },
        [this] { exit_timer_done(); });
}

void ModeRun::exit_timer_done() {
    ui::show(win_dungeon_rst, false);
    stopGame();
    hide_target();
    start_move_stg_scene();
}

void ModeRun::start_restart_timer() {
    // Without this check a length of 0 would end the timer at once and start the next attempt
    // immediately.
    if (looks_.restart_seconds <= 0) return;
    restart_timer.start(
        owner_, "dungeon_restart_timer", looks_.restart_seconds,
        [this](int left) { ui::set_text(txt_auto_start, looks_.next_label + " (" + countdown_text(left) + ")"); },
        [this] { restart_timer_done(); });
}

void ModeRun::set_auto_look(bool on) {
    ui::set_image_color(bt_auto_start, on ? kAutoOn : kAutoOff);
    ui::set_text(txt_auto_timer, on ? "나가기" : "나가기(" + std::to_string(kExitSeconds) + ")");
    ui::set_text(txt_auto_start, on ? next_label_full() : looks_.next_label);
}

// The look is set before the timer starts, because the first tick comes inside start and replaces
// the plain label: with the exit timer, "나가기(60)" turns into "나가기 (00:59)" right away.
void ModeRun::arm_result_countdown() {
    if (auto_on()) {
        set_auto_look(true);
        start_restart_timer();
    } else {
        set_auto_look(false);
        start_exit_timer();
    }
}

void ModeRun::toggle_auto() {
    if (!looks_.auto_key) return;
    const bool on = !auto_on();
    // The countdown of the old state is stopped first, so the exit and the next attempt can't both
    // come due.
    if (on) exit_timer.stop();
    else restart_timer.stop();
    store::set(*looks_.auto_key, on ? 1 : 0);
    store::save();
    set_auto_look(on);
    if (on) start_restart_timer();
    else start_exit_timer();
}

void ModeRun::leave() {
    stopGame();
    hide_target();
    // All three are stopped before the fade, or one could end during it: an exit timer running out
    // would start a second leave fade, a restart timer a new attempt.
    run_timer.stop();
    exit_timer.stop();
    restart_timer.stop();
    ui::show(win_dungeon_rst, false);
    start_move_stg_scene();
}

}  // namespace game
