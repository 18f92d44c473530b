#pragma once
// The missions. For now only the redraw that the battle asks for after a kill while the mission
// window is shown; the lists and their rewards come with the main screen and meta features.
#include "engine/component.hpp"

namespace game {

class ruby_rwd : public engine::Component, public engine::Single<ruby_rwd> {
public:
    // Mission rubies waiting for the upload of the user state to report them.
    int rwdRuby = 0;

    // Redraws the counter missions from the "_mis_now" keys.
    void setMissionInit2() {}
};

}  // namespace game
