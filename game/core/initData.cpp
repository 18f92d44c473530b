#include "game/core/initData.hpp"

#include "common/account/first_run.hpp"
#include "game/battle/stage_chk.hpp"
#include "game/core/store.hpp"

namespace game {

initData& initData::create(engine::GameObject& parent) {
    return parent.add_child("initData").add_component<initData>();
}

void initData::write_defaults() {
    engine::Prefs& p = store::prefs();
    for (const rules::DefaultGroup& group : rules::first_run_defaults()) {
        // One group: written only while its guard key is missing, then saved.
        if (store::has(p, group.guard)) continue;
        for (const rules::Default& d : group.writes) store::put(p, d.key, d.value);
        store::save();
    }
    // At every start: gold-stat levels 8 and 9 never stay at 0, whatever the store held.
    for (int level : {8, 9})
        if (store::get(keys::enhence_lv(level)) == 0) store::set(keys::enhence_lv(level), 1);
    // While missing, the dungeon's auto runs start from the tickets held.
    if (!store::has(keys::dun_auto_cnt)) store::set(keys::dun_auto_cnt, store::get(keys::dun_ticket));
    store::save();

    // At every start: "stage" and "substage" from "step".
    if (auto* chk = stage_chk::Instance()) {
        chk->setStage_start();
    } else {
        // The title scene may run without the step index; the pair must be written all the same.
        stage_chk::Pos pos = stage_chk::convert(store::get(keys::step));
        store::set(keys::stage, pos.stage);
        store::set(keys::substage, pos.substage);
        store::save();
    }
}

}  // namespace game
