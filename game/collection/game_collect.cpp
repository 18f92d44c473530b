/*
 * Works out which gun, helmet and knife sets are complete and holds one flag per set. create()
 * attaches the set table, start() sizes the three flag lists and then fills them through
 * setItemCollect(), which asks spec_manager about one set at a time. The lists need their size
 * before that call, because it walks over the entries already there.
 */
#include "game/collection/game_collect.hpp"

#include <algorithm>

#include "common/data/loader.hpp"
#include "engine/base/log.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/core/Communicator.hpp"

namespace game {

game_collect& game_collect::create(engine::GameObject& parent) {
    game_collect& c = parent.add_child("game_collect").add_component<game_collect>();
    c.item_collect = &data::tables().item_collect;
    return c;
}

void game_collect::start() {
    // A negative maximum counts as 0, since the cast to an unsigned size would turn it into a huge
    // length.
    arr_item_collect1.assign(static_cast<std::size_t>(std::max(gunMax, 0)), 0);
    arr_item_collect2.assign(static_cast<std::size_t>(std::max(helmetMax, 0)), 0);
    arr_item_collect3.assign(static_cast<std::size_t>(std::max(knifeMax, 0)), 0);
    for (int idx = 0; idx < 3; ++idx) setItemCollect(idx);
}

void game_collect::setItemCollect(int idx) {
    engine::log("setItemCollect Start");
    if (idx >= 0 && idx <= 2) {
        std::vector<int>& flags =
            idx == 0 ? arr_item_collect1 : (idx == 1 ? arr_item_collect2 : arr_item_collect3);
        for (std::size_t i = 0; i < flags.size(); ++i)
            flags[i] = spec_manager::set_complete(
                idx, item_collect ? item_collect->find(idx, static_cast<std::int64_t>(i)) : nullptr);
        if (idx == 2)
            for (std::size_t i = 0; i < flags.size(); ++i)
                engine::log("arr_item_collect3 > " + std::to_string(i + 1) + " : " +
                            std::to_string(flags[i]));
    }
    engine::log("setItemCollect End");
}

std::string game_collect::getMD5(std::string_view value) { return Communicator::getMD5(value); }

}  // namespace game
