#include "game/modes/game_pvp.hpp"

#include "game/ui/kit.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/battle/side_modes.hpp"
#include "game/core/numToStr.hpp"

namespace game {

// No target: the opponent stands in its place and fires back; the duel's clock ends the fight.
game_pvp::game_pvp() {
    if (!is_instance()) return;
    battle_ = side_modes().add(&game_scene1::isPvP,
                               {.spawn = [this](MonsterManager& mm) { spawn_opponent(mm); },
                                .hit = [this](MonsterManager&, const engine::BigInt& p) { take_hit(p); }});
}

void game_pvp::spawn_opponent(MonsterManager& mm) {
    int_total_dam_enemy = engine::BigInt();
    int_total_dam = engine::BigInt();
    ui::set_text(txt_total_dam_enemy, "0");
    ui::set_text(txt_total_dam, "0");
    mm.setPvpUsr();
    if (auto* sc = game_scene1::Instance()) sc->startPvp();
    mm.isalive = true;
}

void game_pvp::take_hit(const engine::BigInt& power) {
    int_total_dam_enemy += power;
    ui::set_text(txt_total_dam, numToStr::format(int_total_dam_enemy));
}

}  // namespace game
