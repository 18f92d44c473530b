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

}  // namespace engine
