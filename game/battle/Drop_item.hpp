#pragma once
// Item and ticket drops of the stages. For now only the two rolls every stage kill asks for; the
// drop table, the grants, the icons and the ticket request come with the drops.
#include "engine/component.hpp"
#include "game/core/events.hpp"

namespace game {

class Drop_item : public engine::Component, public engine::Single<Drop_item> {
public:
    Drop_item() {
        if (!is_instance()) return;
        on_kill_ = events().on<Kill>([this](const Kill& k) {
            drop_Item(k.step);
            if (k.boss) drop_boss_ticket(k.stage, k.substage);
        });
    }

    // `stage` is the step being fought, (stage - 1) * 50 + sub-stage.
    void drop_Item(int stage) {}
    void drop_boss_ticket(int stage, int sub_stage) {}

private:
    Subscription on_kill_;
};

}  // namespace game
