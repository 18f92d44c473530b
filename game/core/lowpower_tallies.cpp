#include "game/core/lowpower_tallies.hpp"

namespace game {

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
