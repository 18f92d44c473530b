#pragma once
// The collection register. For now only the per-registration attack values that the stat
// sheet's attack reads; the register, its pages and the registration come with the collection.
#include <array>

#include "engine/base/bigint.hpp"
#include "engine/component.hpp"

namespace game {

class collection : public engine::Component, public engine::Single<collection> {
public:
    static constexpr int kEntries = 90;

    // Entry N - 1: the attack one registration of collection entry N adds. All 0 until the
    // register fills them from its table.
    std::array<engine::BigInt, kEntries> collect_attr{};
};

}  // namespace game
