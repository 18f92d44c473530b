#include "game/battle/stage_chk.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "game/battle/background.hpp"
#include "game/battle/game_scene1.hpp"

namespace game {

stage_chk::Pos stage_chk::convert(int step) {
    int s = std::clamp(step, 1, kSteps);
    if (s % kSubStages == 0) return {s / kSubStages, kSubStages};
    return {s / kSubStages + 1, s % kSubStages};
}

int stage_chk::write_pair() {
    auto& prefs = engine::app().prefs;
    Pos p = convert(prefs.get_int("step"));
    prefs.set_int("stage", p.stage);
    prefs.set_int("substage", p.substage);
    prefs.save();
    return p.stage;
}

void stage_chk::setStage() {
    int before = engine::app().prefs.get_int("stage");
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
    if (scene->isDungeon || scene->isWorldboss || scene->isTop || scene->isWeekDungeon || scene->isPvP) {
        if (auto* bg = background::Instance()) bg->setBg(engine::app().prefs.get_int("stage"));
    }
}

}  // namespace game
