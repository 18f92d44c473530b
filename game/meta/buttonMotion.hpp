#pragma once
// The press pulse of a button: up to 1.1 over 0.08 s, then down to 0.8 over 0.08 s, where it
// rests. The way back acts on the button pressed last.
#include "engine/component.hpp"

namespace game {

class buttonMotion : public engine::Component, public engine::Single<buttonMotion> {
public:
    static constexpr double kPulse = 0.08;

    engine::ObjectHandle obj;  // the button pressed last

    void bt_press(engine::GameObject& button);
    void motion_back();
};

}  // namespace game
