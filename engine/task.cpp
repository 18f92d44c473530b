#include "engine/task.hpp"

#include <vector>

#include "engine/base/log.hpp"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;  // a child routine: its parent goes on
    if (p.owner) p.owner->routine_finished(p.id);  // destroys this frame
    return std::noop_coroutine();
}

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
    routines_.emplace(id, Running{std::move(name), h});
    h.resume();
    return routines_.count(id) ? id : 0;
}

void RoutineOwner::routine_finished(RoutineId id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    Routine::Handle h = it->second.handle;
    routines_.erase(it);
    h.destroy();
}

void RoutineOwner::stop_routine(const std::string& name) {
    std::vector<RoutineId> ids;
    for (auto& [id, r] : routines_)
        if (r.name == name) ids.push_back(id);
    for (RoutineId id : ids) stop_routine(id);
}

void RoutineOwner::stop_routine(RoutineId id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    Routine::Handle h = it->second.handle;
    routines_.erase(it);
    h.destroy();  // runs the frame's destructors, which cancel its pending wait
}

void RoutineOwner::stop_all_routines() {
    while (!routines_.empty()) stop_routine(routines_.begin()->first);
}

bool RoutineOwner::is_running(const std::string& name) const {
    for (auto& [id, r] : routines_)
        if (r.name == name) return true;
    return false;
}

void RoutineOwner::invoke(const std::string& name, double delay, std::function<void()> fn) {
    auto slot = std::make_shared<EventId>(0);
    *slot = scheduler().schedule_after(delay, [this, slot, fn = std::move(fn)] {
        invokes_.erase(*slot);
        fn();
    });
    invokes_.emplace(*slot, name);
}

void RoutineOwner::cancel_invoke(const std::string& name) {
    for (auto i = invokes_.begin(); i != invokes_.end();) {
        if (i->second == name) {
            scheduler().cancel(i->first);
            i = invokes_.erase(i);
        } else {
            ++i;
        }
    }
}

void RoutineOwner::cancel_all_invokes() {
    for (auto& [id, name] : invokes_) scheduler().cancel(id);
    invokes_.clear();
}

bool RoutineOwner::is_invoking(const std::string& name) const {
    for (auto& [id, n] : invokes_)
        if (n == name) return true;
    return false;
}

}  // namespace engine
