// Attendance in "MainScene" against scripted replies: a granted day, the local once-a-day guard,
// the two tracks apart, the server's "0" and "complete", replies outside the grammar, the day
// boundary of the device's clock and the preview amounts.
#include <gtest/gtest.h>

#include "common/data/loader.hpp"
#include "engine/device.hpp"
#include "game/meta/game_attend.hpp"
#include "game/meta/mark_controler.hpp"
#include "game/meta/meta_scene.hpp"
#include "game/ui/kit.hpp"

namespace {

using game::game_attend;
using game::ui::shown;
using Fake = engine::FakeHttpTransport;

constexpr const char* kRegular = "zelk_attend_chk.php";
constexpr const char* kNewbie = "zelk_attend_chk2_v3.php";
constexpr const char* kUpload = "zelk_item_update_ver_s5.php";

class Attendance : public meta_test::MetaScene {
protected:
    game_attend& a() { return *game_attend::Instance(); }
    int marks(int track) {
        int n = 0;
        for (auto* m : track == 2 ? a().attend_complete2 : a().attend_complete) n += shown(m) ? 1 : 0;
        return n;
    }
    void press(int track) {
        eng.advance(0.2);
        if (track == 2)
            a().getRwd2();
        else
            a().getRwd();
        eng.advance(0.2);
    }
    bool loading() { return eng.scenes.find("Canvas/loading_server/win_loading")->shown(); }
    bool badge() { return shown(game::mark_controler::Instance()->mark_att); }
};

TEST_F(Attendance, AGrantedDayCreditsTheServersRubiesMarksTheDaysAndIsRefusedLocallyAfter) {
    prefs.set_text("ruby", "10");
    prefs.set_int("att_cnt", 6);
    begin();
    EXPECT_TRUE(badge());
    a().openWindow();
    EXPECT_EQ(marks(1), 6);
    fake->reply(kRegular, Fake::body("7.50", 0.1));
    press(1);
    EXPECT_EQ(prefs.get_text("ruby"), "60");
    EXPECT_EQ(prefs.get_int("att_cnt"), 7);
    EXPECT_EQ(prefs.get_text("atd_rwd_date"), "2024/01/01");
    EXPECT_EQ(prefs.get_text("chk_date"), "2024/01/01");
    EXPECT_EQ(marks(1), 7);
    EXPECT_TRUE(shown(a().win_alert));
    EXPECT_EQ(text_of(a().txt_alert), "<color=#FF9F00><7일차 출석체크 보상></color>\n루비 50개를 획득하였습니다.");
    EXPECT_FALSE(loading());
    EXPECT_EQ(fake->requests_to(kUpload).size(), 1u);
    // The new-player track is still open today: the badge stays lit.
    EXPECT_TRUE(badge());
    // The same day again: refused on the device, nothing sent.
    press(1);
    EXPECT_EQ(msg(), "이미 받으셨습니다.");
    EXPECT_EQ(fake->requests_to(kRegular).size(), 1u);

    // The other track is apart.
    fake->reply(kNewbie, Fake::body("1.200", 0.1));
    press(2);
    EXPECT_EQ(prefs.get_int("att_cnt2"), 1);
    EXPECT_EQ(text_of(a().txt_alert), "<color=#FF9F00><1일차 신규 출석체크 보상></color>\n루비 200개를 획득하였습니다.");
    EXPECT_FALSE(badge());
    a().closeRwdWin();
    EXPECT_FALSE(shown(a().win_alert));

    // The next local day opens the next claim.
    eng.fake_clock()->set({2024, 1, 2, 0, 0, 1});
    fake->reply(kRegular, Fake::body("8.100", 0.1));
    press(1);
    EXPECT_EQ(fake->requests_to(kRegular).size(), 2u);
    EXPECT_EQ(prefs.get_int("att_cnt"), 8);
    EXPECT_EQ(prefs.get_text("atd_rwd_date"), "2024/01/02");
}

TEST_F(Attendance, TheServersRefusalsStoreTodayAndRepliesOutsideTheGrammarStoreNothing) {
    prefs.set_text("ruby", "0");
    prefs.set_text("atd_rwd_date", "2023/12/31");
    begin();
    // Claimed elsewhere today: the date is stored, so the next press stays on the device.
    fake->reply(kRegular, Fake::body("0", 0.1));
    press(1);
    EXPECT_EQ(msg(), "이미 받으셨습니다.");
    EXPECT_EQ(prefs.get_text("atd_rwd_date"), "2024/01/01");
    EXPECT_EQ(fake->requests_to(kUpload).size(), 1u);
    press(1);
    EXPECT_EQ(fake->requests_to(kRegular).size(), 1u);

    fake->reply(kNewbie, Fake::body("complete", 0.1));
    press(2);
    EXPECT_EQ(msg(), "신규 출석 보상을 이미 완료하였습니다.");
    EXPECT_EQ(prefs.get_text("atd_rwd_date2"), "2024/01/01");
    clear_banners();
    press(2);
    EXPECT_EQ(msg(), "이미 받으셨습니다.");
    EXPECT_EQ(fake->requests_to(kNewbie).size(), 1u);

    // "complete" belongs to the new-player track only; an empty reply, a day without rubies and
    // fields that are not numbers grant and store nothing.
    eng.fake_clock()->set({2024, 1, 2, 9, 0, 0});
    for (const Fake::Reply& reply : {Fake::body("complete", 0.1), Fake::failure(0.1), Fake::body("3", 0.1),
                                     Fake::body("3.x", 0.1), Fake::body("3.50.1", 0.1), Fake::body("", 0.1)}) {
        fake->reply(kRegular, reply);
        press(1);
        EXPECT_EQ(msg(), "통신에 실패하였습니다.");
        EXPECT_EQ(prefs.get_text("atd_rwd_date"), "2024/01/01");
        EXPECT_EQ(prefs.get_text("ruby"), "0");
        EXPECT_FALSE(loading());
    }
    EXPECT_EQ(fake->requests_to(kRegular).size(), 7u);
}

TEST_F(Attendance, PreviewsComeFromTheTableAndTheMarksFollowTheCounts) {
    prefs.set_int("att_cnt", 0);
    prefs.set_int("att_cnt2", 40);
    begin();
    const auto& table = game::data::tables().exl_attend_rwd;
    EXPECT_EQ(text_of(a().txt_rwd[0]), game_attend::plain_number(table.row(0, 0).rwd));
    EXPECT_EQ(text_of(a().txt_rwd2[27]), game_attend::plain_number(table.row(1, 27).rwd));
    EXPECT_EQ(game_attend::plain_number(100.0), "100");
    EXPECT_EQ(game_attend::plain_number(12.5), "12.5");
    a().openWindow();
    EXPECT_TRUE(shown(a().window_att));
    EXPECT_EQ(marks(1), 0);
    EXPECT_EQ(marks(2), 28);
    prefs.set_int("att_cnt", 28);
    a().setCompleteImg();
    EXPECT_EQ(marks(1), 28);
    a().closeWindow();
    EXPECT_FALSE(shown(a().window_att));
}

}  // namespace

TEST_F(Attendance, TheBadgeLightsAgainWhenTheDayTurnsWithTheGameOpen) {
    eng.fake_clock()->set({2024, 1, 1, 23, 59, 58});
    prefs.set_text("atd_rwd_date", "2024/01/01");
    prefs.set_int("att_cnt2", 28);  // the new-player track is done
    begin();
    EXPECT_FALSE(badge());
    eng.advance(1);
    EXPECT_FALSE(badge());
    eng.fake_clock()->set({2024, 1, 2, 0, 0, 0});
    eng.advance(1.5);
    EXPECT_TRUE(badge());
}
