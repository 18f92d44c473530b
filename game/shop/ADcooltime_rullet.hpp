#pragma once
// The countdown until the next roulette-ticket ad may be watched, in the roulette window. Its
// length comes from the server's answers (the roulette's cool-down checks) and is 3600 s after a
// granted view.
#include "engine/component.hpp"

namespace game {

class ADcooltime_rullet : public engine::Component, public engine::Single<ADcooltime_rullet> {
public:
    engine::GameObject* txd_time = nullptr;  // minutes and seconds; hidden at 0
    int coolTime = 0;                        // seconds; 0 until the server says otherwise
    int currentCoolTime = 0;

    // The countdown text under `parent` (the roulette window's ad offer), hidden.
    static ADcooltime_rullet& create(engine::GameObject& parent, float x, float y);

    // Both restart the countdown from coolTime.
    void shown();
    void setTime();
    // The countdown's own press: an upload, outside the side modes.
    void showAD();

    engine::Routine CoolTimeCounter();

private:
    engine::RoutineId counter_ = 0;
};

}  // namespace game
