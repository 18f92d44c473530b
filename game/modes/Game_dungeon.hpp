#pragma once
// The dungeon mode. For now its share of the battle while a dungeon run has the screen (the target,
// its hits and kills) and what the run keeps of it; the window, the run, its timer, results and the
// sweep come with the side modes.
#include "engine/component.hpp"
#include "game/core/events.hpp"

namespace game {

class MonsterManager;

class Game_dungeon : public engine::Component, public engine::Single<Game_dungeon> {
public:
    Game_dungeon();

    int nowTab = 1;     // dungeon kind of the run, 1 to 6
    int nowSubTab = 1;  // its level, 1 to 5
    // Targets left in the current run of kind 1 to 6.
    int monster_now_count = 15;
    int monster_now_count2 = 15;
    int monster_now_count3 = 15;
    int monster_now_count4 = 15;
    int monster_now_count5 = 15;
    int monster_now_count6 = 15;

    // After each kill: the counter text, and the win when the kind's counter is 0.
    void isDunClear() {}

private:
    void spawn_target(MonsterManager& mm);
    void bump_target(MonsterManager& mm);
    void count_kill(MonsterManager& mm);

    Subscription battle_;
};

}  // namespace game
