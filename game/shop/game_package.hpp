#pragma once
// The step-package offer. For now only the package table that the battle's damage and kill gold
// read; the offer window, its icon and the purchases come with the shop.
#include "engine/component.hpp"
#include "common/data/loader.hpp"

namespace game {

class game_package : public engine::Component, public engine::Single<game_package> {
public:
    explicit game_package(const data::exl_package* pack = &data::tables().exl_package) : exl_pack(pack) {}

    // Sheet 0, one row per step package; read-only.
    const data::exl_package* exl_pack;
};

}  // namespace game
