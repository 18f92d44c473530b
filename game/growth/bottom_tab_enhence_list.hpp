#pragma once
// The gold stat list. For now only what the main screen reads: whether a buy button is held, and
// the nine level caps; the list itself comes with enhancement and refining.
#include <array>

#include "engine/component.hpp"

namespace game {

class bottom_tab_enhence_list : public engine::Component, public engine::Single<bottom_tab_enhence_list> {
public:
    // Entry i: the highest level of stat i + 1.
    static constexpr std::array<int, 9> kCaps = {35000, 18000, 10000, 8000, 1000, 1000, 1000, 6000, 1000};

    std::array<int, 9> enhenceLvMax = kCaps;
    // A buy button of the list is held down.
    bool bool_btDown = false;
};

}  // namespace game
