/*
 * Opens the two alert windows and tries to close them with the network on and off. Closing depends
 * on the Communicator's reachability check, whose refusal shows up as a sound in the recorder and
 * as a no-internet window, so the fixture puts all three components under one root. The last test
 * leaves the Communicator out to show that closing then no longer depends on the network.
 */
#include "game/core/alertMessage.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/device.hpp"
#include "engine/engine.hpp"
#include "engine/services.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"

using game::alertMessage;
using game::Communicator;
using game::Sound;

namespace {

class AlertMessageTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Prefs& prefs = eng.prefs;
    alertMessage* alert = nullptr;
    Communicator* com = nullptr;
    Sound* sound = nullptr;

    AlertMessageTest() {
        prefs.set_int("efs_on", 1);
        auto& root = eng.scenes.root();
        alert = &alertMessage::create(root);
        com = &Communicator::create(root);
        sound = &Sound::create(root);
        // Runs one frame after the three components exist, so they have started before a test uses
        // them.
        eng.step_frame();
    }

    // Running total of the refusal clip since the engine was made. Tests compare it with an
    // earlier reading instead of clearing the recorder.
    std::size_t refusals() { return eng.audio().recorder().heard(sound->audioClipeButtonArt1); }
};

TEST_F(AlertMessageTest, BothWindowsCloseOnlyWhileTheNetworkIsReachable) {
    using Show = void (alertMessage::*)(const std::string&);
    // Member pointers let one loop run the same steps on both windows; only the names, the show
    // method and the button path differ.
    struct Case {
        const char* name;
        Show show;
        engine::GameObject* alertMessage::*win;
        engine::GameObject* alertMessage::*txt;
        const char* close_button;
    } cases[] = {
        {"message", &alertMessage::showMessage, &alertMessage::win_alertMessage,
         &alertMessage::txt_alertMessage, "alertMessage/win_alertMessage/panel/bt_close"},
        {"no internet", &alertMessage::showMessage_inet, &alertMessage::win_alert_inet_Message,
         &alertMessage::txt_alert_inet_Message, "alertMessage/win_alert_inet_Message/panel/bt_close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* win = alert->*c.win;
        EXPECT_FALSE(win->shown());
        (alert->*c.show)("[알림]\n\n통신에 실패하였습니다.");
        EXPECT_TRUE(win->shown());
        EXPECT_TRUE(win->blocks_input());
        EXPECT_EQ((alert->*c.txt)->text()->text, "[알림]\n\n통신에 실패하였습니다.");

        // The no-internet window covers the message window until the player puts it away.
        auto put_away_inet = [&] {
            // In the second row the tested window is the no-internet window itself. Hiding it here
            // would make the next press and the "stays" check fail, so it is left open.
            if (win != alert->win_alert_inet_Message) alert->win_alert_inet_Message->set_active(false);
        };
        eng.device().set_network_reachable(false);
        std::size_t before = refusals();
        for (std::size_t press = 1; press <= 2; ++press) {  // every press repeats the feedback
            ASSERT_TRUE(eng.input.press(c.close_button));
            EXPECT_TRUE(win->shown());  // stays
            // Counts from the reading before the loop: before + 1 after the first press, before +
            // 2 after the second.
            EXPECT_EQ(refusals(), before + press);
            EXPECT_TRUE(alert->win_alert_inet_Message->shown());
            put_away_inet();
            // Longer than the 0.1 s throttle on button sounds, so the second refusal is not
            // swallowed.
            eng.advance(0.2);
        }

        eng.device().set_network_reachable(true);
        ASSERT_TRUE(eng.input.press(c.close_button));
        EXPECT_FALSE(win->shown());
        alert->win_alert_inet_Message->set_active(false);
        eng.advance(0.2);
    }
}

TEST_F(AlertMessageTest, OfflineOnTheLowPowerScreenTheWindowStaysAndNothingIsHeard) {
    alert->showMessage("x");
    prefs.set_int("lowpower", 1);
    eng.device().set_network_reachable(false);
    // The argument has no effect on the outcome: the window stays because the network is off.
    alert->closeMessage("ignored");
    EXPECT_TRUE(alert->win_alertMessage->shown());
    EXPECT_EQ(refusals(), 0u);                          // effects are silent there
    EXPECT_TRUE(com->win_alert_inet_Message->shown());  // the link's own small window
    EXPECT_FALSE(alert->win_alert_inet_Message->shown());
}

TEST_F(AlertMessageTest, TheMessengerButtonOpensTheChannel) {
    alert->showMessage("x");
    ASSERT_TRUE(eng.input.press("alertMessage/win_alertMessage/panel/bt_kakao"));
    ASSERT_EQ(eng.device().opened_urls().size(), 1u);
    EXPECT_EQ(eng.device().opened_urls()[0], eng.settings.get_string("messenger_link"));
}

TEST(AlertMessageAlone, WithoutTheServerLinkTheWindowsClose) {
    engine::Engine eng;
    alertMessage& alert = alertMessage::create(eng.scenes.root());
    // Offline on purpose. The same close is refused in the tests above, where a Communicator
    // exists.
    eng.device().set_network_reachable(false);
    alert.showMessage("x");
    alert.closeMessage();
    EXPECT_FALSE(alert.win_alertMessage->shown());
}

}  // namespace
