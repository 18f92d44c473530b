#pragma once
// Three buttons beside the gacha-point shop that only announce what is coming: the draw shop and
// the ability (click_bt1 with 0 and 1), the emergency rations (click_bt2 with 0 to 2). Each plays
// the refusal sound and shows its banner; any other number does nothing.
#include "engine/component.hpp"

namespace game {

class game_garchar : public engine::Component, public engine::Single<game_garchar> {
public:
    // The component under `parent` and its three buttons on `panel`, at height y.
    static game_garchar& create(engine::GameObject& parent, engine::GameObject& panel, float y);

    void click_bt1(int idx);
    void click_bt2(int idx);
};

}  // namespace game
