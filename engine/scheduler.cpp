#include "engine/scheduler.hpp"

namespace engine {

EventId Scheduler::schedule_at(double t, std::function<void()> fn) {
    if (t < now_) t = now_;
    EventId id = next_id_++;
    queue_.push({t, id});
    events_.emplace(id, std::move(fn));
    return id;
}

void Scheduler::cancel(EventId id) { events_.erase(id); }

void Scheduler::drop_cancelled() {
    while (!queue_.empty() && events_.count(queue_.top().id) == 0) queue_.pop();
}

std::optional<double> Scheduler::next_due() {
    drop_cancelled();
    if (queue_.empty()) return std::nullopt;
    return queue_.top().due;
}

bool Scheduler::run_next(double t) {
    drop_cancelled();
    if (queue_.empty() || queue_.top().due > t) return false;
    Entry e = queue_.top();
    queue_.pop();
    auto it = events_.find(e.id);
    std::function<void()> fn = std::move(it->second);
    events_.erase(it);
    set_now(e.due);
    fn();
    return true;
}

}  // namespace engine
