#pragma once
// The guide-quest chain. For now only the report that acting features make; the guide line, the
// step targets and rewards come with the main screen and meta features.
#include "engine/component.hpp"

namespace game {

class guide_quest : public engine::Component, public engine::Single<guide_quest> {
public:
    // Rubies of the last completed step, waiting for the upload of the user state to report them.
    int guideRuby = 0;

    // The reporter has already added 1 to "guide_amount"; `step` is the current "guide".
    void chk_guide(int step) {}
};

}  // namespace game
