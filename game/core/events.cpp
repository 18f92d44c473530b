#include "game/core/events.hpp"

#include <algorithm>

namespace game {

Subscription EventSink::add(Type type, Call call) {
    const std::uint64_t id = next_id_++;
    lists_[type].push_back(Listener{id, std::make_shared<const Call>(std::move(call))});
    return Subscription([this, type, id] { remove(type, id); });
}

void EventSink::emit(Type type, const void* event) {
    auto it = lists_.find(type);
    if (it == lists_.end()) return;
    struct Sending {
        EventSink& sink;
        explicit Sending(EventSink& s) : sink(s) { ++sink.sending_; }
        ~Sending() {
            if (--sink.sending_ == 0)
                for (auto& [t, list] : sink.lists_)
                    std::erase_if(list, [](const Listener& l) { return !l.call; });
        }
    } sending(*this);
    // Only the listeners there when the event started; the list may grow (and move) meanwhile.
    const std::size_t count = it->second.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Held here: the listener may end its own subscription while it runs.
        std::shared_ptr<const Call> call = it->second[i].call;
        if (call) (*call)(event);
    }
}

void EventSink::remove(Type type, std::uint64_t id) {
    auto it = lists_.find(type);
    if (it == lists_.end()) return;
    auto& list = it->second;
    auto l = std::find_if(list.begin(), list.end(), [id](const Listener& x) { return x.id == id; });
    if (l == list.end()) return;
    if (sending_ > 0)
        l->call.reset();
    else
        list.erase(l);
}

EventSink& events() {
    // Never destroyed: tokens held by objects that outlive main's return may still end theirs.
    static EventSink* sink = new EventSink;
    return *sink;
}

}  // namespace game
