#include "engine/headless.hpp"

#include <algorithm>

namespace engine {

double run_headless(Engine& eng, const HeadlessRun& run) {
    const double start = eng.now();
    const double end = start + std::max(0.0, run.game_seconds);
    const double chunk = run.report_every > 0 ? run.report_every : 1.0;
    while (eng.now() < end && !eng.quit_requested) {
        eng.advance_to(std::min(end, eng.now() + chunk));
        if (run.on_progress) run.on_progress(eng.now() - start);
    }
    return eng.now() - start;
}

}  // namespace engine
