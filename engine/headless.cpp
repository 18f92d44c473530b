/*
 * Drives an engine's clock without a window, for a span of game time or until a condition holds.
 * The timed run either races ahead in chunks or sleeps to match the wall clock, and puts the
 * engine's switches back before returning. The conditional run steps whole frames against a
 * real-time deadline.
 */
#include "engine/headless.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/http.hpp"

namespace engine {

double run_headless(Engine& eng, const HeadlessRun& run) {
    using clock = std::chrono::steady_clock;
    const double start = eng.now();
    const double end = start + std::max(0.0, run.game_seconds);
    // A racing run also advances by this much at once, so a stop is noticed only between chunks:
    // with 5, up to 5 game seconds late.
    const double chunk = run.report_every > 0 ? run.report_every : 1.0;
    const auto wall_start = clock::now();
    double next_report = start + chunk;
    auto stopped = [&] { return eng.quit_requested || (run.should_stop && run.should_stop()); };
    const bool was_drawing = eng.drawing;
    const bool was_holding = eng.hold_clock_for_requests;
    eng.drawing = run.drawn;
    eng.hold_clock_for_requests = !run.real_time;
    while (eng.now() < end && !stopped()) {
        if (!run.real_time) {
            eng.advance_to(std::min(end, eng.now() + chunk));
            if (run.on_progress) run.on_progress(eng.now() - start);
            continue;
        }
        // One frame step at a time, each when its real time has come.
        double due = std::min(end, eng.now() + eng.frame_time());
        // Measured from the run's start, not the last frame, so late frames catch up without
        // sleeping and delays do not add up.
        auto wake = wall_start + std::chrono::duration_cast<clock::duration>(
                                     std::chrono::duration<double>(due - start));
        std::this_thread::sleep_until(wake);
        eng.advance_to(due);
        // Summed frame steps can land a hair short of the mark, hence the tolerance.
        if (eng.now() + 1e-9 >= next_report || eng.now() >= end) {
            if (run.on_progress) run.on_progress(eng.now() - start);
            next_report += chunk;
        }
    }
    eng.drawing = was_drawing;
    eng.hold_clock_for_requests = was_holding;
    return eng.now() - start;
}

bool run_frames_until(Engine& eng, const std::function<bool()>& done, double real_seconds,
                      const std::function<void()>& after_frame) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(real_seconds));
    while (!done()) {
        eng.step_frame();
        if (after_frame) after_frame();
        if (eng.http().pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Tested after a frame, so a condition met by the last one still counts.
        if (std::chrono::steady_clock::now() > deadline) return done();
    }
    return true;
}

}  // namespace engine
