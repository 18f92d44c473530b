/*
 * Fills the cache once at start and derives the drop bonus from the grade.
 */
#include "game/core/data_manager.hpp"

#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "game/core/store.hpp"

namespace game {

void data_manager::start() {
    // Without an engine the defaults stay.
    if (!engine::has_app()) return;
    auto& eng = engine::app();
    rank = store::get(keys::rank);
    mark = store::get(keys::mark);
    setRankDrop(mark);
    dei = eng.device().unique_id();
}

// Grade 12 gives 5 * 3 = 15.
void data_manager::setRankDrop(int m) { rankDrop = m >= 10 && m <= 19 ? 5 * (m - 9) : 0; }

}  // namespace game
