#pragma once
// Boss repeat and auto-advance: two switches kept in "boss_repeat" and "boss_auto", off whenever
// the main scene starts and never on together. Their buttons show them by colour.
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace game {

class auto_mode : public engine::Component, public engine::Single<auto_mode> {
public:
    static constexpr engine::Color kOff = engine::Color::rgba8(255, 255, 255, 84);
    static constexpr engine::Color kOn = engine::Color::rgba8(243, 203, 104, 203);

    engine::GameObject* bt_boss_repeat = nullptr;  // image
    engine::GameObject* bt_boss_auto = nullptr;    // image

    // Builds the two switch buttons under `parent` and adds the component.
    static auto_mode& create(engine::GameObject& parent);

    void start() override;

    void ClickRepeat();
    void ClickAuto();

    // Colours a switch's button.
    static void paint(engine::GameObject* button, bool on);
};

// The boss-fight refusal of a scene button.
class chk_bosstime : public engine::Component, public engine::Single<chk_bosstime> {
public:
    void showAlt();
};

}  // namespace game
