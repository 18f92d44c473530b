/*
 * Runs routines, scheduled callbacks, frames and tweens on an engine whose time the tests move
 * with advance(), so long waits cost no real time and end at known moments. The fixture gives each
 * test a fresh engine and one object to carry components. A component's routines and named calls
 * wait as events in the engine's scheduler, so its size shows whether stopping or destroying left
 * something behind.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.hpp"

using namespace engine;

namespace {

struct Probe : Component {
    std::vector<double> marks;
    // Marks the time before each of the n waits and once after the last, so a full run leaves n +
    // 1 marks: every(1.0, 3) gives 0, 1, 2 and 3. A routine stopped early leaves fewer.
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
    // Bound through eng, so eng must stay declared above it: members are initialized in the order
    // of their declaration.
    GameObject& obj = eng.scenes.root().add_child("probe");
};

}  // namespace

TEST_F(Fixture, RoutineFirstPassRunsAtOnce) {
    auto& p = obj.add_component<Probe>();
    p.start_routine("every", p.every(1.0, 3));
    // No advance() came before this: start_routine itself runs the body up to its first wait.
    ASSERT_EQ(p.marks.size(), 1u);
    EXPECT_EQ(p.marks[0], 0.0);
}

TEST_F(Fixture, WaitsResumeAtExactTimesNotFrames) {
    auto& p = obj.add_component<Probe>();
    p.start_routine("every", p.every(0.119, 100));
    eng.advance(20.0);
    // 100 waits of 0.119 s end at 11.9 s, well inside the 20. If each wait were rounded up to
    // whole frames of 1/60 s it would take 8 frames, and the last mark would fall near 13.3 s.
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
        // Scheduled at 0.25 for 0.25 later, d is due at 0.5 like a and b, yet comes after them
        // because it was scheduled last. These times are exact in binary, so the tie is a real
        // one.
        eng.scheduler.schedule_after(0.25, [&] { order += "d"; });
    });
    eng.advance(1.0);
    EXPECT_EQ(order, "cabd");
}

TEST_F(Fixture, AnIdThatRanOrWasCancelledNeverReachesALaterEvent) {
    auto& s = eng.scheduler;
    std::string ran;
    EventId a = s.schedule_after(1.0, [&] { ran += "a"; });
    s.cancel(a);
    EventId b = s.schedule_after(1.0, [&] { ran += "b"; });  // takes the place a left
    EXPECT_NE(a, b);
    EXPECT_FALSE(s.pending(a));
    // A second cancel with the old id must do nothing; if ids were reused along with the place, it
    // would take b out.
    s.cancel(a);
    EXPECT_TRUE(s.pending(b));
    eng.advance(1.0);
    EventId c = s.schedule_after(1.0, [&] { ran += "c"; });
    s.cancel(b);  // already ran
    EXPECT_TRUE(s.pending(c));
    EXPECT_EQ(s.size(), 1u);
    eng.advance(1.0);
    EXPECT_EQ(ran, "bc");
    EXPECT_FALSE(s.pending(0));
}

TEST_F(Fixture, ManyCancelsKeepTheOrderOfTheRest) {
    auto& s = eng.scheduler;
    std::vector<int> ran;
    std::vector<EventId> ids;
    // Three events at each due time; the first two of every three are cancelled, enough for the
    // queue to drop the cancelled ones together.
    for (int i = 0; i < 300; ++i)
        ids.push_back(s.schedule_after(1.0 + (299 - i) / 3 * 0.01, [&ran, i] { ran.push_back(i); }));
    // The division above is a whole-number one, so i = 0, 1 and 2 share the latest time, 1.99, and
    // 297 to 299 the earliest, 1.0. What survives is 2, 5, 8 and so on up to 299.
    for (int i = 0; i < 300; ++i)
        if (i % 3 != 2) s.cancel(ids[i]);
    EXPECT_EQ(s.size(), 100u);
    // These fall due from 1.99 down to 1.50, each at the time of one survivor. Both formulas
    // multiply a whole number by 0.01, so the shared times are equal to the last bit.
    for (int i = 0; i < 50; ++i) s.schedule_after(1.0 + (99 - i) * 0.01, [&ran, i] { ran.push_back(1000 + i); });
    eng.advance(3.0);
    ASSERT_EQ(ran.size(), 150u);
    // By due time; at a shared one, the first scheduled first.
    std::vector<int> want;
    // g counts the due times from the earliest. At g = 0 only 299 runs; at g = 50 it is 149 and
    // then 1049, the survivor first because it was scheduled before the cancels.
    for (int g = 0; g < 100; ++g) {
        want.push_back(3 * (99 - g) + 2);
        if (g >= 50) want.push_back(1000 + 99 - g);
    }
    EXPECT_EQ(ran, want);
}

TEST_F(Fixture, ACancelDropsTheCallbackAtOnceAndARunAfterwards) {
    auto& s = eng.scheduler;
    auto token = std::make_shared<int>(0);
    std::array<char, 200> big{};  // too large to sit inside the callback: kept on the heap
    EventId small = s.schedule_after(1.0, [token] {});
    EventId large = s.schedule_after(1.0, [token, big] { (void)big; });
    // The event being run has already left the queue, so its own callback sees a size of 0.
    s.schedule_after(1.0, [token, big, &s] { EXPECT_EQ(s.size(), 0u); });
    // One owner is the local token and three are the callbacks. Each cancel must release its copy
    // at once, not when the due time comes, which leaves 2.
    EXPECT_EQ(token.use_count(), 4);
    s.cancel(small);
    s.cancel(large);
    EXPECT_EQ(token.use_count(), 2);
    eng.advance(1.0);
    EXPECT_EQ(token.use_count(), 1);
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
    // One destroy must remove both the routine's wait, due at 1.0, and the named call, due at 2.0.
    // Either one left in the scheduler would run for a component that is gone.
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
    // Reaches 0.75, exactly when the second call is due. The cancelled one was due at 0.5 and
    // would have made the count 2.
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
        // The child starts inside this await without waiting for a frame, and the parent goes on
        // as soon as the child ends, at the same moment.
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
    // Three frames take 0.05 s, so their entry comes before the child's wait of one second is
    // over.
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
    // Moving by zero seconds is enough to deliver the value, so the routine still reads 0.3 as its
    // time.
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
        Counter() { set_updates(Updates::every_frame); }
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

// The clock runs frames only for work that needs them: events never pull a frame in before them,
// a component that looks at input only is updated in frames with input, picture-only work and the
// in-betweens of tweens wait while nobody looks, and the tween still ends at its due time.
TEST_F(Fixture, FramesRunOnlyForWorkThatNeedsThem) {
    struct Kinds : Component {
        int* count;
        Kinds(Updates u, int* n) : count(n) { set_updates(u); }
        void update() override { ++*count; }
    };
    int input_updates = 0, drawn_updates = 0;
    obj.add_component<Kinds>(Component::Updates::on_input, &input_updates);
    obj.add_component<Kinds>(Component::Updates::drawn, &drawn_updates);
    auto& p = obj.add_component<Probe>();
    eng.drawing = false;
    p.start_routine("every", p.every(0.3, 100));
    eng.advance(10.0);
    EXPECT_EQ(eng.frame_count(), 600u);  // frames counted, none run
    EXPECT_EQ(input_updates, 0);
    EXPECT_EQ(drawn_updates, 0);
    // 33 waits of 0.3 s fit into 10 s. The due times hold although no frame was run.
    EXPECT_NEAR(p.marks.back(), 9.9, 1e-9);

    eng.input.press_back();
    eng.advance(1.0);
    EXPECT_EQ(input_updates, 1);  // one frame, for the key's edge

    GameObject& moving = eng.scenes.root().add_child("moving");
    bool ended = false;
    eng.tweens.to(moving, TweenProp::PosX, 100.0f, 0.5, {.on_complete = [&] { ended = true; }});
    eng.advance(0.25);
    EXPECT_EQ(moving.rect.position.x, 0.0f);  // unseen: nothing in between
    eng.advance(0.25);
    EXPECT_TRUE(ended);
    EXPECT_EQ(moving.rect.position.x, 100.0f);
    // Neither the tween nor its end counts as input, so the on_input component was not updated
    // again.
    EXPECT_EQ(input_updates, 1);

    eng.drawing = true;
    eng.tweens.to(moving, TweenProp::PosX, 0.0f, 1.0);
    eng.advance(0.5);
    // Half a second holds about 30 frames; the bound leaves some room and only shows that frames
    // run again once drawing is on.
    EXPECT_GT(drawn_updates, 25);
    EXPECT_GT(moving.rect.position.x, 0.0f);
    EXPECT_LT(moving.rect.position.x, 100.0f);
}
