#pragma once
// The duel opponent's damage model. For now only the rolled hit and the shot interval that the
// battle's opponent fire loop reads; the roll itself comes with the side modes.
#include "engine/base/bigint.hpp"
#include "engine/component.hpp"
#include "game/collection/collection.hpp"

namespace game {

class pvp_usr_spec_manager : public engine::Component, public engine::Single<pvp_usr_spec_manager> {
public:
    float speed = 0.75f;   // seconds between two opponent shots
    engine::BigInt power;  // the last rolled opponent hit
    bool isCritical = false;
    int criticalStep = 0;  // 0 none, 1 critical, 2 penetration, 3 head-shot, 4 super

    // Its start fills the register's values per registration, which the stat sheet's attack reads.
    void start() override {
        if (auto* c = collection::Instance()) c->setCollectAttr();
    }
    // Rolls one opponent hit into power, isCritical and criticalStep.
    void setSpec() {}
};

}  // namespace game
