#pragma once
// The step-package offer: a blinking icon on the main screen while a step package is left to buy,
// and a pop-up that describes the next step from the package table. It also holds that table for
// every reader: the bonuses of the bought steps are row "package_step" - 1, none at 0
// (spec_manager::package_percent).
#include <array>
#include <string>

#include "common/data/loader.hpp"
#include "engine/component.hpp"

namespace game {

class game_package : public engine::Component, public engine::Single<game_package> {
public:
    // The icon's blinking is a per-frame look at the scene clock: it only draws, so an unseen run
    // skips it, and it adds no events to the battle's.
    explicit game_package(const data::exl_package* pack = &data::tables().exl_package) : exl_pack(pack) {
        set_updates(Updates::drawn);
    }

    engine::GameObject* win_package = nullptr;
    engine::GameObject* img_pack = nullptr;
    std::array<std::string, 2> spr_pack = {"icon_package1", "icon_package2"};
    int nowSpr = 0;
    engine::GameObject* txt_pack = nullptr;
    engine::GameObject* txt_title = nullptr;
    engine::GameObject* txt_effect = nullptr;
    engine::GameObject* txt_ruby = nullptr;
    engine::GameObject* txt_mile = nullptr;
    engine::GameObject* txt_ability = nullptr;
    engine::GameObject* txt_price = nullptr;
    // Sheet 0, one row per step package; read-only.
    const data::exl_package* exl_pack;
    engine::GameObject* package_effect1 = nullptr;
    engine::GameObject* package_effect2 = nullptr;
    int maxPackStep = 21;

    // The icon on `field` (the battle field) and the pop-up over `parent`.
    static game_package& create(engine::GameObject& parent, engine::GameObject& field);

    void start() override;
    void update() override;

    void openPackage();
    void closePackage();
    void setInit(int step);
    void repeatStop();
    void repeatStart();

    // Row `row` of sheet 0, or null past the table.
    const data::row::exl_package* row(int r) const;

    bool blinking() const { return blinking_; }

private:
    void start_blinking();
    void restart_close_effect();
    void end_offer();

    bool blinking_ = false;
    double next_blink_ = 0;
};

}  // namespace game
