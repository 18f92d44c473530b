#pragma once
// The game's one source of random numbers: seedable, and scriptable in tests.
#include <cstdint>
#include <deque>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }

    // Uniform in [lo, hi], both ends included.
    float range_float(float lo, float hi);
    // Uniform in [lo, hi), the upper end excluded; lo when the range is empty.
    int range_int(int lo, int hi);

    // Tests: the next draws return these values (clamped to the asked range) before random ones.
    void script_floats(std::initializer_list<float> v) { floats_.insert(floats_.end(), v); }
    void script_ints(std::initializer_list<int> v) { ints_.insert(ints_.end(), v); }
    void clear_script() {
        floats_.clear();
        ints_.clear();
    }

private:
    std::mt19937_64 gen_;
    std::deque<float> floats_;
    std::deque<int> ints_;
};

}  // namespace engine
