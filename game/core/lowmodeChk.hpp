#pragma once
// The main screen's decorative effects, switched off while the low-power screen is up: the
// buttons' effects, the boss button's effect and the blinking package icon.
#include <vector>

#include "engine/component.hpp"

namespace game {

class lowmodeChk : public engine::Component, public engine::Single<lowmodeChk> {
public:
    // Effects of the main screen's buttons; the main screen adds its own.
    std::vector<engine::ObjectHandle> bt_effect;
    // The boss button's effect, linked from MonsterManager at the scene start.
    engine::ObjectHandle boss_effect;

    static lowmodeChk& create(engine::GameObject& parent);
    void start() override;

    void setLowmode();
    void LowmodeOff();
};

}  // namespace game
