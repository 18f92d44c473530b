/*
 * Ties the gacha tab's lock overlays to unlock rules read from the store. start() pairs the five
 * overlays with the rule table by position and gives each overlay's button a check of its kind.
 * check() asks open(), then either hides the overlay or refuses with a sound and the rule's toast.
 * Nothing here hides an overlay before a check runs, even if its rule is already met, and open()
 * reads the store afresh on every call.
 */
#include "game/items/garchar_lockChk.hpp"

#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/store.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

struct Rule {
    int kind;
    const char* toast;
};
// In the order of the overlays.
constexpr std::array<Rule, 5> kRules = {{{1, "관통 확률 LV300 달성 시 오픈"},
                                         {2, "치명타 확률 LV300 달성 시 오픈"},
                                         {7, "스테이지 7-50 클리어 시 오픈"},
                                         {8, "스테이지 9-50 클리어 시 오픈"},
                                         {9, "스테이지 15-50 클리어 시 오픈"}}};

}  // namespace

garchar_lockChk& garchar_lockChk::create(engine::GameObject& parent) {
    return parent.add_child("garchar_lockChk").add_component<garchar_lockChk>();
}

void garchar_lockChk::start() {
    auto* tm = tab_manager::Instance();
    if (!tm) return;
    engine::GameObject* locks[] = {tm->garchar_lock_grp1, tm->garchar_lock_grp2, tm->garchar_lock_grp3,
                                   tm->garchar_lock_grp4, tm->garchar_lock_grp5};
    // Rule i belongs to overlay i, so both lists must keep the same order. A missing overlay is
    // skipped, and its rule still answers check().
    for (std::size_t i = 0; i < kRules.size(); ++i) {
        if (!locks[i]) continue;
        garchar_lock_grp[i] = locks[i]->handle();
        const int kind = kRules[i].kind;
        if (auto* b = locks[i]->button()) b->on_click = [this, kind] { check(kind); };
    }
}

bool garchar_lockChk::open(int kind) {
    switch (kind) {
        case 1:
            return store::get(keys::enhence_lv(6)) >= 300;
        case 2:
            return store::get(keys::enhence_lv(5)) >= 300;
        case 7:
            // Fifty steps make a stage here: 7 x 50 = 350 is stage 7-50 itself, so step 350 is
            // still locked and 351 opens.
            return store::get(keys::step) > 350;
        case 8:
            return store::get(keys::step) > 450;
        case 9:
            return store::get(keys::step) > 750;
        default:
            return true;
    }
}

void garchar_lockChk::check(int kind) {
    for (std::size_t i = 0; i < kRules.size(); ++i) {
        if (kRules[i].kind != kind) continue;
        if (open(kind)) {
            ui::show(garchar_lock_grp[i], false);
        } else {
            refusal_sound();
            if (auto* t = alert_toast::Instance()) t->alarm_msg(kRules[i].toast);
        }
        return;
    }
}

}  // namespace game
