#pragma once
// The scene clock's event queue: callbacks due at exact times. Events due at the same time run
// in the order they were scheduled. The engine's frame loop decides when to run them.
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <unordered_map>
#include <vector>

namespace engine {

using EventId = std::uint64_t;

class Scheduler {
public:
    double now() const { return now_; }

    EventId schedule_at(double t, std::function<void()> fn);
    EventId schedule_after(double dt, std::function<void()> fn) {
        return schedule_at(now_ + (dt > 0 ? dt : 0.0), std::move(fn));
    }
    void cancel(EventId id);
    bool pending(EventId id) const { return events_.count(id) != 0; }
    std::size_t size() const { return events_.size(); }

    // Due time of the earliest live event.
    std::optional<double> next_due();
    // Runs the earliest live event if it is due at or before `t`; the clock moves to its due time.
    bool run_next(double t);
    // Moves the clock forward (never backward).
    void set_now(double t) {
        if (t > now_) now_ = t;
    }

private:
    struct Entry {
        double due;
        EventId id;
        bool operator>(const Entry& o) const { return due > o.due || (due == o.due && id > o.id); }
    };
    void drop_cancelled();

    double now_ = 0.0;
    EventId next_id_ = 1;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue_;
    std::unordered_map<EventId, std::function<void()>> events_;
};

}  // namespace engine
