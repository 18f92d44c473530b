#pragma once
// The handlers of one event of a platform service (sign-in, store, ads). Ids come from the
// service's own counter, so one id names one handler across all of the service's events and one
// remove_handler call serves them all. A handler may remove itself or another while the event
// runs: the ones removed are not called.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using HandlerId = std::uint64_t;

template <class... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    // Adds `fn` under the next id of `counter` and gives that id.
    HandlerId add(HandlerId& counter, Handler fn) {
        const HandlerId id = counter++;
        entries_.push_back({id, std::move(fn)});
        return id;
    }
    void remove(HandlerId id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void raise(Args... args) {
        std::vector<HandlerId> ids;
        ids.reserve(entries_.size());
        for (const Entry& e : entries_) ids.push_back(e.id);
        for (HandlerId id : ids) {
            auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
            if (it == entries_.end() || !it->fn) continue;
            Handler fn = it->fn;  // the handler may remove itself
            fn(args...);
        }
    }

private:
    struct Entry {
        HandlerId id;
        Handler fn;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
