/*
 * Counts kills and gold from events while the low-power screen is up, asking for a redraw after
 * each one.
 */
#include "game/core/lowpower_tallies.hpp"

#include "game/core/store.hpp"
#include "engine/engine.hpp"

namespace game {

lowpower_tallies::lowpower_tallies() {
    // An object that is not the registered instance does not subscribe, so one event is not
    // tallied twice.
    if (!is_instance()) return;
    on_kill_ = events().on<Kill>([this](const Kill& k) {
        if (!store::low_power()) return;
        ++(k.boss ? cnt_kill_boss_monster : cnt_kill_monster);
        setText_LwPwr();
        setStauts_LwPwr();
    });
    // Every change while the screen is up, spent or earned, by its signed amount.
    on_gold_ = events().on<GoldChanged>([this](const GoldChanged& g) {
        // Gold changed outside the screen is left out.
        if (!store::low_power()) return;
        cnt_gold += g.amount;
        setText_LwPwr();
        setStauts_LwPwr();
    });
}

void lowpower_tallies::clear_tallies() {
    cnt_gold = 0;
    cnt_drop_item = 0;
    cnt_rullet_tick = 0;
    cnt_dun_ticket = 0;
    cnt_jr_ticket = 0;
    cnt_kill_monster = 0;
    cnt_kill_boss_monster = 0;
}

}  // namespace game
