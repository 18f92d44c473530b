/*
 * Runs the six toast banners of one component through a table that pairs each show method with its
 * banner object, the path to its text and its hold time. A call sets the text, unfolds the banner
 * by its y scale while the text shrinks from double size, then folds it again after the hold. The
 * tests move the clock to chosen moments of that sequence and read the scales, and also cover a
 * repeated call, parallel banners, the low-power switch and missing layout parts.
 */
#include "game/core/alert_toast.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/engine.hpp"

using game::alert_toast;

namespace {

using Op = void (alert_toast::*)(const std::string&);

// One row of the table. The field is a member pointer, so the same row works for the new component
// that each test creates.
struct Banner {
    const char* name;
    Op op;
    engine::GameObject* alert_toast::*field;
    std::vector<std::size_t> text_path;  // child indexes from the banner to its text
    // Seconds from the call to the start of the fold, so the time spent opening is included.
    double hold;
};

const Banner kBanners[] = {
    {"img_toast1", &alert_toast::alarm_msg, &alert_toast::img_toast1, {0}, 1.5},
    {"img_guide", &alert_toast::alarm_guide, &alert_toast::img_guide, {0, 4}, 2.0},
    {"img_stage", &alert_toast::stage_msg, &alert_toast::img_stage, {1}, 2.0},
    {"img_system", &alert_toast::alarm_system, &alert_toast::img_system, {0, 4}, 1.5},
    {"img_toast2", &alert_toast::alarm_msg2, &alert_toast::img_toast2, {0}, 1.5},
    {"img_toast3", &alert_toast::alarm_msg3, &alert_toast::img_toast3, {1}, 3.5},
};

class AlertToastTest : public ::testing::Test {
protected:
    engine::Engine eng;
    alert_toast* toast = nullptr;

    AlertToastTest() { toast = &alert_toast::create(eng.scenes.root()); }

    engine::GameObject& banner(const Banner& b) const { return *(toast->*b.field); }
    engine::GameObject& text(const Banner& b) const {
        engine::GameObject* o = &banner(b);
        // Follows the child indexes one level at a time: {0, 4} means child 4 of child 0.
        for (std::size_t i : b.text_path) o = o->child(i);
        return *o;
    }
};

TEST_F(AlertToastTest, EachBannerOpensHoldsAndFoldsOnItsOwnTimes) {
    for (const Banner& b : kBanners) {
        SCOPED_TRACE(b.name);
        engine::GameObject& ban = banner(b);
        engine::GameObject& txt = text(b);
        EXPECT_FLOAT_EQ(ban.scale.y, 0.0f);  // folded at scene start
        // The rows run one after another on one clock, so moments are measured from each row's own
        // call.
        double t0 = eng.now();
        (toast->*b.op)("가이드 퀘스트 1완료");
        EXPECT_EQ(txt.text()->text, "가이드 퀘스트 1완료");
        EXPECT_FLOAT_EQ(ban.scale.x, 1.0f);
        EXPECT_FLOAT_EQ(ban.scale.y, 0.0f);
        EXPECT_FLOAT_EQ(txt.scale.x, 2.0f);
        EXPECT_FLOAT_EQ(txt.scale.y, 2.0f);

        // Halfway through the 0.2 s opening the scale must lie strictly between 0 and 1, which
        // rules out a jump to full size.
        eng.advance_to(t0 + 0.1);
        EXPECT_GT(ban.scale.y, 0.0f);
        EXPECT_LT(ban.scale.y, 1.0f);
        eng.advance_to(t0 + 0.2);
        EXPECT_FLOAT_EQ(ban.scale.y, 1.0f);
        // The text takes 0.4 s to settle, twice as long as the banner, so it is still above normal
        // size here.
        EXPECT_GT(txt.scale.x, 1.0f);
        eng.advance_to(t0 + 0.4);
        EXPECT_FLOAT_EQ(txt.scale.x, 1.0f);
        EXPECT_FLOAT_EQ(txt.scale.y, 1.0f);
        // For img_toast3 with hold 3.5 the banner is still full at 3.48 s, partly folded at 3.6 s
        // and closed at 3.7 s.
        eng.advance_to(t0 + b.hold - 0.02);
        EXPECT_FLOAT_EQ(ban.scale.y, 1.0f);
        eng.advance_to(t0 + b.hold + 0.1);
        EXPECT_GT(ban.scale.y, 0.0f);
        EXPECT_LT(ban.scale.y, 1.0f);
        eng.advance_to(t0 + b.hold + 0.2);
        EXPECT_FLOAT_EQ(ban.scale.y, 0.0f);
        EXPECT_TRUE(ban.shown());  // only scaled, never hidden
        EXPECT_FALSE(eng.tweens.is_tweening(ban));
    }
}

TEST_F(AlertToastTest, ASecondCallRestartsTheBannerWithTheNewText) {
    const Banner& b = kBanners[0];
    engine::GameObject& ban = banner(b);
    toast->alarm_msg("루비가 부족합니다.");
    eng.advance_to(1.0);
    toast->alarm_msg("골드가 부족합니다.");
    EXPECT_EQ(text(b).text()->text, "골드가 부족합니다.");
    EXPECT_FLOAT_EQ(ban.scale.y, 0.0f);  // opens again
    EXPECT_FLOAT_EQ(text(b).scale.x, 2.0f);
    // The first call would fold from 1.5 to 1.7 s, so a leftover tween would show at 1.6 s. The
    // second call at 1.0 s folds from 2.5 to 2.7 s.
    eng.advance_to(1.6);  // the first call's fold is gone
    EXPECT_FLOAT_EQ(ban.scale.y, 1.0f);
    eng.advance_to(2.49);
    EXPECT_FLOAT_EQ(ban.scale.y, 1.0f);
    eng.advance_to(2.7);
    EXPECT_FLOAT_EQ(ban.scale.y, 0.0f);
}

TEST_F(AlertToastTest, BannersAreIndependent) {
    toast->alarm_msg("a");
    eng.advance_to(1.0);
    toast->alarm_msg3("b");
    // At 1.7 s the first banner has just finished folding (1.5 + 0.2), while the third is 0.7 s
    // into its 3.5 s hold.
    eng.advance_to(1.7);
    EXPECT_FLOAT_EQ(toast->img_toast1->scale.y, 0.0f);
    EXPECT_FLOAT_EQ(toast->img_toast3->scale.y, 1.0f);
    EXPECT_EQ(toast->img_toast1->child(0)->text()->text, "a");
}

TEST_F(AlertToastTest, TheLowPowerScreenDropsEveryBannerMessage) {
    eng.prefs.set_int("lowpower", 1);
    for (const Banner& b : kBanners) {
        // A known text makes a dropped message visible: the call must leave it unchanged.
        text(b).text()->text = "before";
        (toast->*b.op)("보스 반복 ON");
        EXPECT_EQ(text(b).text()->text, "before") << b.name;
        EXPECT_FALSE(eng.tweens.is_tweening(banner(b))) << b.name;
    }
    // Longer than the longest sequence, 3.5 + 0.2 s, so a late opening could not go unnoticed.
    eng.advance(5.0);
    for (const Banner& b : kBanners) EXPECT_FLOAT_EQ(banner(b).scale.y, 0.0f) << b.name;

    // Dropped, not queued: nothing shows once the screen is left.
    eng.prefs.set_int("lowpower", 0);
    eng.advance(1.0);
    for (const Banner& b : kBanners) EXPECT_FLOAT_EQ(banner(b).scale.y, 0.0f) << b.name;
    toast->alarm_msg("on again");
    eng.advance(0.2);
    EXPECT_FLOAT_EQ(toast->img_toast1->scale.y, 1.0f);
}

TEST_F(AlertToastTest, ABannerMissingFromTheLayoutIsSkipped) {
    // Two different gaps: here the banner itself is null, below only the text is removed. The
    // second banner must still open without its text.
    toast->img_guide = nullptr;
    toast->img_stage->child(1)->destroy();  // no text element
    toast->alarm_guide("x");
    toast->stage_msg("y");
    eng.advance(0.2);
    EXPECT_FLOAT_EQ(toast->img_stage->scale.y, 1.0f);
}

}  // namespace
