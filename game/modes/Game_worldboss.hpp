#pragma once
// The world boss. For now only what the battle writes while the fight has the screen: the total
// damage and its text; the window, the fight, its ranking and its result come with the side modes.
#include "engine/base/bigint.hpp"
#include "engine/component.hpp"

namespace game {

class Game_worldboss : public engine::Component, public engine::Single<Game_worldboss> {
public:
    engine::BigInt td;                         // total damage of the current fight
    engine::GameObject* txt_damage = nullptr;  // its on-screen number
};

}  // namespace game
