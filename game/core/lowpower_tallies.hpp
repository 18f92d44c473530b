#pragma once
// The low-power state shared by the whole game. "lowpower" (preference) is 1 while the low-power
// screen is up (store::low_power() tells); "lowpower_mode1" to "lowpower_mode3" switch off damage numbers, bullets and the
// gold effect whether the screen is up or not.
//
// While the screen is up the battle, the drops and the gold keep tallies of what the stay earned.
// They live on the settings component (game_setting derives from lowpower_tallies and draws them).
// The kills and the gold are heard as events (Kill, GoldChanged); a feature without one raises a
// tally through the instance and asks for the redraw right after:
//
//   if (auto* t = lowpower_tallies::Instance()) { ++t->cnt_drop_item; t->setText_LwPwr(); }
#include "engine/base/bigint.hpp"
#include "engine/component.hpp"
#include "game/core/events.hpp"

namespace game {

class lowpower_tallies : public engine::Single<lowpower_tallies> {
public:
    lowpower_tallies();
    virtual ~lowpower_tallies() = default;

    engine::BigInt cnt_gold;        // gold earned (or spent) since entering
    int cnt_drop_item = 0;          // stage field item drops
    int cnt_rullet_tick = 0;        // roulette ticket drops
    int cnt_dun_ticket = 0;         // dungeon ticket drops
    int cnt_jr_ticket = 0;          // refining stone drops
    int cnt_kill_monster = 0;       // kills on the stages
    int cnt_kill_boss_monster = 0;  // boss kills on the stages

    // Every tally back to 0 (entering and leaving the screen).
    void clear_tallies();

    // Redraw the tally texts, and the elapsed time with the battery; the screen draws them.
    virtual void setText_LwPwr() {}
    virtual void setStauts_LwPwr() {}

private:
    Subscription on_kill_;
    Subscription on_gold_;
};

}  // namespace game
