#pragma once
// The missions. For now only the redraw after a kill on the stages while the mission window is
// shown; the lists and their rewards come with the main screen and meta features.
#include "engine/component.hpp"
#include "game/core/events.hpp"
#include "game/meta/Game_mission.hpp"

namespace game {

class ruby_rwd : public engine::Component, public engine::Single<ruby_rwd> {
public:
    ruby_rwd() {
        if (!is_instance()) return;
        on_kill_ = events().on<Kill>([this](const Kill&) {
            auto* m = Game_mission::Instance();
            if (m && m->win_mission && m->win_mission->shown()) setMissionInit2();
        });
    }

    // Mission rubies waiting for the upload of the user state to report them.
    int rwdRuby = 0;

    // Redraws the counter missions from the "_mis_now" keys.
    void setMissionInit2() {}

private:
    Subscription on_kill_;
};

}  // namespace game
