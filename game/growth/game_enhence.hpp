#pragma once
// The enhancement screen. For now only the final-equipment table that the battle's damage reads;
// the screen itself comes with enhancement and refining.
#include "engine/component.hpp"
#include "common/data/loader.hpp"

namespace game {

class game_enhence : public engine::Component, public engine::Single<game_enhence> {
public:
    explicit game_enhence(const data::item_lv3* lv3 = &data::tables().item_lv3) : exl_item_lv3(lv3) {}

    // Sheet 0, row "item_enhence3" - 1: the attack percent of the final-equipment level.
    const data::item_lv3* exl_item_lv3;
};

}  // namespace game
