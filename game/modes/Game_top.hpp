#pragma once
// The tower mode. For now its share of the battle while a tower run has the screen (the target,
// its hits and kills); the window, the run, its timer and its results come with the side modes.
#include "common/data/loader.hpp"
#include "engine/component.hpp"
#include "game/core/events.hpp"

namespace game {

class MonsterManager;

class Game_top : public engine::Component, public engine::Single<Game_top> {
public:
    explicit Game_top(const data::Entity_top_data* top = &data::tables().Entity_top_data);

    // Sheet 0, row "top_stage" (the floor itself): `stg_grade` is the step the floor fights.
    const data::Entity_top_data* exl_top_data;
    int monster_now_count = 10;  // targets left in the current run

    // After each kill: the counter text, and the win at 0.
    void isTopClear() {}

private:
    void spawn_target(MonsterManager& mm);
    static void bump_target(MonsterManager& mm);
    void count_kill();

    Subscription battle_;
};

}  // namespace game
