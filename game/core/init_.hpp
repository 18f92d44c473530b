#pragma once
// The title scene's first component: the frame-rate target.
#include "engine/component.hpp"

namespace game {

class init_ : public engine::Component, public engine::Single<init_> {
public:
    static constexpr int kFrameRate = 60;

    static init_& create(engine::GameObject& parent);

    // At creation, before anything of the scene runs a frame.
    void awake() override;
};

}  // namespace game
