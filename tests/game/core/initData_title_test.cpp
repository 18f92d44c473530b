// The title tap: the gate in front of the main scene.
#include <gtest/gtest.h>

#include "engine/device.hpp"
#include "game/core/LoadingSceneManager.hpp"
#include "game/core/initData.hpp"
#include "game/core/touchToStart.hpp"
#include "start_scene_fixture.hpp"

using namespace title_test;
using game::initData;

namespace {

// tap() returns whether the start button took the press, which is true even when the gate refuses,
// so the tests read isTouch to learn whether it opened.
struct Gate : StartScene {
    initData& init() { return *initData::Instance(); }
    bool tap() { return press("gameTerms/startBt"); }
};

TEST_F(Gate, ATapBeforeTheAccountIsReadyDoesNothing) {
    eng.prefs.set_int("game_term", 1);
    script_server();
    http.reply(kRank, Fake::body(rank_reply(5, 137, 100), 5.0));  // the rank is slow
    start();
    // With the rank reply held back for 5 s the login is still incomplete, and this assertion
    // makes sure the tap below really comes too early.
    ASSERT_FALSE(login().serverLoad);
    EXPECT_TRUE(tap());
    // The refusal is silent: half a second later there is no loading bar, no ban window and no
    // offline alert.
    eng.advance(0.5);
    EXPECT_FALSE(init().isTouch);
    EXPECT_FALSE(shown("LoadingSceneManager/img_loadingBar"));
    EXPECT_FALSE(shown("win_black"));
    EXPECT_FALSE(shown("alertMessage/win_alert_inet_Message"));

    // 0.5 s and 5.0 s together outlast the 5 s rank reply, so serverLoad is set by now.
    eng.advance(5.0);
    ASSERT_TRUE(login().serverLoad);
    EXPECT_TRUE(tap());
    EXPECT_TRUE(init().isTouch);
    // isTouch changes within the tap itself, while the loading bar is looked for only after two
    // frames.
    eng.step_frame();
    eng.step_frame();
    EXPECT_TRUE(shown("LoadingSceneManager/img_loadingBar"));
    EXPECT_FALSE(shown("LoadingSceneManager/touchIcon"));
    EXPECT_FALSE(game::touchToStart::Instance()->is_running("start_"));

    // A second tap starts nothing more.
    EXPECT_TRUE(tap());
    // The button still accepts the press, but a second loading routine would raise this count to
    // 2.
    EXPECT_EQ(game::LoadingSceneManager::Instance()->routine_count(), 1u);
    eng.advance(3.0);
    EXPECT_EQ(eng.scenes.active_name(), "MainScene");
}

TEST_F(Gate, NoNicknameOrAnOldVersionKeepsItClosed) {
    eng.prefs.set_int("game_term", 1);
    auto fresh = rules::compose_login_record(rules::first_run_login_values(), 0);
    http.reply_always(kVersion, Fake::body("315,0,,"));
    http.reply_always(kLogin, Fake::body(*fresh));
    http.reply_always(kRank, Fake::body(rank_reply(1, 1, 1)));
    start();
    // The login is complete, so the refusal below comes from the missing nickname and not from a
    // load still running.
    ASSERT_TRUE(login().serverLoad);
    find("make_nickname/win_make_nickname")->set_active(false);  // the player looks past it
    EXPECT_TRUE(tap());
    EXPECT_FALSE(init().isTouch);
}

TEST_F(Gate, ABlockedAccountGetsTheBanWindowOnEveryTap) {
    eng.prefs.set_int("game_term", 1);
    // An ordinary account with only the two ban fields changed, so nothing else in the record can
    // account for the refusal.
    auto v = rules::login_fixture_values();
    v["black"] = "1";
    v["blackCode"] = "7";
    http.reply_always(kVersion, Fake::body("315,0,,"));
    http.reply_always(kLogin, Fake::body(*rules::compose_login_record(v, 0)));
    http.reply_always(kRank, Fake::body(rank_reply(5, 137, 100)));
    start();
    ASSERT_TRUE(login().serverLoad);
    EXPECT_FALSE(shown("gps_login/win_black"));  // a flag in the record, not "isblack"
    EXPECT_TRUE(tap());
    EXPECT_FALSE(init().isTouch);
    EXPECT_TRUE(shown("win_black"));
    // The reason code is the record's blackCode, 7, and the account number in brackets is the one
    // that txt2_black shows alone.
    EXPECT_EQ(text("win_black/panel/txt_black"),
              "게임 내 규정 위반으로 더 이상 게임을 이용하실 수 없습니다.\n\n<color=#FB0D0D>사유코드 7(#4242)"
              "</color>\n<color=#F8C866>[문의]\nsupport@idlefire.example</color>");
    EXPECT_EQ(text("win_black/panel/txt2_black"), "#4242");
    EXPECT_TRUE(press("win_black/panel/bt_exit"));
    // Quitting is only recorded on the engine, so the test can observe it and carry on.
    EXPECT_TRUE(eng.quit_requested);
}

TEST_F(Gate, OfflineTheTapOnlyShowsTheAlert) {
    eng.prefs.set_int("game_term", 1);
    script_server();
    start();
    ASSERT_TRUE(login().serverLoad);
    // The connection goes away only after the login succeeded, so the tap has to check it afresh
    // rather than rely on serverLoad.
    eng.device().set_network_reachable(false);
    EXPECT_TRUE(tap());
    EXPECT_FALSE(init().isTouch);
    EXPECT_TRUE(shown("alertMessage/win_alert_inet_Message"));
    EXPECT_EQ(text("alertMessage/win_alert_inet_Message/panel/txt_alert_inet_Message"),
              "인터넷 연결을 확인하세요.");
}

TEST_F(Gate, TheDevelopmentSignInSkipsTheGateButLoadsOnce) {
    // The platform has to be set before start(), because the very first login request already
    // carries the gid chosen for it.
    eng.device().set_platform(engine::PlatformKind::development);
    eng.prefs.set_int("game_term", 1);
    script_server();
    start();
    EXPECT_EQ(query_value(http.requests_to(kLogin).at(0), "gid"), "pc_test");
    EXPECT_EQ(login().gid, "pc_test");
    EXPECT_TRUE(tap());
    EXPECT_TRUE(init().isTouch);
    EXPECT_TRUE(tap());
    EXPECT_EQ(game::LoadingSceneManager::Instance()->routine_count(), 1u);
    eng.advance(3.0);
    EXPECT_EQ(eng.scenes.active_name(), "MainScene");
}

TEST_F(Gate, ThePromptBlinksUntilTheTap) {
    // This test scripts no replies and does not mark the terms as accepted; the prompt blinks all
    // the same.
    start();
    auto* txt = find("LoadingSceneManager/touchIcon/touchToStart/txt");
    ASSERT_NE(txt, nullptr);
    auto alpha = [&] { return txt->text()->color.a; };
    eng.advance(0.45);  // 0.55 s: the first fade of 0.75 s is part-way
    float a1 = alpha();
    // The 0.75 s fade is cut off at 0.55 s, so alpha is still above 0 when the fade back begins.
    // The later checks only compare values, which leaves the exact curve open.
    EXPECT_GT(a1, 0.0f);
    EXPECT_LT(a1, 1.0f);
    eng.advance(0.55);  // 1.10 s: the fade back took over at 0.55 s
    float a2 = alpha();
    EXPECT_GT(a2, a1);
    eng.advance(0.55);  // 1.65 s: fading out again
    EXPECT_LT(alpha(), a2);
    EXPECT_TRUE(game::touchToStart::Instance()->is_running("start_"));
}

}  // namespace
