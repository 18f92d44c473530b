/*
 * Plays and logs a battle that runs without a player. Each on_progress call closes the offline
 * reward window, tries the boss button, prints the steps cleared since the last call and then the
 * status. The window goes first because a covered button refuses the press. print_clears and
 * summary share line_open_ with on_progress, so that a full line never lands on top of an
 * unfinished status line.
 */
#include "game/battle/battle_report.hpp"

#include "engine/engine.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/cooltime.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/stage_chk.hpp"
#include "game/core/store.hpp"

namespace game {

namespace {

engine::BigInt stored_gold() { return store::get(keys::gold); }

// A counter never written has empty text and is printed as 0.
std::string counter(const keys::Key<engine::BigInt>& key) {
    std::string t = store::text(key);
    return t.empty() ? "0" : t;
}

}  // namespace

// Step and gold are read here as the baselines, so the report has to be built before the run
// starts: steps cleared earlier are not listed, and the gold earned counts from this moment.
battle_report::battle_report(std::FILE* out, bool terminal)
    : out_(out), terminal_(terminal), last_step_(store::get(keys::step)), gold_at_start_(stored_gold()) {}

bool battle_report::press_boss_when_ready() {
    auto* sc = game_scene1::Instance();
    auto* mm = MonsterManager::Instance();
    auto* cool = cooltime::Instance();
    if (!sc || !mm || !mm->bt_boss) return false;
    // A scene without a cooltime component counts as ready.
    if (sc->isBosstime || sc->boss_coolTime > 0 || (cool && !cool->canUseSkill)) return false;
    if (sc->side_mode()) return false;
    // A press as a player makes it: refused when the button is hidden or covered by a window.
    return engine::app().input.click(*mm->bt_boss);
}

std::string battle_report::status() {
    return "STAGE " + std::to_string(store::get(keys::stage)) + "-" +
           std::to_string(store::get(keys::substage)) + " | step " + std::to_string(store::get(keys::step)) +
           " | gold " + stored_gold().str() + " | kills " + counter(keys::total_kills) + " | boss kills " +
           counter(keys::total_boss_kills);
}

void battle_report::print_clears() {
    int step = store::get(keys::step);
    // last_step_ keeps the highest step seen, so a step that falls back prints nothing and is not
    // reported twice.
    if (step <= last_step_) return;
    if (line_open_) std::fputc('\n', out_);
    line_open_ = false;
    // Several steps may pass between two calls. Going from 10 to 12 prints steps 10 and 11, the
    // ones left behind, and not 12, which is still being fought.
    for (int s = last_step_; s < step; ++s) {
        auto p = stage_chk::convert(s);
        std::fprintf(out_, "idlefire: %.1f s: cleared STAGE %d-%d\n", engine::app().now(), p.stage,
                     p.substage);
    }
    last_step_ = step;
}

void battle_report::on_progress(double game_seconds) {
    if (!game_scene1::Instance()) return;  // not in the battle
    if (autoplay) {
        // The offline reward's window, opened at the scene start, is closed as a player closes it.
        if (auto* ok = engine::app().scenes.find("Canvas/off_line_rwd/win_obj/panel/bt_ok"); ok && ok->visible())
            engine::app().input.click(*ok);
        press_boss_when_ready();
    }
    print_clears();
    if (terminal_) {
        // The carriage return goes back to the line's start and the escape sequence erases what a
        // longer earlier status left behind.
        std::fprintf(out_, "\ridlefire: %.0f s | %s\033[K", game_seconds, status().c_str());
        line_open_ = true;
    } else if (game_seconds >= next_print_) {
        std::fprintf(out_, "idlefire: %.0f s | %s\n", game_seconds, status().c_str());
        // Counted from this call, not from the time that was due: a line printed at 130 s puts the
        // next at 190 s. The first call prints at once, as next_print_ starts at 0.
        next_print_ = game_seconds + print_every;
    }
    std::fflush(out_);
}

void battle_report::summary(double game_seconds, double wall_seconds) {
    print_clears();
    if (line_open_) std::fputc('\n', out_);
    line_open_ = false;
    // A run too short to measure reports speed 0 instead of dividing by zero.
    double speed = wall_seconds > 0 ? game_seconds / wall_seconds : 0;
    std::fprintf(out_, "idlefire: played %.1f s of game time in %.2f s (%.0f game s a second)\n",
                 game_seconds, wall_seconds, speed);
    // This is the net change since construction, so gold spent during the run lowers it.
    std::fprintf(out_, "idlefire: %s | gold earned %s\n", status().c_str(),
                 (stored_gold() - gold_at_start_).str().c_str());
    std::fflush(out_);
}

}  // namespace game
