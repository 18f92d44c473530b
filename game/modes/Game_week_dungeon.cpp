#include "game/modes/Game_week_dungeon.hpp"

#include <string>

#include "game/ui/kit.hpp"
#include "common/data/cell.hpp"
#include "engine/engine.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/side_modes.hpp"

namespace game {

namespace {

constexpr int kRow = 449;  // every target has the ordinary hit points of step 450

}  // namespace

Game_week_dungeon::Game_week_dungeon() {
    if (!is_instance()) return;
    battle_ = side_modes().add(&game_scene1::isWeekDungeon,
                               {.target = &MonsterManager::obj_monster_grp_week_dun,
                                .bar = &MonsterManager::obj_monster_hp_week_dun,
                                .spawn = [this](MonsterManager& mm) { spawn_target(mm); },
                                .hit = [](MonsterManager& mm, const engine::BigInt&) { bump_target(mm); },
                                .kill = [this](MonsterManager&) { count_kill(); }});
}

void Game_week_dungeon::spawn_target(MonsterManager& mm) {
    ui::show(mm.obj_monster_grp, false);
    ui::show(mm.obj_monster_grp_top, false);
    ui::show(mm.obj_monster_hp_top, false);
    ui::show(mm.obj_monster_grp_world_boss, false);
    ui::show(mm.obj_monster_grp_week_dun, true);
    ui::show(mm.obj_monster_hp_week_dun, true);
    static const std::string kNone;
    ui::set_sprite(mm.obj_monster_week_dun,
                       battle::at(mm.spr_monster_week_dun, engine::app().random.range_int(0, 15), kNone));
    mm.hp = mm.mon_hp ? data::to_big(mm.mon_hp->row(kRow).hp) : engine::BigInt();
}

void Game_week_dungeon::bump_target(MonsterManager& mm) {
    mm.bump(mm.obj_monster_week_dun, 0.9f, "motionBack_week_dun", &MonsterManager::motionBack_week_dun);
}

void Game_week_dungeon::count_kill() {
    if (monster_now_count >= 1) --monster_now_count;
    isWeekClear();
}

}  // namespace game
