#pragma once
// The three display options of the low-power window: no damage numbers ("lowpower_mode1"), no
// bullets ("lowpower_mode2"), no gold effect ("lowpower_mode3"). They hold whether or not the
// low-power screen is up, and persist.
#include <array>
#include <string>

#include "engine/component.hpp"

namespace game {

class Game_lowPower : public engine::Component, public engine::Single<Game_lowPower> {
public:
    std::array<std::string, 2> spr_bt{"toggle_off", "toggle_on"};  // 0 off, 1 on
    engine::GameObject* bt1 = nullptr;
    engine::GameObject* bt2 = nullptr;
    engine::GameObject* bt3 = nullptr;

    // The three option rows under `parent` (the low-power window's panel), at `y` and below.
    static Game_lowPower& create(engine::GameObject& parent, float y);
    void start() override;

    void click_mode(int idx);

private:
    void draw(int idx);
};

}  // namespace game
