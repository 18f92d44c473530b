#pragma once
// The duel. For now its share of the battle while a duel has the screen: the opponent, the two
// damage totals with their texts and the opponent's equipped grades; the window, the opponent
// record, the duel clock and the result come with the side modes.
#include "engine/base/bigint.hpp"
#include "engine/component.hpp"
#include "game/core/events.hpp"

namespace game {

class MonsterManager;

class game_pvp : public engine::Component, public engine::Single<game_pvp> {
public:
    game_pvp();

    engine::BigInt int_total_dam_enemy;                 // what the player has dealt
    engine::BigInt int_total_dam;                       // what the opponent has dealt
    engine::GameObject* txt_total_dam = nullptr;        // text of int_total_dam_enemy
    engine::GameObject* txt_total_dam_enemy = nullptr;  // text of int_total_dam

    // The opponent's equipped grade - 1 of each kind, from the opponent record.
    int pvp_usr_e_gun = 0;
    int pvp_usr_e_hand = 0;
    int pvp_usr_e_helmet = 0;
    int pvp_usr_e_jjokki = 0;
    int pvp_usr_e_knife = 0;
    int pvp_usr_e_foot = 0;

private:
    void spawn_opponent(MonsterManager& mm);
    void take_hit(const engine::BigInt& power);

    Subscription battle_;
};

}  // namespace game
