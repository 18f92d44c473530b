#pragma once
// The duel opponent's gun: how often the simulated opponent fires and how hard each shot hits,
// rolled from the opponent record that game_pvp holds. The chains are the player's damage model's
// (spec_manager) in their reduced form; nothing of the player's own state is read.
#include <array>

#include "common/data/loader.hpp"
#include "engine/base/bigint.hpp"
#include "engine/component.hpp"
#include "game/battle/spec_manager.hpp"

namespace game {

class pvp_usr_spec_manager : public engine::Component, public engine::Single<pvp_usr_spec_manager> {
public:
    pvp_usr_spec_manager();

    // Seconds between two opponent shots; before the first roll the value the scene set.
    float speed = 0.75f;
    engine::BigInt power;  // the last rolled opponent hit
    bool isCritical = false;
    int criticalStep = 0;  // 0 none, 1 critical, 2 penetration, 3 head-shot, 4 super
    std::array<float, spec_manager::kSpeedSteps> itme4_speed_float{};
    const data::enhence* en_table;
    const data::item_table_edit* itemTb_edit;
    const data::item_supply* exl_supply;
    const data::exl_level* exl_level;

    // Its start fills the register's values per registration, which the stat sheet's attack reads.
    void start() override;
    // The interval, then one hit into power, isCritical and criticalStep, from game_pvp's
    // opponent fields as they are now. Without a duel's record every value reads as 0.
    void setSpec();

private:
    int foodbf = 30;  // percent per food item
    spec_manager::Reduced chains_;
};

}  // namespace game
