#pragma once
// The headless battle as an operator follows it. Once a period of game time the run calls
// on_progress: it plays the one part of the battle that is the player's (a press on the boss
// button whenever a boss may be started; everything else the soldier does on his own), prints a
// line for every step cleared, and keeps a status line of stage, step, gold and kills (rewritten
// in place on a terminal, printed every `print_every` game seconds otherwise). summary prints
// the end of the run.
//
//   game::battle_report report(stdout, isatty(fileno(stdout)));
//   run.on_progress = [&report](double t) { report.on_progress(t); };
//   engine::run_headless(eng, run);
//   report.summary(game_seconds, wall_seconds);
#include <cstdio>
#include <string>

#include "engine/base/bigint.hpp"

namespace game {

class battle_report {
public:
    battle_report(std::FILE* out, bool terminal);

    bool autoplay = true;
    double print_every = 60;  // game seconds between status lines off a terminal

    void on_progress(double game_seconds);
    void summary(double game_seconds, double wall_seconds);

    // Presses the boss button when a boss may be started; true when it did.
    static bool press_boss_when_ready();
    // "STAGE 3-12 | step 112 | gold 12345 | kills 345 | boss kills 12".
    static std::string status();

private:
    void print_clears();

    std::FILE* out_;
    bool terminal_;
    bool line_open_ = false;  // a status line waits on the terminal without its line break
    double next_print_ = 0;
    int last_step_ = 0;
    engine::BigInt gold_at_start_;
};

}  // namespace game
