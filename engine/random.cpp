/*
 * A draw takes the front of its scripted queue if there is one and asks the seeded generator
 * otherwise; floats and ints queue separately, so scripting one kind leaves the other random.
 */
#include "engine/random.hpp"

#include <algorithm>

namespace engine {

float Random::range_float(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    if (!floats_.empty()) {
        float v = floats_.front();
        floats_.pop_front();
        return std::clamp(v, lo, hi);
    }
    // 2^24 + 1 evenly spaced steps, so both ends can come up.
    constexpr std::uint64_t kSteps = 1u << 24;
    std::uint64_t k = std::uniform_int_distribution<std::uint64_t>(0, kSteps)(gen_);
    return lo + (hi - lo) * static_cast<float>(static_cast<double>(k) / kSteps);
}

int Random::range_int(int lo, int hi) {
    // Returns before the queue is looked at, so an empty range uses up no scripted value.
    if (hi <= lo) return lo;
    if (!ints_.empty()) {
        int v = ints_.front();
        ints_.pop_front();
        return std::clamp(v, lo, hi - 1);
    }
    return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
}

}  // namespace engine
