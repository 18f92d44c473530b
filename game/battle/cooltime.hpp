#pragma once
// The boss button's cool-down: a radial fill over the button that sweeps from full to empty in
// `coolTime` seconds after every boss fight. Its end is where boss repeat and auto-advance start
// the next fight.
#include "engine/component.hpp"

namespace game {

class cooltime : public engine::Component, public engine::Single<cooltime> {
public:
    // Image, radial fill: 1 full cool-down ahead, 0 ready. On MonsterManager's boss button once the
    // scene starts.
    engine::ObjectHandle skillFilter;
    float coolTime = 5;
    bool canUseSkill = true;

    // Builds the fill under `parent` and adds the component; the scene start moves the fill onto
    // the boss button of MonsterManager when there is one.
    static cooltime& create(engine::GameObject& parent);

    void start() override;

    // A cool-down, only when the button is ready.
    void UseSkill();
    // A cool-down in any case; it sweeps only while the boss button is shown.
    void useSkill_();
    engine::Routine Cooltime();

private:
    engine::RoutineId fill_ = 0;
};

}  // namespace game
