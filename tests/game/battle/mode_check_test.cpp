// The mode gate: each guard names the first reason of its own order, or lets the action go on.
#include <functional>
#include <string>
#include <vector>

#include "battle_fixture.hpp"

namespace battle_test {
namespace {

using game::mode_check;
using ModeGate = BattleTest;

// Refusal texts are compared whole with the message on screen, so spacing counts, including the
// leading space of kWeek.
const char* const kTower = "탑 컨텐츠 중에는 할 수 없습니다";
const char* const kDungeon = "던전 중에는 할 수 없습니다";
const char* const kWorld = "현상 수배 중에는 할 수 없습니다";
const char* const kDuel = "결투 중에는 할 수 없습니다";
const char* const kWeek = " 요일 던전 중에는 할 수 없습니다";
const char* const kBoss = "보스전 중에는 할 수 없습니다";
const char* const kSwitch = "보스 반복 및 자동 진행 중에는 할 수 없습니다";

TEST_F(ModeGate, EachGuardRefusesWithTheFirstReasonOfItsOwnOrder) {
    begin();
    auto* gate = mode_check::Instance();
    using Guard = bool (mode_check::*)();
    // One row of the table: a guard as a member pointer, the state to set up, and the refusal
    // expected. Rows that set two flags at once pin down which reason the guard checks first.
    struct Case {
        const char* name;
        Guard guard;
        std::function<void()> set;  // what holds
        const char* refusal;        // nullptr: goes on
    };
    // Builds a setter that writes all six flags and the repeat switch, so nothing is left over
    // from the previous case. The values are captured by copy because the setter runs later, in
    // the loop, when these parameters are gone.
    auto flags = [this](bool top, bool dun, bool world, bool pvp, bool week, bool boss, int repeat) {
        return [=, this] {
            sc->isTop = top;
            sc->isDungeon = dun;
            sc->isWorldboss = world;
            sc->isPvP = pvp;
            sc->isWeekDungeon = week;
            sc->isBosstime = boss;
            prefs.set_int("boss_repeat", repeat);
        };
    };
    // The same state can give different answers: a boss fight passes modeCheck but stops
    // modeCheck2, and modeCheck2 names the tower before the boss while modeCheck_pvp does the
    // reverse. A start guard leaves out its own mode, as modeCheck_top does with isTop.
    std::vector<Case> cases = {
        {"menus pass a boss fight", &mode_check::modeCheck, flags(0, 0, 0, 0, 0, 1, 1), nullptr},
        {"menus: tower before dungeon", &mode_check::modeCheck, flags(1, 1, 0, 0, 0, 0, 0), kTower},
        {"menus: duel before week", &mode_check::modeCheck_dunwin, flags(0, 0, 0, 1, 1, 0, 0), kDuel},
        {"world window: week", &mode_check::modeCheck_world, flags(0, 0, 0, 0, 1, 0, 0), kWeek},
        {"stage move: tower before boss", &mode_check::modeCheck2, flags(1, 0, 0, 0, 0, 1, 0), kTower},
        {"stage move: boss fight", &mode_check::modeCheck2, flags(0, 0, 0, 0, 0, 1, 1), kBoss},
        {"stage move: switch before duel", &mode_check::modeCheck2, flags(0, 0, 0, 1, 0, 0, 1), kSwitch},
        {"duel window: boss before tower", &mode_check::modeCheck_pvp, flags(1, 0, 0, 0, 0, 1, 0), kBoss},
        {"duel window: no duel reason", &mode_check::modeCheck_pvp, flags(0, 0, 0, 1, 0, 0, 0), nullptr},
        {"week start: no week reason", &mode_check::modeCheck_week_dun, flags(0, 0, 0, 0, 1, 0, 0), nullptr},
        {"week start: duel", &mode_check::modeCheck_week_dun, flags(0, 0, 0, 1, 0, 0, 0), kDuel},
        {"dungeon start: no dungeon reason", &mode_check::modeCheck_dun, flags(0, 1, 0, 0, 0, 0, 0), nullptr},
        {"dungeon start: world before switch", &mode_check::modeCheck_dun, flags(0, 0, 1, 0, 0, 0, 1),
         kWorld},
        {"tower start: switch", &mode_check::modeCheck_top, flags(0, 0, 0, 0, 0, 0, 1), kSwitch},
        {"tower start: boss before dungeon", &mode_check::modeCheck_top, flags(0, 1, 0, 0, 0, 1, 0), kBoss},
        {"tower start: no tower reason", &mode_check::modeCheck_top, flags(1, 0, 0, 0, 0, 0, 0), nullptr},
        {"world start: dungeon", &mode_check::modeCheck_world_start, flags(0, 1, 0, 0, 0, 0, 0), kDungeon},
    };
    for (const Case& c : cases) {
        c.set();
        // Without this, a case that should pass would still read the refusal of the case before
        // it.
        clear_banners();
        std::size_t refusals = heard("button_art1");
        at(eng.now() + 0.2);  // the refusal sound re-arms in 0.1 s
        // Counted again after the wait, so a sound played while the clock ran is not put down to
        // the guard.
        refusals = heard("button_art1");
        bool go = (gate->*c.guard)();
        // A guard returns true to let the action go on, which the table marks with a null refusal.
        // A refusal must also show its text and play the sound exactly once.
        EXPECT_EQ(go, c.refusal == nullptr) << c.name;
        EXPECT_EQ(msg(), c.refusal ? c.refusal : "") << c.name;
        EXPECT_EQ(heard("button_art1"), refusals + (c.refusal ? 1 : 0)) << c.name;
    }
}

TEST_F(ModeGate, TheWorldBossStartEndsAFightAndTheSwitchesInsteadOfRefusing) {
    begin();
    at(29);
    press_boss();
    at(32);
    // Both switches are turned on while the fight runs, so the guard meets at once the two states
    // that modeCheck2 and modeCheck_top refuse.
    prefs.set_int("boss_repeat", 1);
    prefs.set_int("boss_auto", 1);
    at(32.5);
    clear_banners();
    std::size_t refusals = heard("button_art1");
    EXPECT_TRUE(mode_check::Instance()->modeCheck_world_start());
    EXPECT_FALSE(sc->isBosstime);
    EXPECT_EQ(stage_banner(), "보스모드가 종료되었습니다.");
    EXPECT_EQ(prefs.get_int("boss_repeat"), 0);
    EXPECT_EQ(prefs.get_int("boss_auto"), 0);
    EXPECT_EQ(msg3(), "자동 진행이 취소되었습니다.");  // the second of its two toasts
    // Clearing the stored switch is not enough: the button has to be repainted in its off colour
    // as well.
    EXPECT_EQ(am->bt_boss_repeat->image()->color, game::auto_mode::kOff);
    // Neither the refusal sound nor the refusal text may appear, since the action goes ahead.
    EXPECT_EQ(heard("button_art1"), refusals);
    EXPECT_EQ(msg(), "");
}

TEST_F(ModeGate, SideModesHideThePlayerPanelAndTheRoulette) {
    auto* gate = mode_check::Instance();
    // Stand-alone objects under the scene root take the place of the panel and the roulette, so
    // the test sees just what actfalse and acttrue do to the two links. The battle itself is not
    // begun.
    auto& info = eng.scenes.root().add_child("obj_myinfo");
    auto& rullet = eng.scenes.root().add_child("obj_rullet");
    gate->obj_myinfo = &info;
    gate->obj_rullet = &rullet;
    gate->actfalse();
    EXPECT_FALSE(info.shown());
    EXPECT_FALSE(rullet.shown());
    gate->acttrue();
    EXPECT_TRUE(info.shown());
    EXPECT_TRUE(rullet.shown());
}

}  // namespace
}  // namespace battle_test
