#pragma once
// The headless runner: advances the scene clock by game time, as fast as the machine allows or at
// the pace of real time.
#include <functional>
#include <limits>

#include "engine/engine.hpp"

namespace engine {

struct HeadlessRun {
    // Game time to run; infinity runs until `should_stop` says so (or quit is asked for).
    double game_seconds = 0;
    // Keep pace with the wall clock (an idle game left running) instead of racing ahead.
    bool real_time = false;
    // Called about every `report_every` game seconds with the game time reached.
    double report_every = 1.0;
    std::function<void(double)> on_progress;
    // Polled between steps (a signal that asks the run to end, say).
    std::function<bool()> should_stop;
    // Whether the frames are looked at meanwhile (a screenshot at the end, say). Unseen, the run
    // skips the work that only draws (Engine::drawing), which is most of a battle's frames.
    bool drawn = false;
};

inline constexpr double kRunForever = std::numeric_limits<double>::infinity();

// Returns the game seconds actually run (less when stopped or quit was asked for).
double run_headless(Engine& eng, const HeadlessRun& run);

// Steps frame by frame until `done` holds, calling `after_frame` after each frame. While a request
// is on the wire the game clock waits for it in real time instead of racing ahead. False when
// `real_seconds` of real time pass first.
bool run_frames_until(Engine& eng, const std::function<bool()>& done, double real_seconds,
                      const std::function<void()>& after_frame = {});

}  // namespace engine
