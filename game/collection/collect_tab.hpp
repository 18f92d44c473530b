#pragma once
// The strip of three tabs over the collection tab: 0 the register, 1 the reward pieces the
// weekday dungeon pays, 2 the bullets the dungeon pays. The lists show each piece's name, how
// many are held and the bonus of those held, from the medal table's sheets 1 and 2; the side
// modes redraw them right after paying a piece. The damage model applies the pieces itself.
#include <array>
#include <string>
#include <vector>

#include "common/data/tables.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "game/core/events.hpp"

namespace game {

class collect_tab : public engine::Component, public engine::Single<collect_tab> {
public:
    static constexpr int kTabs = 3;
    static constexpr int kPieces = 19;
    static constexpr int kBullets = 5;

    // The tab windows (0 is the register's own window) and buttons.
    std::array<engine::GameObject*, kTabs> win_tab{};
    std::array<engine::GameObject*, kTabs> img_bt{};
    std::array<std::string, 2> spr_bt{"tab_off", "tab_on"};  // [0] the other tabs, [1] the chosen one
    const data::hoonjang* exl_collect = nullptr;
    // Rows by child: 3 name, 4 (its first child) effect name, 7 count, 8 effect line.
    std::vector<engine::GameObject*> list_parch, list_bullet;

    // The component, the two list windows and the strip under `parent`; start() hangs them in the
    // collection tab over the register's window.
    static collect_tab& create(engine::GameObject& parent);

    void start() override;

    void click_tab(int tab);
    void reFresh_collect2();
    void reFresh_collect3();

private:
    engine::GameObject* holder_ = nullptr;
    Subscription on_bullets_;
};

}  // namespace game
