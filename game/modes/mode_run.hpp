#pragma once
// What every timed side mode (dungeon, tower, weekday dungeon, world boss, duel) does with the
// battle screen, written once. A mode component derives from ModeRun beside Component and gives
// its values and its own steps:
//
//   class Game_top : public engine::Component, public engine::Single<Game_top>, public ModeRun {
//       Game_top() : ModeRun(*this, {.flag = &game_scene1::isTop, .run_timer = "top_timer", ...}) {}
//       void set_backdrop() override { background::Instance()->setTopBg(); }
//       void hide_target() override { ... }
//       void open_win_dun_rst(bool rst) override { ... arm_result_countdown(); ... }
//       void startDungeon() override { ... }
//   };
//
// The run: once the server accepts the entry, stopGame, start_move_scene and the flag; the black
// fade swaps the backdrop and the screen (take_screen plus the mode's enter_swap) and ends with
// playStart and the run timer. A clear or the time-out opens the result window, from which the
// restart timer (auto on) or the exit timer (auto off) goes on by itself. Leaving (leave, or the
// exit timer) fades again and gives the screen back (give_screen_back) with the flag cleared.
//
// Each of the three timers is held in its ModeTimer and stopped through it before it is started
// again, so a mode never has two of one kind running.
#include <functional>
#include <string>

#include "common/keys/key.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/task.hpp"

namespace game {

class game_scene1;

// The seconds left as "MM:SS", each part with at least two digits.
std::string countdown_text(int seconds);
// A step index as its stage and sub-stage: 100 reads "2-50", 101 "3-1".
std::string stage_label(int step);

// One countdown of a mode, counted on its owner's clock. Started, it runs its first step at once:
// while seconds are left it takes one off, calls tick with what is left and waits 1 s; the first
// step that finds none left ends the timer and then calls done. So a timer of n seconds ticks n - 1
// at once and calls done n seconds after its start.
class ModeTimer {
public:
    // Stops a running one first.
    void start(engine::RoutineOwner& owner, std::string name, int seconds, std::function<void(int)> tick,
               std::function<void()> done);
    void stop();
    bool running() const;
    int left() const { return left_; }

private:
    engine::Routine run(std::function<void(int)> tick, std::function<void()> done);

    engine::RoutineOwner* owner_ = nullptr;
    engine::RoutineId id_ = 0;
    int left_ = 0;
};

// The black fade of a screen change on `overlay`: shown transparent and darkened to opaque over
// 2.5 s; 2 s in `dark` runs (the swap behind it) and it lightens over 2 s; 1 s later it is hidden
// and `done` runs. A missing overlay only keeps the times.
engine::Routine fade_through_black(engine::ObjectHandle overlay, std::function<void()> dark,
                                   std::function<void()> done);

// The stage screen's panels that every mode hides on entering and gives back on leaving, held by
// Game_dungeon.
void hide_stage_panels();
void show_stage_panels();

class ModeRun {
public:
    // The auto toggle's colours: on, and off.
    static constexpr engine::Color kAutoOn{1, 1, 1, 1};
    static constexpr engine::Color kAutoOff{87.0f / 255.0f, 81.0f / 255.0f, 81.0f / 255.0f, 1};
    static constexpr int kExitSeconds = 60;

    // A mode's values.
    struct Looks {
        bool game_scene1::*flag = nullptr;  // the mode's flag on game_scene1
        // Routine names: the run timer and the enter and leave fades.
        std::string run_timer = "dungeon_timer";
        std::string move_scene = "move_scene";
        std::string move_stg_scene = "move_stg_scene";
        // Run-timer text: prefix + MM:SS + suffix, in txt_time.
        std::string timer_prefix;
        std::string timer_suffix;
        // Restart timer: its length (0: none) and the next-attempt label ("재도전", "다음층").
        int restart_seconds = 0;
        std::string next_label;
        const keys::Key<std::int32_t>* auto_key = nullptr;  // the stored auto flag, if any
    };

    // Fields of the pattern (the names of the model mode).
    int dun_max_time = 5;  // run length, written at each entry
    int dun_now_time = 0;  // seconds left in the running run
    engine::GameObject* scene_move_eft = nullptr;  // the fade overlay
    engine::GameObject* txt_time = nullptr;        // run-timer text
    engine::GameObject* win_dungeon_rst = nullptr;  // result window
    engine::GameObject* bt_auto_start = nullptr;    // auto toggle (its image colour shows the state)
    engine::GameObject* bt_next = nullptr;          // next attempt at once
    engine::GameObject* txt_auto_timer = nullptr;   // exit control's label
    engine::GameObject* txt_auto_start = nullptr;   // next-attempt control's label
    ModeTimer run_timer, exit_timer, restart_timer;

    const Looks& looks() const { return looks_; }

    // The run timer's text of `seconds` left.
    std::string timer_text(int seconds) const;
    // "재도전(3)": the next-attempt label with the full restart length.
    std::string next_label_full() const;

    // Starts a run, and again the next attempt.
    virtual void startDungeon() = 0;
    // The result window after a clear (true) or the time-out (false).
    virtual void open_win_dun_rst(bool rst) = 0;

protected:
    ModeRun(engine::RoutineOwner& owner, Looks looks) : owner_(owner), looks_(std::move(looks)) {}
    virtual ~ModeRun() = default;
    ModeRun(const ModeRun&) = delete;
    ModeRun& operator=(const ModeRun&) = delete;

    // ---- what each mode gives ----
    // The mode's backdrop (background's setter).
    virtual void set_backdrop() = 0;
    // Hides the mode's target group and its bar.
    virtual void hide_target() = 0;
    // The mode's part of the entry swap, after take_screen.
    virtual void enter_swap() {}
    // The mode's part of the leave swap, after setTitle and before acttrue.
    virtual void leave_swap() {}
    // The end of the enter fade: playStart and the run timer.
    virtual void entered();
    // The run timer's end: stopGame, the target hidden, the run timer stopped, the result window.
    virtual void time_out();
    // The exit timer's end: the result window hidden, stopGame, the target hidden, the leave fade.
    virtual void exit_timer_done();
    // The restart timer's end: the next attempt.
    virtual void restart_timer_done() { startDungeon(); }

    // ---- the steps ----
    // Stops the battle: the pending respawn cancelled, isGameover, the target dead, the stage
    // target hidden.
    static void stopGame();
    // The enter fade; at its dark point the backdrop and the entry swap.
    void start_move_scene();
    // The leave fade; at its dark point the leave swap; at its end the boss button's cool-down
    // and the ordinary battle.
    void start_move_stg_scene();
    // The common entry swap: the stage panels hidden, the player info hidden, the boss button
    // ready, the side groups folded.
    void take_screen();
    // The leave swap: the stage panels back, the stage backdrop (while the flag is still set),
    // the flag cleared, the stage title, the mode's own part, the player info, the side groups.
    void give_screen_back();
    void start_run_timer();
    void start_exit_timer();
    void start_restart_timer();
    // The result window's countdown by the auto flag: on, the white toggle, "나가기" and the
    // restart timer; off, the grey toggle, "나가기(60)", the next-attempt label and the exit timer.
    void arm_result_countdown();
    // The auto toggle: switches the stored flag and restarts the other countdown from its full
    // length.
    void toggle_auto();
    // The player leaves: stopGame, the target hidden, every timer stopped, the result window
    // hidden, the leave fade.
    void leave();
    bool auto_on() const;

private:
    void set_auto_look(bool on);

    engine::RoutineOwner& owner_;
    Looks looks_;
};

}  // namespace game
