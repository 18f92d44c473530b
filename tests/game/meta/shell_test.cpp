// The main screen's shell: the bottom tabs behind their gates, the lock overlays, the gacha locks,
// the side groups, the badges, the press pulse and the plain windows, in "MainScene".
#include <gtest/gtest.h>

#include "game/battle/game_scene1.hpp"
#include "game/core/events.hpp"
#include "game/growth/bottom_tab_enhence_list.hpp"
#include "game/meta/Game_mission.hpp"
#include "game/meta/buttonMotion.hpp"
#include "game/meta/guide_quest.hpp"
#include "game/meta/mark_controler.hpp"
#include "game/meta/menu_lock.hpp"
#include "game/meta/system_message.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/meta/ui_controler.hpp"
#include "game/ui/kit.hpp"
#include "game/meta/meta_scene.hpp"

namespace {

using game::tab_manager;
using game::ui::shown;

class Shell : public meta_test::MetaScene {
protected:
    tab_manager& tabs() { return *tab_manager::Instance(); }
    game::menu_lock& locks() { return *game::menu_lock::Instance(); }
    bool window(int i) { return shown(tabs().win_tab[static_cast<std::size_t>(i)]); }
    // A press on bottom tab idx, as the player makes it (the guide's help, open at the start, is
    // closed first).
    void press_tab(int idx) {
        game::ui::show(game::guide_quest::Instance()->window_guide_help, false);
        eng.advance(0.2);  // past the button sounds' shared throttle
        ASSERT_TRUE(eng.input.press("Canvas/grp_bottom/grp_bottom_tab/bt_tab" + std::to_string(idx)));
    }
};

// The tab gates and the overlays over the same buttons describe the same unlocks.
TEST_F(Shell, TabGatesAndLockOverlaysAgreeOnEveryUnlock) {
    struct Case {
        int guide, step, tab;
        bool opens;
        int lock;  // overlay over the tab's button
        const char* needle;  // in the refusal
    };
    const Case cases[] = {
        {2, 1, tab_manager::kGacha, false, 2, "가이드 퀘스트 3단계"},
        {3, 1, tab_manager::kGacha, true, 2, nullptr},
        {3, 1, tab_manager::kItems, false, 0, "아이템 창이 활성화됩니다."},
        {4, 1, tab_manager::kItems, true, 0, nullptr},
        {4, 1, tab_manager::kMission, false, 1, "업적이 활성화됩니다."},
        {5, 1, tab_manager::kMission, true, 1, nullptr},
        {11, 1, tab_manager::kCollection, false, 3, "수집이 가능합니다."},
        {12, 1, tab_manager::kCollection, true, 3, nullptr},
        {13, 20, tab_manager::kMedal, false, 4, "(스테이지 1-20 보스 클리어)"},
        {13, 21, tab_manager::kMedal, true, 4, nullptr},
    };
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE("guide " + std::to_string(c.guide) + " step " + std::to_string(c.step) + " tab " +
                     std::to_string(c.tab));
        prefs.set_int("guide", c.guide);
        prefs.set_int("step", c.step);
        locks().setLock();
        EXPECT_EQ(shown(locks().bt_lock[static_cast<std::size_t>(c.lock)]), !c.opens);
        tabs().tab(tab_manager::kEnhence);
        clear_banners();
        const std::size_t clicks = heard("button_click");
        press_tab(c.tab);
        EXPECT_EQ(heard("button_click"), clicks + 1);
        if (c.opens) {
            EXPECT_EQ(system_msg(), "");
            if (c.tab == tab_manager::kMission) {
                EXPECT_EQ(tabs().int_nowtab, tab_manager::kEnhence);
                EXPECT_TRUE(window(tab_manager::kEnhence));
                // The mission window opens over the tab; it covers the bar until it is closed.
                auto& missions = *game::Game_mission::Instance();
                EXPECT_TRUE(shown(missions.win_mission));
                missions.closeWindow();
            } else {
                EXPECT_EQ(tabs().int_nowtab, c.tab);
                EXPECT_TRUE(window(c.tab));
                EXPECT_FALSE(window(tab_manager::kEnhence));
            }
        } else {
            EXPECT_NE(system_msg().find(c.needle), std::string::npos) << system_msg();
            EXPECT_EQ(tabs().int_nowtab, tab_manager::kEnhence);
            // The overlay tells the same.
            clear_banners();
            locks().bt_menuLock(c.lock);
            EXPECT_NE(system_msg().find(c.needle), std::string::npos);
        }
    }
}

TEST_F(Shell, GachaTabKeepsTheItemWindowOpenAndSetsItsLocksEachTime) {
    prefs.set_int("guide", 13);
    prefs.set_int("step", 400);
    prefs.set_int("enhence6_lv", 300);
    begin();
    press_tab(tab_manager::kGacha);
    EXPECT_EQ(tabs().int_nowtab, tab_manager::kGacha);
    EXPECT_TRUE(window(tab_manager::kGacha));
    EXPECT_TRUE(window(tab_manager::kItems));
    EXPECT_FALSE(shown(tabs().garchar_lock_grp1));
    EXPECT_TRUE(shown(tabs().garchar_lock_grp2));
    EXPECT_FALSE(shown(tabs().garchar_lock_grp3));
    EXPECT_TRUE(shown(tabs().garchar_lock_grp4));
    EXPECT_TRUE(shown(tabs().garchar_lock_grp5));
    prefs.set_int("step", 800);
    press_tab(tab_manager::kGacha);
    EXPECT_FALSE(shown(tabs().garchar_lock_grp4));
    EXPECT_FALSE(shown(tabs().garchar_lock_grp5));
}

TEST_F(Shell, RefusalsLeaveTheTabAsItWas) {
    prefs.set_int("guide", 13);
    prefs.set_int("step", 100);
    begin();
    press_tab(tab_manager::kShop);
    ASSERT_EQ(tabs().int_nowtab, tab_manager::kShop);

    // A side mode: only tab 0 opens; the others are refused by the mode gate before any click.
    auto* sc = game::game_scene1::Instance();
    sc->isDungeon = true;
    std::size_t clicks = heard("button_click");
    press_tab(tab_manager::kItems);
    EXPECT_EQ(heard("button_click"), clicks);
    EXPECT_EQ(msg(), "던전 중에는 할 수 없습니다");
    EXPECT_EQ(tabs().int_nowtab, tab_manager::kShop);
    press_tab(tab_manager::kEnhence);
    EXPECT_EQ(tabs().int_nowtab, tab_manager::kEnhence);
    sc->isDungeon = false;

    // A held buy button of the gold stat list: the click and nothing else.
    auto& list = *game::bottom_tab_enhence_list::Instance();
    list.bool_btDown = true;
    clicks = heard("button_click");
    press_tab(tab_manager::kShop);
    EXPECT_EQ(heard("button_click"), clicks + 1);
    EXPECT_EQ(tabs().int_nowtab, tab_manager::kEnhence);
    list.bool_btDown = false;

    // Offline: the click and the no-internet alert.
    eng.device().set_network_reachable(false);
    press_tab(tab_manager::kShop);
    EXPECT_EQ(tabs().int_nowtab, tab_manager::kEnhence);
    EXPECT_TRUE(shown_at("alertMessage/win_alertMessage") || shown_at("alertMessage/win_alert_inet_Message"));
    EXPECT_FALSE(window(tab_manager::kShop));
}

TEST_F(Shell, AFeatureAttachesItsWindowAndHearsItsTabOpen) {
    prefs.set_int("guide", 13);
    begin();
    engine::GameObject& win = eng.scenes.root().add_child("win_item");
    tabs().attach(tab_manager::kItems, win);
    EXPECT_EQ(win.parent(), tabs().win_tab[tab_manager::kItems]);
    std::vector<int> opened;
    game::Subscription s = game::events().on<game::TabOpened>([&](const game::TabOpened& t) { opened.push_back(t.idx); });
    press_tab(tab_manager::kItems);
    EXPECT_TRUE(win.visible());
    press_tab(tab_manager::kEnhence);
    EXPECT_FALSE(win.visible());
    EXPECT_EQ(opened, (std::vector<int>{tab_manager::kItems, tab_manager::kEnhence}));
}

TEST_F(Shell, SideGroupsFoldUnlessASideModeRuns) {
    begin();
    auto& u = *game::ui_controler::Instance();
    EXPECT_TRUE(u.left_isOpen && u.right_isOpen);
    u.left_slider();
    EXPECT_FALSE(u.left_isOpen);
    EXPECT_FALSE(shown(u.obj_left_grp));
    EXPECT_EQ(text_of(u.txt_left_grp), "▼");
    game::game_scene1::Instance()->isTop = true;
    u.left_slider();
    EXPECT_FALSE(u.left_isOpen);
    u.open_slider();
    EXPECT_TRUE(u.left_isOpen && u.right_isOpen);
    EXPECT_EQ(text_of(u.txt_right_grp), "▲");
    u.hien_slider();
    EXPECT_FALSE(shown(u.obj_left_grp) || shown(u.obj_right_grp));
    EXPECT_EQ(text_of(u.txt_left_grp), "▼");
}

TEST_F(Shell, BadgesWindowsAndThePressPulse) {
    // Both attendance tracks claimed today, so the attendance badge starts dark.
    prefs.set_text("atd_rwd_date", "2024/01/01");
    prefs.set_text("atd_rwd_date2", "2024/01/01");
    begin();
    auto& marks = *game::mark_controler::Instance();
    EXPECT_FALSE(shown(marks.mark_post) || shown(marks.mark_att));
    marks.markEnable(1);
    marks.markEnable(2);
    EXPECT_TRUE(shown(marks.mark_att));
    EXPECT_FALSE(shown(marks.mark_post));
    marks.markDisable(1);
    EXPECT_FALSE(shown(marks.mark_att));

    const std::size_t refusals = heard("button_art1");
    game::menu_lock::Instance()->bt_menuLock(5);
    EXPECT_EQ(heard("button_art1"), refusals);

    auto& sys = *game::system_message::Instance();
    sys.openWin();
    EXPECT_TRUE(sys.isOpen && shown(sys.win_sysMessage));
    sys.openWin();
    EXPECT_FALSE(sys.isOpen || shown(sys.win_sysMessage));

    // Two presses within 0.08 s: the way back acts on the second button only.
    auto& pulse = *game::buttonMotion::Instance();
    engine::GameObject& a = eng.scenes.root().add_child("a");
    engine::GameObject& b = eng.scenes.root().add_child("b");
    const double t0 = eng.now();
    pulse.bt_press(a);
    at(t0 + 0.04);
    pulse.bt_press(b);
    at(t0 + 0.5);
    EXPECT_FLOAT_EQ(a.scale.x, 1.1f);
    EXPECT_FLOAT_EQ(b.scale.x, 0.8f);
    EXPECT_FLOAT_EQ(b.scale.z, 0.0f);
}

}  // namespace
