/*
 * Keeps callbacks in a slot table and orders them with a heap of small entries that point at the
 * slots. Scheduling fills a slot and pushes an entry; cancelling or running an event frees its
 * slot, and the changed generation marks a leftover entry as dead. next_due and run_next clear
 * dead entries off the top before reading it.
 */
#include "engine/scheduler.hpp"

#include <algorithm>

namespace engine {

EventId Scheduler::schedule_at(double t, Callback fn) {
    // The key compares raw bits, where a negative time or a NaN would sort out of place.
    if (!(t > now_)) t = now_;  // also a NaN or a -0
    const std::uint32_t slot = take_slot(slots_, free_, &Slot::next_free);
    Slot& s = slots_[slot];
    ++s.gen;  // odd: taken
    s.fn = std::move(fn);
    ++live_;
    push({std::bit_cast<std::uint64_t>(t), next_order_++, slot, s.gen});
    // The first event in slot 3 gets generation 1 and id 0x100000003; the next one there gets
    // generation 3. A generation in use is odd, so no id is 0.
    return static_cast<EventId>(s.gen) << 32 | slot;
}

Callback Scheduler::release(std::uint32_t slot) {
    Slot& s = slots_[slot];
    Callback fn = std::move(s.fn);
    ++s.gen;  // even: free
    give_slot(slots_, free_, &Slot::next_free, slot);
    --live_;
    return fn;
}

void Scheduler::cancel(EventId id) {
    if (!pending(id)) return;
    // The callback is destroyed after the table is updated: what its captures do as they go may
    // use the scheduler.
    Callback dropped = release(slot_of(id));
    // Entries left behind by cancels are dropped together once they outnumber the live ones.
    if (heap_.size() > 64 && heap_.size() > 2 * live_) {
        std::erase_if(heap_, [this](const Entry& e) { return !live(e); });
        // Rebuilds the heap from the last entry with a child up to the top: 6 entries give (6 + 2)
        // / 4 = 2, so places 1 and 0.
        for (std::size_t i = (heap_.size() + 2) / 4; i-- > 0;) sift_down(i, heap_[i]);
    }
}

void Scheduler::push(const Entry& e) {
    std::size_t at = heap_.size();
    heap_.push_back(e);
    const Key key = e.key();
    while (at > 0) {
        std::size_t parent = (at - 1) / 4;
        if (key >= heap_[parent].key()) break;
        heap_[at] = heap_[parent];
        at = parent;
    }
    heap_[at] = e;
}

void Scheduler::sift_down(std::size_t at, Entry e) {
    const std::size_t n = heap_.size();
    const Key key = e.key();
    for (;;) {
        std::size_t first = 4 * at + 1;
        if (first >= n) break;
        std::size_t best = first;
        Key best_key = heap_[first].key();
        for (std::size_t c = first + 1; c < std::min(first + 4, n); ++c) {
            Key k = heap_[c].key();
            bool less = k < best_key;
            best = less ? c : best;
            best_key = less ? k : best_key;
        }
        if (best_key >= key) break;
        heap_[at] = heap_[best];
        at = best;
    }
    heap_[at] = e;
}

void Scheduler::pop() {
    Entry last = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) sift_down(0, last);
}

void Scheduler::drop_cancelled() {
    while (!heap_.empty() && !live(heap_.front())) pop();
}

std::optional<double> Scheduler::next_due() {
    drop_cancelled();
    if (heap_.empty()) return std::nullopt;
    return heap_.front().due();
}

bool Scheduler::run_next(double t) {
    drop_cancelled();
    if (heap_.empty() || heap_.front().due() > t) return false;
    Entry e = heap_.front();
    pop();
    // The entry and the slot are gone before the callback runs, so it may schedule freely, and
    // cancelling its own id does nothing.
    Callback fn = release(e.slot);
    set_now(e.due());
    fn();
    return true;
}

}  // namespace engine
