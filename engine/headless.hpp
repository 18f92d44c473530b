#pragma once
// The headless runner: advances the scene clock by game time as fast as the machine allows.
#include <functional>

#include "engine/engine.hpp"

namespace engine {

struct HeadlessRun {
    double game_seconds = 0;
    // Called about every `report_every` game seconds with the game time reached.
    double report_every = 1.0;
    std::function<void(double)> on_progress;
};

// Returns the game seconds actually run (less when quit was asked for).
double run_headless(Engine& eng, const HeadlessRun& run);

// Steps frame by frame until `done` holds, calling `after_frame` after each frame. While a request
// is on the wire the game clock waits for it in real time instead of racing ahead. False when
// `real_seconds` of real time pass first.
bool run_frames_until(Engine& eng, const std::function<bool()>& done, double real_seconds,
                      const std::function<void()>& after_frame = {});

}  // namespace engine
