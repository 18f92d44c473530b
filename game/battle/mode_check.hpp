#pragma once
// The mode gate: menus ask it before they act. Each guard tests its reasons in its own order and
// refuses on the first that holds, with the refusal sound and one toast naming it; true means go
// on. It also hides the player-info panel and the roulette button while a side mode runs.
#include "engine/component.hpp"

namespace game {

class mode_check : public engine::Component, public engine::Single<mode_check> {
public:
    enum class Reason { tower, dungeon, world_boss, duel, week_dungeon, boss_fight, repeat_or_auto };

    engine::ObjectHandle obj_myinfo;  // the player-info panel
    engine::ObjectHandle obj_rullet;  // the roulette button

    // Adds the component under `parent`; the panel and the button are the main screen's, linked
    // when the scene starts.
    static mode_check& create(engine::GameObject& parent);

    bool modeCheck();
    bool modeCheck_dunwin();
    bool modeCheck_world();
    bool modeCheck2();
    bool modeCheck_pvp();
    bool modeCheck_week_dun();
    bool modeCheck_dun();
    bool modeCheck_top();
    bool modeCheck_world_start();

    void actfalse();
    void acttrue();

    // Whether a reason holds now, and its toast text.
    static bool holds(Reason r);
    static const char* text(Reason r);
};

}  // namespace game
