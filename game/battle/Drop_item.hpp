#pragma once
// Item and ticket drops of the stages. For now only the two calls the kill makes; the drop table,
// the grants, the icons and the ticket request come with the drops.
#include "engine/component.hpp"

namespace game {

class Drop_item : public engine::Component, public engine::Single<Drop_item> {
public:
    // `stage` is the step being fought, (stage - 1) * 50 + sub-stage.
    void drop_Item(int stage) {}
    void drop_boss_ticket(int stage, int sub_stage) {}
};

}  // namespace game
