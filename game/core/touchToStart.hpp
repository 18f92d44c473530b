#pragma once
// The blinking "touch to start" prompt of the title: its images and text fade out and back in,
// phase after phase, until the tap starts the main scene's load.
#include "engine/component.hpp"

namespace game {

class touchToStart : public engine::Component, public engine::Single<touchToStart> {
public:
    engine::GameObject* img1 = nullptr;
    engine::GameObject* img2 = nullptr;
    engine::GameObject* img3 = nullptr;
    engine::GameObject* txt = nullptr;
    float time = 0.75f;       // one colour tween
    float delayTime = 0.55f;  // the wait between phases
    engine::RoutineId blink = 0;

    // Makes the prompt's images and text under `parent`; the scene start moves them onto the
    // loading manager's tap prompt, so they go when it hides.
    static touchToStart& create(engine::GameObject& parent);

    // Moves onto the tap prompt and starts the blink.
    void start() override;
    // Stops the blink routine if it runs.
    void stop_blink();

private:
    engine::Routine start_();
};

}  // namespace game
