#pragma once
// The red-dot badges of the side buttons: 0 the mailbox's, 1 the attendance's.
#include "engine/component.hpp"

namespace game {

class mark_controler : public engine::Component, public engine::Single<mark_controler> {
public:
    engine::GameObject* mark_post = nullptr;
    engine::GameObject* mark_att = nullptr;

    // The component under `parent`, its badges on the mailbox and attendance buttons (when there).
    static mark_controler& create(engine::GameObject& parent, engine::GameObject* bt_post,
                                  engine::GameObject* bt_attend);

    void start() override;

    // Badge idx shown or hidden; any other idx does nothing.
    void markEnable(int idx);
    void markDisable(int idx);

private:
    engine::GameObject* badge(int idx) const;
};

}  // namespace game
