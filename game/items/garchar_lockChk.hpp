#pragma once
// The unlock rules of the gacha kinds: helmets open at penetration chance LV300, vests at critical
// chance LV300, food after stage 7-50, knives after 9-50 and pistols after 15-50; guns, gloves,
// boots and supplies are always open. A check of a locked kind refuses with the sound and the
// requirement toast; of an open kind it lifts the kind's lock overlay on the gacha tab.
#include <array>

#include "engine/component.hpp"

namespace game {

class garchar_lockChk : public engine::Component, public engine::Single<garchar_lockChk> {
public:
    // The lock overlays of helmet, vest, food, knife and pistol on the gacha tab (the main
    // screen's; any may be missing).
    std::array<engine::ObjectHandle, 5> garchar_lock_grp{};

    static garchar_lockChk& create(engine::GameObject& parent);
    // Takes the main screen's five overlays and binds each to its kind's check.
    void start() override;

    // Whether kind 1 to 9 may be drawn now; a kind outside 1 to 9 has no rule.
    static bool open(int kind);
    // The check of `kind`'s rule, as its button calls it; nothing for a kind without a rule.
    void check(int kind);

    void helmetGarcharChk() { check(1); }
    void jjokkiGarcharChk() { check(2); }
    void foodGarcharChk() { check(7); }
    void knifeGarcharChk() { check(8); }
    void smallGunGarcharChk() { check(9); }
};

}  // namespace game
