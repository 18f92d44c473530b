#include "game/modes/Game_worldboss.hpp"

#include "game/ui/kit.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/side_modes.hpp"
#include "game/core/numToStr.hpp"

namespace game {

// The boss has no hit points: every hit adds to the fight's total, which the fight's clock ends.
Game_worldboss::Game_worldboss() {
    if (!is_instance()) return;
    battle_ =
        side_modes().add(&game_scene1::isWorldboss,
                         {.target = &MonsterManager::obj_monster_grp_world_boss,
                          .spawn = [this](MonsterManager& mm) { spawn_target(mm); },
                          .hit = [this](MonsterManager& mm, const engine::BigInt& p) { take_hit(mm, p); }});
}

void Game_worldboss::spawn_target(MonsterManager& mm) {
    td = engine::BigInt();
    ui::show(mm.obj_monster_grp, false);
    ui::show(mm.obj_monster_grp_dun1, false);
    ui::show(mm.obj_monster_hp_dun1, false);
    ui::show(mm.obj_monster_grp_world_boss, true);
}

void Game_worldboss::take_hit(MonsterManager& mm, const engine::BigInt& power) {
    mm.bump(mm.obj_monster_world_boss, 0.95f, "motionBack_world_boss",
            &MonsterManager::motionBack_world_boss);
    td += power;
    ui::set_text(txt_damage, numToStr::format(td));
}

}  // namespace game
