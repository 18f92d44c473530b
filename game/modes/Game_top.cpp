#include "game/modes/Game_top.hpp"

#include <algorithm>

#include "game/core/store.hpp"
#include "game/ui/kit.hpp"
#include "common/data/cell.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/side_modes.hpp"

namespace game {

Game_top::Game_top(const data::Entity_top_data* top) : exl_top_data(top) {
    if (!is_instance()) return;
    battle_ = side_modes().add(&game_scene1::isTop,
                               {.target = &MonsterManager::obj_monster_grp_top,
                                .bar = &MonsterManager::obj_monster_hp_top,
                                .spawn = [this](MonsterManager& mm) { spawn_target(mm); },
                                .hit = [](MonsterManager& mm, const engine::BigInt&) { bump_target(mm); },
                                .kill = [this](MonsterManager&) { count_kill(); }});
}

void Game_top::spawn_target(MonsterManager& mm) {
    ui::show(mm.obj_monster_grp, false);
    ui::show(mm.obj_monster_grp_top, true);
    ui::show(mm.obj_monster_hp_top, true);
    ui::show(mm.obj_monster_grp_world_boss, false);
    ui::set_sprite(mm.obj_monster_top, mm.spr_monster_top);
    // The row is the floor itself; its grade names the step whose ordinary target it fights.
    const int g = exl_top_data ? data::to_int(exl_top_data->row(store::get(keys::top_stage)).stg_grade) : 1;
    mm.hp = mm.ordinary_hp(std::clamp(g, 1, MonsterManager::kLastStep));
}

void Game_top::bump_target(MonsterManager& mm) {
    mm.bump(mm.obj_monster_top, 0.9f, "motionBack_top_mon", &MonsterManager::motionBack_top_mon);
}

void Game_top::count_kill() {
    if (monster_now_count >= 1) --monster_now_count;
    isTopClear();
}

}  // namespace game
