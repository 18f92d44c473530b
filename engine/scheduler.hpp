#pragma once
// The scene clock's event queue: callbacks due at exact times. Events due at the same time run
// in the order they were scheduled. The engine's frame loop decides when to run them.
//
// An event lives in a slot of a table; its id names the slot and the slot's generation, so a
// look-up is an index and an id whose event ran or was cancelled never reaches a later event that
// reuses the slot. The queue is a heap of {due, order, slot, generation}; a cancel frees the slot
// at once and leaves its heap entry behind, to be dropped when it comes up (or when the dropped
// entries outnumber the live ones). The heap is four-way: half the levels of a binary one, and
// the children of an entry sit side by side.
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/free_list.hpp"
#include "engine/callback.hpp"

namespace engine {

using EventId = std::uint64_t;

class Scheduler {
public:
    double now() const { return now_; }

    EventId schedule_at(double t, Callback fn);
    EventId schedule_after(double dt, Callback fn) { return schedule_at(now_ + (dt > 0 ? dt : 0.0), std::move(fn)); }
    void cancel(EventId id);
    bool pending(EventId id) const {
        std::uint32_t slot = slot_of(id);
        return (gen_of(id) & 1) && slot < slots_.size() && slots_[slot].gen == gen_of(id);
    }
    std::size_t size() const { return live_; }

    // Due time of the earliest live event.
    std::optional<double> next_due();
    // Runs the earliest live event if it is due at or before `t`; the clock moves to its due time.
    bool run_next(double t);
    // Moves the clock forward (never backward).
    void set_now(double t) {
        if (t > now_) now_ = t;
    }

private:
    struct Slot {
        Callback fn;
        // Odd while an event holds the slot, even while it is free: an id's generation matches
        // only its own event's.
        std::uint32_t gen = 0;
        std::uint32_t next_free = kNoFreeSlot;
    };
    // A due time is never negative, so the bits of the double order as it does; with the order of
    // scheduling below them they make one key that no two entries share, compared without branches.
    using Key = unsigned __int128;
    struct Entry {
        std::uint64_t due_bits;
        std::uint64_t order;
        std::uint32_t slot;
        std::uint32_t gen;
        Key key() const { return static_cast<Key>(due_bits) << 64 | order; }
        double due() const { return std::bit_cast<double>(due_bits); }
    };
    static std::uint32_t slot_of(EventId id) { return static_cast<std::uint32_t>(id); }
    static std::uint32_t gen_of(EventId id) { return static_cast<std::uint32_t>(id >> 32); }
    bool live(const Entry& e) const { return slots_[e.slot].gen == e.gen; }
    // Empties the slot and hands its callback back, for the caller to run or drop once the table is
    // consistent again.
    Callback release(std::uint32_t slot);
    void drop_cancelled();
    void push(const Entry& e);
    void pop();
    // Puts `e` at the place `at` (empty) or as far below it as it belongs.
    void sift_down(std::size_t at, Entry e);

    double now_ = 0.0;
    std::uint64_t next_order_ = 1;
    std::vector<Entry> heap_;
    std::vector<Slot> slots_;
    std::uint32_t free_ = kNoFreeSlot;
    std::size_t live_ = 0;
};

}  // namespace engine
