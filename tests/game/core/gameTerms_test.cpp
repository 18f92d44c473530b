/*
 * Runs the start scene with scripted server replies and presses the buttons of the terms window by
 * path. Consent needs both boxes ticked; agreeing then stores game_term as 1, swaps the window for
 * the start button and lets the nickname window appear. A stored 1 skips the window at the next
 * start. Replies and prefs have to be in place before start(), since the scene reads them from
 * there on.
 */
#include "game/core/gameTerms.hpp"

#include <gtest/gtest.h>

#include "engine/audio.hpp"
#include "start_scene_fixture.hpp"

using namespace title_test;
using game::gameTerms;

namespace {

struct Terms : StartScene {
    gameTerms& terms() { return *gameTerms::Instance(); }
    // Dereferences what the path lookup finds, so the scene must already be started and idx must
    // be 1 or 2.
    engine::Color box(int idx) {
        return find("gameTerms/win_term/panel/bt_check" + std::to_string(idx))->image()->color;
    }
};

TEST_F(Terms, BothBoxesAreNeededAndAgreeingOpensTheNicknameWindow) {
    http.reply_always(kVersion, Fake::body("315,0,,"));
    http.reply_always(kLogin, Fake::body("0"));  // no account data: no nickname
    http.reply_always(kRank, Fake::body(rank_reply(1, 1, 1)));
    start();
    ASSERT_TRUE(shown("gameTerms/win_term"));
    EXPECT_FALSE(shown("gameTerms/startBt"));
    EXPECT_FALSE(shown("make_nickname/win_make_nickname"));  // the terms come first
    EXPECT_EQ(box(1), gameTerms::kUnchecked);

    auto& rec = eng.audio().recorder();
    EXPECT_FALSE(shown("gameTerms/win_term/panel/bt_check1/img_tick"));
    EXPECT_TRUE(press("gameTerms/win_term/panel/bt_check1"));
    EXPECT_EQ(box(1), gameTerms::kChecked);
    EXPECT_TRUE(shown("gameTerms/win_term/panel/bt_check1/img_tick"));  // a tick, not the colour alone
    eng.advance(0.2);
    // With only box 1 ticked the press is still accepted as a press, but it plays button_art1
    // instead of button_click, and neither the window nor the stored value changes.
    EXPECT_TRUE(press("gameTerms/win_term/panel/bt_agree"));
    EXPECT_EQ(rec.heard("button_art1"), 1u);
    EXPECT_EQ(rec.heard("button_click"), 0u);
    EXPECT_TRUE(shown("gameTerms/win_term"));
    EXPECT_EQ(eng.prefs.get_int("game_term"), 0);

    // A box pressed twice is unchecked again; an unknown box does nothing.
    EXPECT_TRUE(press("gameTerms/win_term/panel/bt_check2"));
    EXPECT_TRUE(press("gameTerms/win_term/panel/bt_check2"));
    EXPECT_FALSE(terms().isCheck_2);
    EXPECT_EQ(box(2), gameTerms::kUnchecked);
    EXPECT_FALSE(shown("gameTerms/win_term/panel/bt_check2/img_tick"));
    // At this point box 1 is on and box 2 is off, so a stray set, clear or toggle of either would
    // show in the two checks below.
    terms().checkBox(3);
    EXPECT_TRUE(terms().isCheck_1);
    EXPECT_FALSE(terms().isCheck_2);

    // Third press of box 2: on, off, and now on again, so both conditions hold.
    EXPECT_TRUE(press("gameTerms/win_term/panel/bt_check2"));
    eng.advance(0.2);
    EXPECT_TRUE(press("gameTerms/win_term/panel/bt_agree"));
    EXPECT_EQ(rec.heard("button_click"), 1u);
    EXPECT_FALSE(shown("gameTerms/win_term"));
    EXPECT_TRUE(shown("gameTerms/startBt"));
    EXPECT_EQ(eng.prefs.get_int("game_term"), 1);
    EXPECT_TRUE(eng.prefs.dirty());
    EXPECT_TRUE(shown("make_nickname/win_make_nickname"));
}

TEST_F(Terms, AcceptedBeforeTheWindowNeverShows) {
    eng.prefs.set_int("game_term", 1);
    script_server();
    start();
    EXPECT_FALSE(shown("gameTerms/win_term"));
    EXPECT_TRUE(shown("gameTerms/startBt"));
}

TEST_F(Terms, TheTextsOpenAndClose) {
    start();
    EXPECT_TRUE(press("gameTerms/win_term/panel/bt_open_term1"));
    EXPECT_TRUE(shown("gameTerms/win_contents1"));
    EXPECT_TRUE(press("gameTerms/win_contents1/panel/bt_close"));
    EXPECT_FALSE(shown("gameTerms/win_contents1"));
    EXPECT_TRUE(press("gameTerms/win_term/panel/bt_open_term2"));
    EXPECT_TRUE(shown("gameTerms/win_contents2"));
    // Closes the second text by calling the method directly, where the first one went through its
    // button.
    terms().closeTerm2();
    EXPECT_FALSE(shown("gameTerms/win_contents2"));
}

}  // namespace
