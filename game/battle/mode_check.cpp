/*
 * Decides whether a menu action may go ahead, from the mode flags on game_scene1 and two switches
 * in the store. The guards differ only in the list they hand to gate, which asks holds for each
 * reason and text for its message. Nothing is cached, so an answer is good for the moment of the
 * call. modeCheck_world_start also changes state: it can stop a boss fight and turn the switches
 * off.
 */
#include "game/battle/mode_check.hpp"

#include <initializer_list>

#include "engine/engine.hpp"
#include "game/battle/auto_mode.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"
#include "game/ui/kit.hpp"
#include "game/core/store.hpp"

namespace game {

namespace {

using R = mode_check::Reason;

// The first reason of `order` that holds refuses, with the refusal sound and its toast.
bool gate(std::initializer_list<R> order) {
    // The order picks the message when several reasons hold: with a boss fight on and boss_auto at
    // 1, modeCheck_dun reaches boss_fight first and repeat_or_auto is not tested. A missing Sound
    // or alert_toast drops the feedback, but the refusal stands.
    for (R r : order) {
        if (!mode_check::holds(r)) continue;
        if (auto* s = Sound::Instance()) s->PlayButtonArt2();
        if (auto* t = alert_toast::Instance()) t->alarm_msg(mode_check::text(r));
        return false;
    }
    return true;
}

// The five side modes, in the order the ordinary menus test them.
bool modes_gate() { return gate({R::tower, R::dungeon, R::world_boss, R::duel, R::week_dungeon}); }

}  // namespace

mode_check& mode_check::create(engine::GameObject& parent) {
    return ui::full(parent, "mode_check").add_component<mode_check>();
}

// Without a battle scene the flag reasons are false, so they refuse nothing; repeat_or_auto reads
// the store and can still hold.
bool mode_check::holds(Reason r) {
    auto* sc = game_scene1::Instance();
    switch (r) {
        case Reason::tower:
            return sc && sc->isTop;
        case Reason::dungeon:
            return sc && sc->isDungeon;
        case Reason::world_boss:
            return sc && sc->isWorldboss;
        case Reason::duel:
            return sc && sc->isPvP;
        case Reason::week_dungeon:
            return sc && sc->isWeekDungeon;
        case Reason::boss_fight:
            return sc && sc->isBosstime;
        case Reason::repeat_or_auto:
            return store::get(keys::boss_repeat) == 1 || store::get(keys::boss_auto) == 1;
    }
    return false;
}

const char* mode_check::text(Reason r) {
    switch (r) {
        case Reason::tower:
            return "탑 컨텐츠 중에는 할 수 없습니다";
        case Reason::dungeon:
            return "던전 중에는 할 수 없습니다";
        case Reason::world_boss:
            return "현상 수배 중에는 할 수 없습니다";
        case Reason::duel:
            return "결투 중에는 할 수 없습니다";
        case Reason::week_dungeon:
            return " 요일 던전 중에는 할 수 없습니다";
        case Reason::boss_fight:
            return "보스전 중에는 할 수 없습니다";
        case Reason::repeat_or_auto:
            return "보스 반복 및 자동 진행 중에는 할 수 없습니다";
    }
    return "";
}

// These three let a boss fight, boss repeat and auto progress pass; the guards below that call
// gate directly refuse them.
bool mode_check::modeCheck() { return modes_gate(); }
bool mode_check::modeCheck_dunwin() { return modes_gate(); }
bool mode_check::modeCheck_world() { return modes_gate(); }

bool mode_check::modeCheck2() {
    return gate(
        {R::tower, R::boss_fight, R::dungeon, R::world_boss, R::repeat_or_auto, R::duel, R::week_dungeon});
}

// Leaves out its own reason, duel, so a running duel does not refuse here; the next three guards
// omit their own mode in the same way.
bool mode_check::modeCheck_pvp() {
    return gate({R::boss_fight, R::tower, R::dungeon, R::world_boss, R::repeat_or_auto, R::week_dungeon});
}

bool mode_check::modeCheck_week_dun() {
    return gate({R::tower, R::boss_fight, R::dungeon, R::world_boss, R::repeat_or_auto, R::duel});
}

bool mode_check::modeCheck_dun() {
    return gate({R::tower, R::boss_fight, R::world_boss, R::repeat_or_auto, R::duel, R::week_dungeon});
}

bool mode_check::modeCheck_top() {
    return gate({R::boss_fight, R::dungeon, R::world_boss, R::repeat_or_auto, R::duel, R::week_dungeon});
}

bool mode_check::modeCheck_world_start() {
    // Tested before anything is changed, so a refusal leaves the boss fight and both switches as
    // they were.
    if (!modes_gate()) return false;
    // The world boss ends a boss fight and the two switches instead of refusing.
    auto* sc = game_scene1::Instance();
    if (sc && sc->isBosstime) sc->stopBoss();
    auto* am = auto_mode::Instance();
    if (store::get(keys::boss_repeat) == 1) {
        // The stored value is cleared even when auto_mode is absent and there is no button to
        // repaint.
        store::save(keys::boss_repeat, 0);
        auto_mode::paint(am ? am->bt_boss_repeat : nullptr, false);
        if (auto* t = alert_toast::Instance()) t->alarm_msg3("보스 반복이 취소되었습니다.");
    }
    if (store::get(keys::boss_auto) == 1) {
        store::save(keys::boss_auto, 0);
        auto_mode::paint(am ? am->bt_boss_auto : nullptr, false);
        if (auto* t = alert_toast::Instance()) t->alarm_msg3("자동 진행이 취소되었습니다.");
    }
    return true;
}

// No count is kept, so a single acttrue follows however many calls came before.
void mode_check::actfalse() {
    ui::show(obj_myinfo, false);
    ui::show(obj_rullet, false);
}

void mode_check::acttrue() {
    ui::show(obj_myinfo, true);
    ui::show(obj_rullet, true);
}

}  // namespace game
