#pragma once
// The weekday dungeon. For now its share of the battle while a run has the screen (the target, its
// hits and kills); the window, the run, its timer and its results come with the side modes.
#include "engine/component.hpp"
#include "game/core/events.hpp"

namespace game {

class MonsterManager;

class Game_week_dungeon : public engine::Component, public engine::Single<Game_week_dungeon> {
public:
    Game_week_dungeon();

    int monster_now_count = 20;  // targets left in the current run

    // After each kill: the counter text, and the win at 0.
    void isWeekClear() {}

private:
    void spawn_target(MonsterManager& mm);
    static void bump_target(MonsterManager& mm);
    void count_kill();

    Subscription battle_;
};

}  // namespace game
