/*
 * Drives the two toast slots on the scene clock and checks their visibility, text, colour and
 * flags at chosen times. The fixture gives each test its own engine and one toast component on the
 * root scene. A test calls a show method at a known time, then advances to absolute times, so the
 * order of the steps matters. A slot's 2.5 seconds count from the call that started it; the two
 * slots keep separate clocks and flags.
 */
#include "game/core/toastMessage.hpp"

#include <gtest/gtest.h>

#include "engine/engine.hpp"

using game::toastMessage;

namespace {

class ToastMessageTest : public ::testing::Test {
protected:
    engine::Engine eng;
    toastMessage* toast = nullptr;

    ToastMessageTest() { toast = &toastMessage::create(eng.scenes.root()); }
};

TEST_F(ToastMessageTest, AToastShowsFadesAndVanishesAfterTwoAndAHalfSeconds) {
    EXPECT_FALSE(toast->img_toast1->shown());
    toast->showToast1("데이터가 서버에 저장되었습니다.");
    EXPECT_TRUE(toast->img_toast1->shown());
    EXPECT_TRUE(toast->isShowing1);
    EXPECT_EQ(toast->txt_toast1->text()->text, "데이터가 서버에 저장되었습니다.");
    EXPECT_EQ(toast->img_toast1->image()->color, engine::Color::rgba8(0, 0, 0, 175));
    EXPECT_EQ(toast->txt_toast1->text()->color, (engine::Color{1, 1, 1, 1}));

    eng.advance_to(0.5);
    EXPECT_FLOAT_EQ(toast->txt_toast1->text()->color.a, 1.0f);
    eng.advance_to(1.5);  // fading
    EXPECT_GT(toast->txt_toast1->text()->color.a, 0.0f);
    EXPECT_LT(toast->txt_toast1->text()->color.a, 1.0f);
    EXPECT_LT(toast->img_toast1->image()->color.a, 175.0f / 255.0f);
    // 2.49 and 2.5 bracket the end: still up just before the limit, gone with its flag cleared
    // exactly at it.
    eng.advance_to(2.49);
    EXPECT_TRUE(toast->img_toast1->shown());
    eng.advance_to(2.5);
    EXPECT_FALSE(toast->img_toast1->shown());
    EXPECT_FALSE(toast->isShowing1);
}

TEST_F(ToastMessageTest, ASecondCallKeepsTheFirstTimingAndShowsTheNewText) {
    toast->showToast1("first");
    eng.advance_to(1.0);
    toast->showToast1("second");
    EXPECT_EQ(toast->txt_toast1->text()->text, "second");
    EXPECT_TRUE(toast->img_toast1->shown());
    eng.advance_to(2.5);  // 2.5 s after the first call
    EXPECT_FALSE(toast->img_toast1->shown());
    EXPECT_FALSE(toast->isShowing1);

    toast->showToast1("third");  // a fresh call afterwards starts anew
    // The clock stands at 2.5, so a fresh run ends at 2.5 + 2.5 = 5.0.
    eng.advance_to(4.99);
    EXPECT_TRUE(toast->img_toast1->shown());
    eng.advance_to(5.0);
    EXPECT_FALSE(toast->img_toast1->shown());
}

TEST_F(ToastMessageTest, TheTwoToastsRunApartAndStillShowOnTheLowPowerScreen) {
    eng.prefs.set_int("lowpower", 1);
    toast->showToast2("복사되었습니다");
    EXPECT_TRUE(toast->img_toast2->shown());
    EXPECT_EQ(toast->txt_toast2->text()->text, "복사되었습니다");
    eng.advance_to(1.0);
    toast->showToast1("a");
    // Toast 2 started at 0 and ends now, while toast 1 started at 1.0 and has 1.5 of its 2.5
    // seconds behind it.
    eng.advance_to(2.5);
    EXPECT_FALSE(toast->img_toast2->shown());
    EXPECT_TRUE(toast->img_toast1->shown());
    EXPECT_FALSE(toast->isShowing2);
    EXPECT_TRUE(toast->isShowing1);
}

}  // namespace
