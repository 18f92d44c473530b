/*
 * Turns the stored step into its stage and substage, saves both, and hands the background a stage
 * number only when the picture may have to change.
 */
#include "game/battle/stage_chk.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "game/battle/background.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/core/store.hpp"

namespace game {

stage_chk::Pos stage_chk::convert(int step) {
    // Multiples of 50 close a stage instead of opening the next: 50 gives 1-50, 51 gives 2-1.
    int s = std::clamp(step, 1, kSteps);
    if (s % kSubStages == 0) return {s / kSubStages, kSubStages};
    return {s / kSubStages + 1, s % kSubStages};
}

int stage_chk::write_pair() {
    Pos p = convert(store::get(keys::step));
    store::set(keys::stage, p.stage);
    store::set(keys::substage, p.substage);
    store::save();
    return p.stage;
}

void stage_chk::setStage() {
    // Must be read before write_pair overwrites the key, or no change would ever be seen.
    int before = store::get(keys::stage);
    int now = write_pair();
    auto* scene = game_scene1::Instance();
    bool mode_backdrop = scene && (scene->isDungeon || scene->isWorldboss);
    if (now != before || mode_backdrop) {
        if (auto* bg = background::Instance()) bg->setBg(now);
    }
}

void stage_chk::setStage_start() { write_pair(); }

void stage_chk::setRecentStage() {
    auto* scene = game_scene1::Instance();
    if (!scene) return;
    if (scene->side_mode()) {
        if (auto* bg = background::Instance()) bg->setBg(store::get(keys::stage));
    }
}

}  // namespace game
