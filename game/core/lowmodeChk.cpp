/*
 * Hides the main screen's effects and stops the package icon on entering low power, then brings
 * back on leaving only what the current state allows.
 */
#include "game/core/lowmodeChk.hpp"

#include "game/battle/MonsterManager.hpp"
#include "game/battle/cooltime.hpp"
#include "game/core/store.hpp"
#include "game/shop/game_package.hpp"
#include "game/ui/kit.hpp"

namespace game {

lowmodeChk& lowmodeChk::create(engine::GameObject& parent) {
    return parent.add_child("lowmodeChk").add_component<lowmodeChk>();
}

void lowmodeChk::start() {
    // A link that is already set is kept.
    if (auto* mm = MonsterManager::Instance(); mm && !boss_effect) boss_effect = mm->bt_boss_effect;
}

void lowmodeChk::setLowmode() {
    for (const auto& e : bt_effect) ui::show(e, false);
    ui::show(boss_effect, false);
    if (auto* p = game_package::Instance()) p->repeatStop();
}

void lowmodeChk::LowmodeOff() {
    for (const auto& e : bt_effect) ui::show(e, true);
    // The boss button's effect only when the button is ready.
    auto* cool = cooltime::Instance();
    // A skill filter still above 0 means the cooldown is running, so the effect stays hidden.
    if (cool && cool->canUseSkill && ui::bar(cool->skillFilter) <= 0) {
        ui::show(boss_effect, true);
        if (auto* mm = MonsterManager::Instance()) ui::play_effect(mm->bt_boss_effect);
    }
    // Step 20 still restarts the icon; 21 does not.
    if (store::get(keys::package_step) <= 20)
        if (auto* p = game_package::Instance()) p->repeatStart();
}

}  // namespace game
