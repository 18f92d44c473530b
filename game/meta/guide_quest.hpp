#pragma once
// The guide-quest chain. For now only the reports that acting features make; the guide line, the
// step targets and rewards come with the main screen and meta features.
#include "engine/component.hpp"
#include "game/core/events.hpp"

namespace game {

class guide_quest : public engine::Component, public engine::Single<guide_quest> {
public:
    guide_quest() {
        if (is_instance())
            on_progress_ = events().on<GuideProgress>([this](const GuideProgress& e) { chk_guide(e.step); });
    }

    // Rubies of the last completed step, waiting for the upload of the user state to report them.
    int guideRuby = 0;

    // The reporter has already added 1 to "guide_amount"; `step` is the current "guide".
    void chk_guide(int step) {}

private:
    Subscription on_progress_;
};

}  // namespace game
