#pragma once
// The tower mode. For now only what the battle reads and calls while a tower run has the screen;
// the window, the run, its timer and its results come with the side modes.
#include "engine/component.hpp"
#include "common/data/loader.hpp"

namespace game {

class Game_top : public engine::Component, public engine::Single<Game_top> {
public:
    explicit Game_top(const data::Entity_top_data* top = &data::tables().Entity_top_data)
        : exl_top_data(top) {}

    // Sheet 0, row "top_stage" (the floor itself): `stg_grade` is the step the floor fights.
    const data::Entity_top_data* exl_top_data;
    int monster_now_count = 10;  // targets left in the current run

    // After each kill: the counter text, and the win at 0.
    void isTopClear() {}
};

}  // namespace game
