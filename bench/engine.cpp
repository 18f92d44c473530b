// The scene clock's throughput and the cost of an idle frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.hpp"

using namespace engine;

namespace {

struct Ticker : Component {
    long resumed = 0;
    Routine tick(double s) {
        for (;;) {
            ++resumed;
            co_await wait(s);
        }
    }
};

// Events scheduled and resumed per second: 1,000 routines each waiting 0.01 s.
void BM_RoutineWaits(benchmark::State& state) {
    Engine eng;
    auto& o = eng.scenes.root().add_child("o");
    auto& t = o.add_component<Ticker>();
    t.set_enabled(false);  // no per-frame work: the clock jumps from event to event
    for (int i = 0; i < 1000; ++i) t.start_routine(t.tick(0.01 + i * 1e-6));
    long before = t.resumed;
    for (auto _ : state) eng.advance(0.01);
    state.counters["resumes/s"] = benchmark::Counter(static_cast<double>(t.resumed - before), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoutineWaits);

void BM_DelayedCalls(benchmark::State& state) {
    Engine eng;
    long n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) eng.scheduler.schedule_after(0.001 * (i % 7), [&n] { ++n; });
        eng.advance(0.01);
    }
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DelayedCalls);

// The battle's shape of queue: about a hundred events pending at scattered times, each one that
// runs scheduling the next at a delay of its own, some of them cancelled before they come up.
struct Churn {
    Engine eng;
    Random rnd{7};
    long n = 0;
    std::vector<EventId> spare;
    void fire() {
        ++n;
        eng.scheduler.schedule_after(rnd.range_float(0.0f, 1.5f), [this] { fire(); });
        if (n % 4 == 0) spare.push_back(eng.scheduler.schedule_after(rnd.range_float(0.0f, 1.0f), [] {}));
        if (spare.size() > 8) {
            eng.scheduler.cancel(spare.front());
            spare.erase(spare.begin());
        }
    }
};

void BM_EventChurn(benchmark::State& state) {
    Churn c;
    for (int i = 0; i < 100; ++i) c.eng.scheduler.schedule_after(c.rnd.range_float(0.0f, 1.5f), [&c] { c.fire(); });
    for (auto _ : state) c.eng.advance(0.1);
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(c.n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EventChurn);

struct Idle : Component {
    void update() override {}
};

// One frame of a tree of 2,000 objects, each fifth with an updating component.
void BM_IdleFrame2000(benchmark::State& state) {
    Engine eng;
    auto& root = eng.scenes.root();
    for (int i = 0; i < 200; ++i) {
        auto& win = root.add_child("win" + std::to_string(i));
        for (int j = 0; j < 9; ++j) {
            auto& c = win.add_child("c" + std::to_string(j));
            c.add_text("text");
            if (j % 2 == 0) c.add_component<Idle>();
        }
    }
    eng.advance(0.0);
    for (auto _ : state) eng.step_frame();
}
BENCHMARK(BM_IdleFrame2000);

}  // namespace
