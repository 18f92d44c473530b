#pragma once
// The world boss. For now its share of the battle while the fight has the screen: the boss, and the
// total damage with its text; the window, the fight, its ranking and its result come with the side
// modes.
#include "engine/base/bigint.hpp"
#include "engine/component.hpp"
#include "game/core/events.hpp"

namespace game {

class MonsterManager;

class Game_worldboss : public engine::Component, public engine::Single<Game_worldboss> {
public:
    Game_worldboss();

    engine::BigInt td;                         // total damage of the current fight
    engine::GameObject* txt_damage = nullptr;  // its on-screen number

private:
    void spawn_target(MonsterManager& mm);
    void take_hit(MonsterManager& mm, const engine::BigInt& power);

    Subscription battle_;
};

}  // namespace game
