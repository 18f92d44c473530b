#include "game/modes/Game_dungeon.hpp"

#include <array>
#include <string>

#include "game/ui/kit.hpp"
#include "common/data/cell.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/side_modes.hpp"
#include "game/core/Sound.hpp"

namespace game {

namespace {

// Row of monster_hp whose ordinary hit points a run of kind k (1 to 6) and level l (1 to 5) fights.
constexpr std::array<std::array<int, 5>, 6> kRows = {{
    {24, 44, 79, 99, 134},
    {209, 239, 269, 309, 344},
    {359, 379, 399, 419, 479},
    {359, 369, 389, 409, 439},
    {459, 479, 499, 519, 539},
    {559, 589, 619, 649, 679},
}};

}  // namespace

Game_dungeon::Game_dungeon() {
    if (!is_instance()) return;
    battle_ = side_modes().add(&game_scene1::isDungeon,
                               {.target = &MonsterManager::obj_monster_grp_dun1,
                                .bar = &MonsterManager::obj_monster_hp_dun1,
                                .spawn = [this](MonsterManager& mm) { spawn_target(mm); },
                                .hit = [this](MonsterManager& mm, const engine::BigInt&) { bump_target(mm); },
                                .kill = [this](MonsterManager& mm) { count_kill(mm); }});
}

void Game_dungeon::spawn_target(MonsterManager& mm) {
    using ui::show;
    show(mm.obj_monster_grp, false);
    show(mm.obj_monster_grp_dun1, true);
    show(mm.obj_monster_hp_dun1, true);
    show(mm.obj_monster_grp_world_boss, false);
    // All three every time, whatever the kind.
    auto& rnd = engine::app().random;
    const int a = rnd.range_int(0, 3);
    const int b = rnd.range_int(0, 10);
    const int c = rnd.range_int(0, 10);
    const int kind = nowTab;
    const int level = nowSubTab;
    static const std::string kNone;
    if (kind == 1) {
        ui::set_sprite(mm.obj_monster_dun1, battle::at(mm.spr_monster_dun1, a, kNone));
        ui::set_local_position(mm.obj_monster_grp_dun1, {120, -24, 0});
        ui::set_scale(mm.obj_monster_dun1, 1.2f);
    } else if (kind >= 2 && kind <= 6) {
        const bool second = kind == 2 || kind == 4;
        ui::set_sprite(mm.obj_monster_dun1, battle::at(second ? mm.spr_monster_dun2 : mm.spr_monster_dun3,
                                                           second ? b : c, kNone));
        ui::set_local_position(mm.obj_monster_grp_dun1, {6, -7, 0});
        ui::set_scale(mm.obj_monster_dun1, 0.6f);
    }
    if (mm.obj_monster_grp_dun1) mm.obj_monster_grp_dun1->rotation = {0, 0, 0};
    // A kind or level out of range keeps the hit points the last target had.
    if (kind >= 1 && kind <= 6 && level >= 1 && level <= 5 && mm.mon_hp)
        mm.hp = data::to_big(mm.mon_hp->row(kRows[kind - 1][level - 1]).hp);
}

void Game_dungeon::bump_target(MonsterManager& mm) {
    // The tanks of kind 1 take their hits without a bump.
    if (nowTab >= 2 && nowTab <= 6)
        mm.bump(mm.obj_monster_dun1, 0.58f, "motionBack_dun2", &MonsterManager::motionBack_dun2);
}

void Game_dungeon::count_kill(MonsterManager& mm) {
    const int kind = nowTab;
    if (kind == 1) {
        battle::sound(&Sound::PlayTankExplosion);
        if (mm.tank_die_effect) {
            ui::show(mm.tank_die_effect, true);
            ui::play_effect(mm.tank_die_effect);
        } else {
            engine::log("Game_dungeon: no tank explosion effect in the scene; the kill goes on");
        }
    } else if (kind >= 2 && kind <= 6) {
        battle::sound(&Sound::PlayMonsterDeath);
        mm.play_death_effect_dun2();
    }
    int* counts[] = {&monster_now_count,  &monster_now_count2, &monster_now_count3,
                     &monster_now_count4, &monster_now_count5, &monster_now_count6};
    int* left = kind >= 1 && kind <= 6 ? counts[kind - 1] : nullptr;
    if (left && *left >= 1) --*left;
    isDunClear();
}

}  // namespace game
