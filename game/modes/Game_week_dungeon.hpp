#pragma once
// The weekday dungeon. For now only what the battle reads and calls while a run has the screen;
// the window, the run, its timer and its results come with the side modes.
#include "engine/component.hpp"

namespace game {

class Game_week_dungeon : public engine::Component, public engine::Single<Game_week_dungeon> {
public:
    int monster_now_count = 20;  // targets left in the current run

    // After each kill: the counter text, and the win at 0.
    void isWeekClear() {}
};

}  // namespace game
