#pragma once
// A free list threaded through the slots of a table that hands out slot numbers (events, tweens,
// objects): a slot given back is the first taken again, so the table stays as small as the most
// it ever held at once.
#include <cstdint>
#include <vector>

namespace engine {

inline constexpr std::uint32_t kNoFreeSlot = 0xffffffffu;

// A free slot of `slots`, or a new one at the end; `next` is the member that links the free ones.
template <class Slot>
std::uint32_t take_slot(std::vector<Slot>& slots, std::uint32_t& free, std::uint32_t Slot::*next) {
    const std::uint32_t i = free;
    if (i != kNoFreeSlot) {
        free = slots[i].*next;
        return i;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}

template <class Slot>
void give_slot(std::vector<Slot>& slots, std::uint32_t& free, std::uint32_t Slot::*next, std::uint32_t i) {
    slots[i].*next = free;
    free = i;
}

}  // namespace engine
