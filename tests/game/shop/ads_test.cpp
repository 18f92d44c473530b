// The three ad buffs and the roulette-ticket ad against the stand-in ad service: the offer, the
// grant by a watched ad, the countdown and its end, the five-failure rule, skipped ads, the gate,
// and the ticket request of kind 4.
#include <gtest/gtest.h>

#include "game/battle/game_scene1.hpp"
#include "game/core/loading_server.hpp"
#include "game/shop/shop_scene.hpp"

namespace {

using namespace shop_test;
using game::ui::shown;

class AdBuffs : public ShopScene {};

TEST_F(AdBuffs, AWatchedAdRunsTheBuffForItsLengthThenTheFlagGoesBack) {
    begin();
    eng.drawing = false;  // the cover's sweep in one wait per buff
    ASSERT_TRUE(tap_buff(2));
    EXPECT_TRUE(shown(game::win_advertise::Instance()->win_ADpopup));
    EXPECT_EQ(text_of(game::win_advertise::Instance()->txt_ADpopup), "(30분 동안 최종 골드 획득 5배 증가)");
    EXPECT_EQ(prefs.get_int("adKind"), 2);
    ASSERT_TRUE(tap_watch());
    EXPECT_FALSE(shown(game::win_advertise::Instance()->win_ADpopup));
    eng.advance(0);  // the completed event
    const double granted = eng.now();
    auto& b = *game::ADcooltime_2::Instance();
    EXPECT_EQ(prefs.get_int("ad2On"), 1);
    EXPECT_EQ(prefs.get_int("ad1On"), 0);
    EXPECT_TRUE(shown(b.txd_time));
    EXPECT_EQ(text_of(b.txd_time), "30:00");
    EXPECT_FALSE(b.canUseSkill);

    // While it runs, the button refuses.
    ASSERT_TRUE(tap_buff(2));
    EXPECT_EQ(msg(), "이미 광고 효과가 적용 중입니다.");
    EXPECT_FALSE(shown(game::win_advertise::Instance()->win_ADpopup));

    at(granted + 1799);
    EXPECT_EQ(text_of(b.txd_time), "00:01");
    EXPECT_EQ(prefs.get_int("ad2On"), 1);
    at(granted + 1800);
    EXPECT_EQ(prefs.get_int("ad2On"), 0);
    EXPECT_FALSE(shown(b.txd_time));
    eng.step_frame();  // the cover's last frame
    EXPECT_TRUE(b.canUseSkill);
}

TEST_F(AdBuffs, FourFailedLoadsCountTheFifthGrantsTheSixthCountsAgain) {
    ads.set_fill(Ads::Fill::fails);
    begin();
    const std::string ask = "광고가 아직 로드되지 않았습니다.\n잠시 후 다시 시도해 주세요.\n<color=#FFDE10>(5회 이상 로드 실패시 즉시 버프 적용)</color>\n(실패 횟수: ";
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(tap_buff(1));
        ASSERT_TRUE(tap_watch());
        EXPECT_TRUE(shown(ad().win_ad_redayMsg));
        EXPECT_EQ(text_of(ad().txt_ad_redayMsg), ask + std::to_string(n) + "회)");
        EXPECT_EQ(prefs.get_int("ad1On"), 0);
        ASSERT_TRUE(tap("admob/win_ad_redayMsg/panel/bt_ok"));
    }
    ASSERT_TRUE(tap_buff(1));
    ASSERT_TRUE(tap_watch());
    EXPECT_EQ(text_of(ad().txt_ad_redayMsg), "5회 이상 광고 로드에 실패하여\n버프가 자동 적용되었습니다.");
    EXPECT_EQ(prefs.get_int("ad1On"), 1);
    EXPECT_EQ(text_of(game::ADcooltime_1::Instance()->txd_time), "30:00");
    EXPECT_EQ(ad().load_fail_cnt, 0);
    // The count is shared by every kind.
    prefs.set_int("adKind", 3);
    ad().showRwdVideo();
    EXPECT_EQ(text_of(ad().txt_ad_redayMsg), ask + "1회)");
    EXPECT_EQ(prefs.get_int("ad3On"), 0);
}

TEST_F(AdBuffs, ASkippedAdChangesNoKeyAndAModeRefusesTheOffer) {
    ads.set_ending(Ads::Ending::closed);
    begin();
    ASSERT_TRUE(tap_buff(3));
    ASSERT_TRUE(tap_watch());
    eng.advance(1);
    EXPECT_EQ(ads.shown_count(), 1);
    for (const char* k : {"ad1On", "ad2On", "ad3On", "rullet_ticket"}) EXPECT_EQ(prefs.get_int(k), 0) << k;
    EXPECT_TRUE(game::ADcooltime_3::Instance()->canUseSkill);

    game::game_scene1::Instance()->isTop = true;
    ASSERT_TRUE(tap_buff(1));
    EXPECT_EQ(msg(), "탑 컨텐츠 중에는 할 수 없습니다");
    EXPECT_FALSE(shown(game::win_advertise::Instance()->win_ADpopup));
}

TEST_F(AdBuffs, TheStandInAdOnTheScreenWaitsForThePlayer) {
    ads.set_ending(Ads::Ending::person);
    begin();
    ASSERT_TRUE(tap_buff(1));
    ASSERT_TRUE(tap_watch());
    EXPECT_TRUE(shown(ad().win_ad_standin));
    ASSERT_TRUE(tap("admob/win_ad_standin/panel/bt_close"));  // closed early: nothing
    eng.advance(10);
    EXPECT_EQ(prefs.get_int("ad1On"), 0);
    ASSERT_TRUE(tap_buff(1));
    ASSERT_TRUE(tap_watch());
    eng.advance(game::admob::kStandInSeconds);
    EXPECT_FALSE(shown(ad().win_ad_standin));
    EXPECT_EQ(prefs.get_int("ad1On"), 1);
}

TEST_F(AdBuffs, RouletteTicketsComeFromTheServerWithOrWithoutAnAd) {
    prefs.set_int("rullet_ticket", 3);
    begin();
    // A bought ad level: the request goes out without an ad.
    prefs.set_int("item_advertise", 1);
    prefs.set_int("adKind", 4);
    fake->reply(kAdScript, Fake::body("ok.2"));
    ad().showRwdVideo();
    eng.advance(0);
    EXPECT_EQ(ads.shown_count(), 0);
    ASSERT_EQ(queries(kAdScript).size(), 1u);
    EXPECT_EQ(queries(kAdScript)[0]["login_code"], "c0de");
    EXPECT_EQ(prefs.get_int("rullet_ticket"), 5);
    EXPECT_TRUE(shown(ad().win_rullet_result));
    EXPECT_EQ(text_of(ad().txt_rullet_result), "룰렛 티켓 2장을 획득하였습니다.");
    EXPECT_EQ(text_of(rl().obj_rullet_ticket), "5장");
    EXPECT_EQ(ad_cool().coolTime, 3600);
    EXPECT_EQ(text_of(ad_cool().txd_time), "60:00");
    eng.advance(3600);
    EXPECT_FALSE(shown(ad_cool().txd_time));

    // A bought level and a buff kind: an ad all the same.
    prefs.set_int("adKind", 1);
    ad().showRwdVideo();
    EXPECT_EQ(ads.shown_count(), 1);

    // Refused by the server: nothing granted, the countdown that began runs from its old length.
    ad_cool().coolTime = 120;
    prefs.set_int("adKind", 4);
    fake->reply(kAdScript, Fake::body("no.100"));
    ad().showRwdVideo();
    eng.advance(0);
    EXPECT_EQ(prefs.get_int("rullet_ticket"), 5);
    EXPECT_EQ(text_of(ad_cool().txd_time), "02:00");
    EXPECT_FALSE(game::loading_server::Instance()->win_loading->shown());
}

TEST(AdCountdownText, MinutesAndSecondsOfTwoDigitsAtLeast) {
    EXPECT_EQ(game::ad_countdown_text(1800), "30:00");
    EXPECT_EQ(game::ad_countdown_text(307), "05:07");
    EXPECT_EQ(game::ad_countdown_text(6000), "100:00");
    EXPECT_EQ(game::ad_countdown_text(0), "00:00");
}

}  // namespace
