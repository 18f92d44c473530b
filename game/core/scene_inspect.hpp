#pragma once
// The maintenance scene "inspectScene": the notice that the last upload's reply brought, read back
// from the store, and a quit button.
#include "engine/component.hpp"

namespace game {

class scene_inspect : public engine::Component, public engine::Single<scene_inspect> {
public:
    engine::GameObject* window = nullptr;
    engine::GameObject* txt_contents = nullptr;
    engine::GameObject* txt_time = nullptr;

    // Makes the component's object under `parent` with its window (hidden until the scene starts).
    static scene_inspect& create(engine::GameObject& parent);

    void start() override;
};

}  // namespace game
