#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"

using namespace engine;

namespace {

struct Probe : Component {
    std::vector<double> marks;
    Routine every(double s, int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back(app().now());
            co_await wait(s);
        }
        marks.push_back(app().now());
    }
};

struct Fixture : ::testing::Test {
    Engine eng;
    GameObject& obj = eng.scenes.root().add_child("probe");
};

}  // namespace

TEST_F(Fixture, RoutineFirstPassRunsAtOnce) {
    auto& p = obj.add_component<Probe>();
    p.start_routine("every", p.every(1.0, 3));
    ASSERT_EQ(p.marks.size(), 1u);
    EXPECT_EQ(p.marks[0], 0.0);
}

TEST_F(Fixture, WaitsResumeAtExactTimesNotFrames) {
    auto& p = obj.add_component<Probe>();
    p.start_routine("every", p.every(0.119, 100));
    eng.advance(20.0);
    ASSERT_EQ(p.marks.size(), 101u);
    EXPECT_NEAR(p.marks.back(), 11.9, 1e-9);
    EXPECT_NEAR(p.marks[1], 0.119, 1e-12);
}

TEST_F(Fixture, SameTimeEventsRunInSchedulingOrder) {
    std::string order;
    eng.scheduler.schedule_after(0.5, [&] { order += "a"; });
    eng.scheduler.schedule_after(0.5, [&] { order += "b"; });
    eng.scheduler.schedule_after(0.25, [&] {
        order += "c";
        eng.scheduler.schedule_after(0.25, [&] { order += "d"; });
    });
    eng.advance(1.0);
    EXPECT_EQ(order, "cabd");
}

TEST_F(Fixture, StoppingByNameCancelsTheWait) {
    auto& p = obj.add_component<Probe>();
    p.start_routine("every", p.every(1.0, 5));
    eng.advance(1.5);
    p.stop_routine("every");
    EXPECT_FALSE(p.is_running("every"));
    eng.advance(10.0);
    EXPECT_EQ(p.marks.size(), 2u);
    EXPECT_EQ(eng.scheduler.size(), 0u);
}

TEST_F(Fixture, DestroyedComponentsRoutinesNeverResume) {
    auto& p = obj.add_component<Probe>();
    p.start_routine("every", p.every(1.0, 5));
    bool invoked = false;
    p.invoke("later", 2.0, [&] { invoked = true; });
    eng.advance(0.5);
    obj.destroy();
    eng.advance(10.0);
    EXPECT_FALSE(invoked);
    EXPECT_EQ(eng.scheduler.size(), 0u);
    EXPECT_EQ(eng.scenes.root().child_count(), 0u);
}

TEST_F(Fixture, DelayedCallsByName) {
    auto& p = obj.add_component<Probe>();
    int calls = 0;
    p.invoke("delay2", 0.5, [&] { ++calls; });
    EXPECT_TRUE(p.is_invoking("delay2"));
    eng.advance(0.25);
    p.cancel_invoke("delay2");
    p.invoke("delay2", 0.5, [&] { ++calls; });
    eng.advance(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(p.is_invoking("delay2"));
}

namespace {
struct Nested : Component {
    std::vector<std::string> log;
    Routine child() {
        log.push_back("child");
        co_await wait(1.0);
        log.push_back("child done");
    }
    Routine parent() {
        co_await child();
        log.push_back("parent done");
    }
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) co_await next_frame();
        log.push_back("frames " + std::to_string(app().frame_count()));
    }
};
}  // namespace

TEST_F(Fixture, NestedRoutinesAndFrames) {
    auto& n = obj.add_component<Nested>();
    n.start_routine(n.parent());
    n.start_routine(n.frames(3));
    eng.advance(2.0);
    EXPECT_EQ(n.log, (std::vector<std::string>{"child", "frames 3", "child done", "parent done"}));
}

TEST_F(Fixture, FutureResumesThroughTheClock) {
    struct Waiter : Component {
        std::string got;
        double at = -1;
        Routine run(Future<std::string> f) {
            got = co_await f;
            at = app().now();
        }
    };
    auto& w = obj.add_component<Waiter>();
    Promise<std::string> p;
    w.start_routine(w.run(p.get_future()));
    eng.advance(0.3);
    p.set_value("ok");
    EXPECT_EQ(w.got, "");  // never re-entrant
    eng.advance(0.0);
    EXPECT_EQ(w.got, "ok");
    EXPECT_NEAR(w.at, 0.3, 1e-12);

    // A routine stopped while it waits is not resumed by a later value.
    Promise<std::string> q;
    w.got.clear();
    auto id = w.start_routine(w.run(q.get_future()));
    w.stop_routine(id);
    q.set_value("late");
    eng.advance(1.0);
    EXPECT_EQ(w.got, "");
}

TEST_F(Fixture, FrameUpdatesAtTheFixedStepAndJumpsWhenIdle) {
    struct Counter : Component {
        int updates = 0;
        void update() override { ++updates; }
    };
    auto& c = obj.add_component<Counter>();
    eng.advance(1.0);
    EXPECT_EQ(c.updates, 60);
    c.set_enabled(false);
    eng.advance(1000.0);  // nothing per frame: jumps
    EXPECT_EQ(c.updates, 60);
    EXPECT_NEAR(eng.now(), 1001.0, 1e-9);
}
