/*
 * Drives the back key, the exit dialog and the manual save, and judges them by what is visible and
 * by how many uploads reach the fake transport. A back press closes one thing at a time: an inner
 * pop-up, then a main window, and with neither open it toggles the exit dialog. Closing a main
 * window and confirming the exit both hand over to the uploader, and a confirmed exit waits until
 * that upload has ended.
 */
#include "game/core/system_manager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/device.hpp"
#include "upload_scene.hpp"

using namespace game;
using namespace upload_test;

namespace {

class SystemManagerTest : public UploadScene {
protected:
    system_manager* sys = nullptr;
    engine::GameObject* popup = nullptr;   // an inner pop-up
    engine::GameObject* window = nullptr;  // a main window

    void SetUp() override {
        // The standing answer for uploads; a test that needs a slow one adds a single reply, which
        // is used first.
        fake->reply_always(kScript, Fake::body("ok"));
        begin();
        sys = system_manager::Instance();
        ASSERT_NE(sys, nullptr);
        engine::GameObject& canvas = *eng.scenes.find("Canvas");
        window = &canvas.add_child("win_main");
        popup = &window->add_child("win_inner");
        // system_manager finds what to close through these two lists, main windows in the first
        // and pop-ups in the second. The objects belong to the canvas; the lists just point at
        // them.
        sys->windows_dep1.push_back(window);
        sys->windows_dep2.push_back(popup);
        window->set_active(false);
        popup->set_active(false);
    }

    // A press takes effect in a frame, so one is run before anything is checked.
    void back() {
        eng.input.press_back();
        eng.step_frame();
    }
    std::size_t clicks() const { return rec.heard("button_click"); }
    bool exit_shown() const { return sys->exit_winodw->visible(); }
    // The text object keeps its last words after the banner is gone, so a hidden banner counts as
    // no toast.
    std::string toast() const {
        auto* t = toastMessage::Instance();
        return t->img_toast1->visible() ? text_of(t->txt_toast1) : std::string();
    }
};

TEST_F(SystemManagerTest, TheScreenStaysOn) { EXPECT_TRUE(eng.device().screen_never_sleep()); }

TEST_F(SystemManagerTest, FourBackPressesCloseThePopUpThenTheWindowThenOpenAndCloseTheExitDialog) {
    ask();  // an upload, so its cool-down runs
    ASSERT_EQ(uploads().size(), 1u);
    at(1.0);
    sd->compose = true;  // a change marked during the cool-down
    window->set_active(true);
    popup->set_active(true);
    rec.clear();

    back();
    EXPECT_FALSE(popup->shown());
    EXPECT_TRUE(window->shown());
    EXPECT_EQ(clicks(), 1u);
    // Closing a pop-up sends nothing even though a change is marked; that waits for the main
    // window.
    EXPECT_EQ(uploads().size(), 1u);

    at(1.5);
    back();  // the main window closes and the marked change goes out, past the cool-down
    EXPECT_FALSE(window->shown());
    EXPECT_EQ(clicks(), 2u);
    EXPECT_EQ(uploads().size(), 2u);
    EXPECT_FALSE(exit_shown());

    at(2.0);
    back();
    EXPECT_TRUE(exit_shown());
    EXPECT_TRUE(sys->isPopup);
    EXPECT_EQ(clicks(), 3u);

    at(2.5);
    back();
    EXPECT_FALSE(exit_shown());
    EXPECT_FALSE(sys->isPopup);
    // The second upload took the marked change with it, so opening and cancelling the dialog adds
    // none.
    EXPECT_EQ(uploads().size(), 2u);
}

TEST_F(SystemManagerTest, ClosingAMainWindowWithNothingMarkedUploadsNothing) {
    window->set_active(true);
    back();
    EXPECT_FALSE(window->shown());
    EXPECT_TRUE(uploads().empty());

    // Offline the uploader's check still speaks.
    eng.device().set_network_reachable(false);
    window->set_active(true);
    at(1.0);
    back();
    EXPECT_FALSE(window->shown());
    EXPECT_TRUE(shown("Canvas/alertMessage/win_alert_inet_Message"));
}

TEST_F(SystemManagerTest, OnTheLowPowerScreenTheBackKeyOpensNothing) {
    // The mode is read from the store, so setting the key is enough and the screen itself need not
    // be open.
    prefs.set_int("lowpower", 1);
    back();
    EXPECT_FALSE(exit_shown());
    popup->set_active(true);
    back();  // the lists still close
    EXPECT_FALSE(popup->shown());
}

TEST_F(SystemManagerTest, ConfirmingTheExitUploadsAndQuitsOnceTheReplyIsIn) {
    fake->reply(kScript, Fake::body("ok", 0.8));
    back();
    ASSERT_TRUE(exit_shown());
    ASSERT_TRUE(eng.input.press("Canvas/system_manager/exit_winodw/panel/bt_exitOk"));
    ASSERT_EQ(uploads().size(), 1u);  // sent at once, the change marked by the button
    EXPECT_TRUE(sys->quitting());
    // The reply arrives at 0.8, so 0.7 is still waiting and 1.0 is past it.
    at(0.7);
    EXPECT_FALSE(eng.quit_requested);
    back();  // the dialog waits for the upload
    EXPECT_TRUE(exit_shown());
    at(1.0);
    EXPECT_TRUE(eng.quit_requested);
    EXPECT_TRUE(eng.device().quit_requested());
    // The end of the upload leads to the quit and not to another upload.
    EXPECT_EQ(uploads().size(), 1u);
}

TEST_F(SystemManagerTest, ASilentServerHoldsTheQuitOnlyUntilTheUploadsTimeOut) {
    // The reply would take 60 seconds, but the upload gives up at about 3, and its failure
    // releases the quit just as a reply does.
    fake->reply(kScript, Fake::body("never", 60));
    sys->bt_exitOk();
    at(2.9);
    EXPECT_FALSE(eng.quit_requested);
    at(3.1);
    EXPECT_TRUE(eng.quit_requested);
}

TEST_F(SystemManagerTest, QuittingWithoutSavingAndCancellingUploadNothing) {
    back();
    sys->bt_exitCancle();
    EXPECT_FALSE(exit_shown());
    EXPECT_FALSE(sys->isPopup);
    EXPECT_FALSE(eng.quit_requested);
    sys->bt_exitNosave();
    EXPECT_TRUE(eng.quit_requested);
    EXPECT_TRUE(uploads().empty());
}

TEST_F(SystemManagerTest, TheManualSaveUploadsOncePerOpeningAndSaysSoEachTime) {
    // Despite its name, saved is true while a save is still to be done: opening the settings
    // window sets it and a successful data_save clears it.
    sys->saved = true;  // the settings window opened
    sys->data_save();
    EXPECT_EQ(uploads().size(), 1u);
    EXPECT_EQ(toast(), "데이터가 서버에 저장되었습니다.");
    EXPECT_FALSE(sys->saved);
    at(3.0);
    EXPECT_EQ(toast(), "");
    // No longer armed, so this press shows the same toast without sending again.
    sys->data_save();
    EXPECT_EQ(uploads().size(), 1u);
    EXPECT_EQ(toast(), "데이터가 서버에 저장되었습니다.");
}

TEST_F(SystemManagerTest, AnOfflineManualSaveDoesNotSayItSaved) {
    eng.device().set_network_reachable(false);
    sys->saved = true;
    // The offline check comes before the toast and before the flag is cleared, so the failed press
    // uses nothing up.
    sys->data_save();
    EXPECT_TRUE(shown("Canvas/alertMessage/win_alert_inet_Message"));
    EXPECT_EQ(toast(), "");
    EXPECT_TRUE(sys->saved) << "the next press tries again";

    eng.device().set_network_reachable(true);
    at(1.0);
    sys->data_save();
    EXPECT_EQ(uploads().size(), 1u);
    EXPECT_EQ(toast(), "데이터가 서버에 저장되었습니다.");
}

TEST(SystemManagerTitle, ConfirmingTheExitInTheTitleSceneQuitsAtOnceWithoutUpload) {
    engine::Engine eng;
    // This scene holds no uploader, so the confirmed exit has nothing to wait for and quits within
    // the press itself.
    eng.scenes.register_scene("StartScene", [](engine::GameObject& root) {
        Communicator::create(root);
        system_manager::create(root);
    });
    eng.scenes.load("StartScene");
    eng.advance(0);
    eng.input.press_back();
    eng.step_frame();
    ASSERT_TRUE(system_manager::Instance()->isPopup);
    // Here the manager hangs directly under the root, so the path has no "Canvas/" in front.
    ASSERT_TRUE(eng.input.press("system_manager/exit_winodw/panel/bt_exitOk"));
    EXPECT_TRUE(eng.quit_requested);
    EXPECT_TRUE(eng.fake_http()->requests().empty());
}

}  // namespace
