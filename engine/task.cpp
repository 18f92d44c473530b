/*
 * Runs coroutines and named delayed calls on behalf of an owner. start_routine takes over the
 * frame, lists it and resumes it; stopping it or reaching its end both go through stop_routine by
 * id, which unlists the frame before destroying it. Destroying frames and captures can run code
 * that calls back into the owner, so the lists are settled first.
 */
#include "engine/task.hpp"

#include <algorithm>
#include <vector>

#include "engine/base/log.hpp"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;  // a child routine: its parent goes on
    // Only start_routine sets owner. The frame, with p and this awaiter in it, is gone after this
    // call, so nothing of it may be touched.
    if (p.owner) p.owner->routine_finished(p.id);  // destroys this frame
    return std::noop_coroutine();
}

// The rethrow recovers the exception's type. The routine then ends normally, so an awaiting parent
// goes on as if the child had finished.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        report_routine_error(e.what());
    } catch (...) {
        report_routine_error("unknown error");
    }
}

RoutineOwner::~RoutineOwner() {
    stop_all_routines();
    cancel_all_invokes();
}

RoutineId RoutineOwner::start_routine(std::string name, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return 0;
    RoutineId id = next_id_++;
    h.promise().owner = this;
    h.promise().id = id;
    // Listed before the first resume, because a routine that ends in that pass is looked up by id
    // to be destroyed.
    routines_.push_back(Running{id, std::move(name), h});
    ++running_;
    h.resume();
    return is_running(id) ? id : 0;
}

std::size_t RoutineOwner::place_of(RoutineId id) const {
    auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                               [](const Running& r, RoutineId v) { return r.id < v; });
    if (it == routines_.end() || it->id != id || !it->handle) return kNowhere;
    return static_cast<std::size_t>(it - routines_.begin());
}

void RoutineOwner::routine_finished(RoutineId id) { stop_routine(id); }

void RoutineOwner::stop_routine(const std::string& name) {
    // Ids are collected first, since each stop may compact routines_ and upset a running loop.
    std::vector<RoutineId> ids;
    for (auto& r : routines_)
        if (r.handle && r.name == name) ids.push_back(r.id);
    for (RoutineId id : ids) stop_routine(id);
}

void RoutineOwner::stop_routine(RoutineId id) {
    std::size_t at = place_of(id);
    if (at == kNowhere) return;
    Routine::Handle h = std::exchange(routines_[at].handle, {});
    --running_;
    // With 17 entries, 8 still running triggers the sweep (17 > 16) and 9 does not (17 < 18).
    // Erasing keeps the id order that place_of searches by.
    if (routines_.size() > 16 && routines_.size() > 2 * running_)
        std::erase_if(routines_, [](const Running& x) { return !x.handle; });
    h.destroy();  // runs the frame's destructors, which cancel its pending wait
}

void RoutineOwner::stop_all_routines() {
    while (running_ > 0) {
        // Searched anew each round, as destroying a frame may change the list.
        auto first = std::find_if(routines_.begin(), routines_.end(), [](const Running& r) { return r.handle; });
        stop_routine(first->id);
    }
    routines_.clear();
}

bool RoutineOwner::is_running(const std::string& name) const {
    for (auto& r : routines_)
        if (r.handle && r.name == name) return true;
    return false;
}

void RoutineOwner::invoke(const std::string& name, double delay, std::function<void()> fn) {
    // The callback needs a key of its own, since the event id exists only once schedule_after
    // returns. The entry goes before fn runs, so fn can invoke the same name again.
    std::uint64_t key = next_invoke_++;
    EventId event = scheduler().schedule_after(delay, [this, key, fn = std::move(fn)] {
        std::erase_if(invokes_, [key](const Invoke& i) { return i.key == key; });
        fn();
    });
    invokes_.push_back(Invoke{key, event, name});
}

void RoutineOwner::cancel_invoke(const std::string& name) {
    // Cancelled once the list is settled: a call's captures may reach back here as they go.
    std::vector<EventId> events;
    std::erase_if(invokes_, [&](const Invoke& i) {
        if (i.name != name) return false;
        events.push_back(i.event);
        return true;
    });
    for (EventId e : events) scheduler().cancel(e);
}

void RoutineOwner::cancel_all_invokes() {
    auto all = std::move(invokes_);
    invokes_.clear();
    for (auto& i : all) scheduler().cancel(i.event);
}

bool RoutineOwner::is_invoking(const std::string& name) const {
    for (auto& i : invokes_)
        if (i.name == name) return true;
    return false;
}

}  // namespace engine
