#pragma once
// Timed routines as C++20 coroutines.
//
//   engine::Routine shot() { for (;;) { fire(); co_await engine::wait(speed); } }
//   start_routine("shot", shot());
//
// A routine started runs at once up to its first wait. Waits resume at their exact due time on
// the scene clock. Stopping a routine (or destroying its owner) destroys its frame and cancels the
// pending wait, so it never resumes. A routine may co_await another Routine (runs it to its end),
// a Future<T> (an HTTP reply, say), wait(seconds) or next_frame().
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scheduler.hpp"

namespace engine {

Scheduler& scheduler();
// Runs `fn` in the next frame's update phase.
EventId on_next_frame(std::function<void()> fn);
void cancel_next_frame(EventId id);
void report_routine_error(const char* what);

class RoutineOwner;
using RoutineId = std::uint64_t;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineOwner* owner = nullptr;
        RoutineId id = 0;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // co_await of a child routine: runs it to its end, then goes on.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{h_}; }
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{h_}; }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Owns running routines and named delayed calls; everything stops when it is destroyed.
class RoutineOwner {
public:
    RoutineOwner() = default;
    RoutineOwner(const RoutineOwner&) = delete;
    RoutineOwner& operator=(const RoutineOwner&) = delete;
    virtual ~RoutineOwner();

    // Starts `r` and runs it at once up to its first wait. Returns 0 when it ended in that pass.
    RoutineId start_routine(std::string name, Routine r);
    RoutineId start_routine(Routine r) { return start_routine(std::string(), std::move(r)); }
    // Stops every running routine of that name.
    void stop_routine(const std::string& name);
    void stop_routine(RoutineId id);
    void stop_all_routines();
    bool is_running(RoutineId id) const { return place_of(id) != kNowhere; }
    bool is_running(const std::string& name) const;
    std::size_t routine_count() const { return running_; }

    // Named delayed calls.
    void invoke(const std::string& name, double delay, std::function<void()> fn);
    void cancel_invoke(const std::string& name);
    void cancel_all_invokes();
    bool is_invoking(const std::string& name) const;

private:
    friend struct Routine::promise_type::FinalAwaiter;
    void routine_finished(RoutineId id);

    struct Running {
        RoutineId id;
        std::string name;
        Routine::Handle handle;
    };
    struct Invoke {
        std::uint64_t key;
        EventId event;
        std::string name;
    };
    // Both in the order they began: ids only grow, so the routines are sorted by id. A routine
    // that ended keeps its place with a null handle until the ended ones outnumber the running.
    std::vector<Running> routines_;
    std::size_t running_ = 0;
    std::vector<Invoke> invokes_;
    std::uint64_t next_invoke_ = 1;
    static inline RoutineId next_id_ = 1;
    static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
    // Where the running routine `id` is in routines_, or kNowhere.
    std::size_t place_of(RoutineId id) const;
};

// The scene time of the n-th frame from now.
double frame_due(std::uint64_t n);

// wait(seconds): resumes at now + seconds on the scene clock.
struct WaitAwaiter {
    double seconds;
    bool absolute = false;  // `seconds` is a scene time
    EventId event = 0;
    explicit WaitAwaiter(double s, bool at = false) : seconds(s), absolute(at) {}
    WaitAwaiter(WaitAwaiter&& o) noexcept
        : seconds(o.seconds), absolute(o.absolute), event(std::exchange(o.event, 0)) {}
    ~WaitAwaiter() {
        if (event) scheduler().cancel(event);
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        auto resume = [this, h] {
            event = 0;
            h.resume();
        };
        event = absolute ? scheduler().schedule_at(seconds, resume) : scheduler().schedule_after(seconds, resume);
    }
    void await_resume() const noexcept {}
};
inline WaitAwaiter wait(double seconds) { return WaitAwaiter(seconds); }
// Resumes at the time of the n-th frame from now, as n next_frame() waits would, but as one
// event: no frame has to run meanwhile.
inline WaitAwaiter wait_frames(std::uint64_t n) { return WaitAwaiter(frame_due(n), true); }

// next_frame(): resumes in the next frame's update phase.
struct NextFrameAwaiter {
    EventId event = 0;
    NextFrameAwaiter() = default;
    NextFrameAwaiter(NextFrameAwaiter&& o) noexcept : event(std::exchange(o.event, 0)) {}
    ~NextFrameAwaiter() {
        if (event) cancel_next_frame(event);
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        event = on_next_frame([this, h] {
            event = 0;
            h.resume();
        });
    }
    void await_resume() const noexcept {}
};
inline NextFrameAwaiter next_frame() { return {}; }

// A value that arrives later (an HTTP reply, say). The routine that awaits it is resumed through
// the scheduler at the scene time the value is set, never from inside set_value.
template <class T>
class Future;

template <class T>
class Promise {
public:
    Promise() : state_(std::make_shared<State>()) {}
    Future<T> get_future() const { return Future<T>(state_); }
    void set_value(T v) {
        if (state_->value) return;
        state_->value = std::move(v);
        if (state_->waiter) {
            auto st = state_;
            st->resume_event = scheduler().schedule_after(0.0, [st] {
                st->resume_event = 0;
                auto h = std::exchange(st->waiter, {});
                if (h) h.resume();
            });
        }
        for (auto& cb : state_->callbacks) cb(*state_->value);
        state_->callbacks.clear();
    }
    bool is_set() const { return state_->value.has_value(); }

    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
        EventId resume_event = 0;
        std::vector<std::function<void(const T&)>> callbacks;
    };

private:
    std::shared_ptr<State> state_;
};

template <class T>
class Future {
public:
    using State = typename Promise<T>::State;
    Future() = default;
    explicit Future(std::shared_ptr<State> s) : state_(std::move(s)) {}

    bool valid() const { return static_cast<bool>(state_); }
    bool ready() const { return state_ && state_->value.has_value(); }
    const T& value() const { return *state_->value; }
    // For callers outside routines: called when the value arrives (at once if it has).
    void then(std::function<void(const T&)> cb) {
        if (ready()) cb(*state_->value);
        else if (state_) state_->callbacks.push_back(std::move(cb));
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        std::coroutine_handle<> me;
        Awaiter(std::shared_ptr<State> s) : state(std::move(s)) {}
        Awaiter(Awaiter&& o) noexcept : state(std::move(o.state)), me(std::exchange(o.me, {})) {}
        ~Awaiter() {
            if (state && me && state->waiter == me) {
                state->waiter = {};
                if (state->resume_event) {
                    scheduler().cancel(state->resume_event);
                    state->resume_event = 0;
                }
            }
        }
        bool await_ready() const noexcept { return !state || state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> h) {
            me = h;
            state->waiter = h;
        }
        T await_resume() {
            me = {};
            if (!state || !state->value) return T{};
            return *state->value;
        }
    };
    Awaiter operator co_await() const { return Awaiter(state_); }

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
