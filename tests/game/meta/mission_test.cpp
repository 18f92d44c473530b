// The missions in "MainScene" against scripted replies: the claim arithmetic of both tabs, the
// request it sends, the rubies only on "ok", the progress given back when no answer came, the
// gauges, and the window reached from bottom tab 4.
#include <gtest/gtest.h>

#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "engine/base/md5.hpp"
#include "game/meta/Game_mission.hpp"
#include "game/meta/ruby_rwd.hpp"
#include "game/meta/meta_scene.hpp"
#include "game/ui/kit.hpp"

namespace {

using game::ruby_rwd;
using game::ui::shown;
using Fake = engine::FakeHttpTransport;

// Both tabs claim through this one script; the mis_tab and idx parameters tell the claims apart.
constexpr const char* kScript = "zelk_get_mission3_s2.php";

class Missions : public meta_test::MetaScene {
protected:
    ruby_rwd& r() { return *ruby_rwd::Instance(); }
    game::Game_mission& m() { return *game::Game_mission::Instance(); }
    // The looked-up target is dereferenced without a check, so callers must pass a row and step
    // that the table has.
    int target(int row, int step) { return *ruby_rwd::target(game::data::tables().exl_rwd_ruby, row, step); }
    void claim(int tab, int idx) {
        eng.advance(0.2);
        if (tab == 1)
            r().getMisRwd(idx);
        else
            r().getMisRwd2(idx);
        // Outlasts the 0.1 second delay of the scripted replies, so the reply has been handled by
        // the time claim() returns.
        eng.advance(0.2);
    }
};

TEST_F(Missions, ALevelClaimPaysFivePerFiveLevelsAndMovesTheStepOn) {
    struct Case {
        int above;  // levels above the target
        int steps;
    };
    // Reaching the target is worth one step and each whole five levels above it one more: 4 above
    // still gives 1, 5 gives 2, and 12 gives 1 + 12 / 5 = 3, which pays 15 rubies.
    const Case cases[] = {{0, 1}, {4, 1}, {5, 2}, {12, 3}};
    // With the guide finished, a paid claim cannot complete a guide step, whose reward would upset
    // the exact ruby totals below.
    prefs.set_int("guide", 13);
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE("target + " + std::to_string(c.above));
        // Each case starts again from step 2, because the claim before it moved the step on. The
        // level is then set relative to that step's target.
        prefs.set_int("mission_3", 2);
        prefs.set_int("enhence3_lv", target(2, 2) + c.above);
        prefs.set_text("ruby", "100");
        // Leaves only this case's request in the list, so that a claim sent twice would show up as
        // a size of 2.
        fake->clear_requests();
        // The text after "ok" must not stop the payout.
        fake->reply(kScript, Fake::body("ok.whatever", 0.1));
        claim(1, 2);
        EXPECT_EQ(prefs.get_int("mission_3"), 2 + c.steps);
        EXPECT_EQ(prefs.get_text("ruby"), std::to_string(100 + 5 * c.steps));
        EXPECT_EQ(msg(), "루비" + std::to_string(5 * c.steps) + "개 획득!");
        auto q = queries(kScript);
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0]["ruby_achievement"], std::to_string(5 * c.steps));
        // The index counts from zero, so 2 stands for mission_3 and enhence3_lv, whose names count
        // from one.
        EXPECT_EQ(q[0]["idx"], "2");
        EXPECT_EQ(q[0]["mis_tab"], "1");
        // The request already carries the advanced step in the third of seven places: the case 12
        // above the target sends "0,0,5,0,0,0,0".
        EXPECT_EQ(q[0]["achievement"], "0,0," + std::to_string(2 + c.steps) + ",0,0,0,0");
        EXPECT_EQ(q[0]["achievement2"], "0,0,0,0,0,0,0,0,0,0");
        // The Key digests the ruby text sent and strSubKey; strR1 and strR2 are apart from it.
        EXPECT_EQ(q[0]["Key"], engine::md5_hex(q[0]["ruby"] + q[0]["strSubKey"]));
        // rfind with position 0 tests for a prefix: the key part must begin with the gid that the
        // fixture stored.
        EXPECT_EQ(q[0]["strSubKey"].rfind("g123", 0), 0u);
        const long long r1 = std::stoll(q[0]["strR1"]);
        EXPECT_TRUE(r1 >= 10000000 && r1 < 1500000000);
    }
}

TEST_F(Missions, GaugesFillOverTheLastFiveLevelsAndAFinishedMissionStaysQuiet) {
    begin();
    const int t = target(0, 0);
    const float want[] = {0.0f, 0.0f, 0.4f, 0.8f, 1.0f};
    // The gauge is empty up to five levels below the target and then gains a fifth per level: t -
    // 3 is two levels in, so 0.4, and t - 1 is four in, so 0.8. At t - 6 it must stay at 0 and not
    // go negative.
    const int levels[] = {t - 6, t - 5, t - 3, t - 1, t};
    for (int i = 0; i < 5; ++i) {
        prefs.set_int("enhence1_lv", levels[i]);
        // Writing the level to the store is not a redraw, so the gauges are refreshed by hand
        // after each change.
        r().setMissionInit();
        EXPECT_FLOAT_EQ(game::ui::bar(r().str_rwd_gauge[0]), want[i]) << levels[i];
    }
    // The last pass left the level exactly on the target, so both halves of the text agree and the
    // button has its claimable sprite.
    EXPECT_EQ(text_of(r().str_rwd_gauge_text[0]), "Lv." + std::to_string(t) + " / Lv." + std::to_string(t));
    EXPECT_EQ(r().bt_getRuby[0]->image()->sprite, r().spr_getRuby[1]);
    // The shown reward is the table's, whatever a claim pays.
    EXPECT_EQ(text_of(r().str_rwd_cnt[4]),
              std::to_string(game::data::to_int(game::data::tables().exl_rwd_ruby.row(4).mission_rwd)) + "개");

    // A step past the table's last row: done, nothing to claim, nothing sent.
    const int past = static_cast<int>(game::data::tables().exl_rwd_ruby.row_count(0));
    prefs.set_int("mission_1", past);
    // The level is set very high so that the refusal below comes from the missing table row and
    // not from too low a level.
    prefs.set_int("enhence1_lv", 99999);
    r().setMissionInit();
    EXPECT_EQ(text_of(r().str_rwd_gauge_text[0]), "Lv.99999 / 완료");
    claim(1, 0);
    EXPECT_EQ(msg(), "받을 수 있는 보상이 없습니다.");
    EXPECT_EQ(prefs.get_int("mission_1"), past);
    EXPECT_TRUE(fake->requests_to(kScript).empty());
}

TEST_F(Missions, ACounterClaimPaysWholeCompletionsAndKeepsTheRest) {
    struct Case {
        int idx;
        const char* key;
        const char* count;
        int rubies;
        const char* left;
    };
    // Kills pay 5 rubies per 150: 320 holds two completions, so 10 rubies are paid and 320 - 300 =
    // 20 stay. The boss count of 30 is exactly one goal and leaves nothing.
    const Case cases[] = {
        {0, "total_kills_mis_now", "320", 10, "20"},
        {1, "total_boss_kills_mis_now", "30", 5, "0"},
        {2, "total_dunclear_mis_now", "3", 150, "0"},
        {3, "total_worldclear_mis_now", "7", 200, "1"},
    };
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        prefs.set_text(c.key, c.count);
        prefs.set_text("ruby", "0");
        fake->clear_requests();
        fake->reply(kScript, Fake::body("ok", 0.1));
        claim(2, c.idx);
        EXPECT_EQ(prefs.get_text(c.key), c.left);
        EXPECT_EQ(prefs.get_text("ruby"), std::to_string(c.rubies));
        auto q = queries(kScript);
        ASSERT_EQ(q.size(), 1u);
        // The counter is reduced before the request is built, so the remainder and not the old
        // count is what gets sent.
        EXPECT_EQ(q[0][c.key], c.left);
        EXPECT_EQ(q[0]["mis_tab"], "2");
        EXPECT_EQ(q[0]["ruby_achievement"], std::to_string(c.rubies));
    }
    // Below the goal: the refusal flash and the toast, nothing sent.
    fake->clear_requests();
    prefs.set_text("total_boss_kills_mis_now", "29");
    // Taken as a baseline, so the check below counts just the sound of this refusal.
    const std::size_t refusals = heard("button_art1");
    claim(2, 1);
    EXPECT_EQ(msg(), "받을 수 있는 보상이 없습니다.");
    EXPECT_EQ(heard("button_art1"), refusals + 1);
    EXPECT_EQ(prefs.get_text("total_boss_kills_mis_now"), "29");
    EXPECT_TRUE(fake->requests_to(kScript).empty());
    r().setMissionInit2();
    EXPECT_EQ(text_of(r().str_rwd_gauge_text2[1]), "29마리 / 30 마리");
    EXPECT_NEAR(game::ui::bar(r().str_rwd_gauge2[1]), 29.0f / 30.0f, 1e-6);
    // A broken counter text is neither shown as progress nor paid.
    prefs.set_text("total_kills_mis_now", "12x");
    claim(2, 0);
    EXPECT_EQ(prefs.get_text("total_kills_mis_now"), "12x");
    EXPECT_TRUE(fake->requests_to(kScript).empty());
}

TEST_F(Missions, OnlyOkPaysAndAClaimNeverAnsweredGivesItsProgressBack) {
    prefs.set_int("guide", 13);
    prefs.set_text("ruby", "0");
    begin();
    // A refusal: the progress stays taken, no rubies, no message.
    prefs.set_text("total_kills_mis_now", "150");
    fake->reply(kScript, Fake::body("no", 0.1));
    // msg() returns the last banner text until it is cleared, so the empty check below needs a
    // clean start.
    clear_banners();
    claim(2, 0);
    // The 150 kills were taken when the claim was made, and a refusal is an answer, so they are
    // not returned.
    EXPECT_EQ(prefs.get_text("total_kills_mis_now"), "0");
    EXPECT_EQ(prefs.get_text("ruby"), "0");
    EXPECT_EQ(msg(), "");
    EXPECT_FALSE(eng.scenes.find("Canvas/loading_server/win_loading")->shown());
    // No answer at all: the claim comes back to be made again.
    prefs.set_text("total_kills_mis_now", "310");
    // A failed transport counts as no answer. The claim takes 300 of the 310 kills, and the
    // failure must restore the full 310, not just leave the remaining 10.
    fake->reply(kScript, Fake::failure(0.1));
    claim(2, 0);
    EXPECT_EQ(prefs.get_text("total_kills_mis_now"), "310");
    EXPECT_EQ(msg(), "통신에 실패하였습니다.");
    // Five above the target makes this a claim of two steps, so both have to be undone for
    // mission_2 to read 0 again.
    prefs.set_int("enhence2_lv", target(1, 0) + 5);
    fake->reply(kScript, Fake::failure(0.1));
    claim(1, 1);
    EXPECT_EQ(prefs.get_int("mission_2"), 0);
    EXPECT_EQ(prefs.get_text("ruby"), "0");
    // Offline: nothing taken, the reachability alert only.
    eng.device().set_network_reachable(false);
    claim(1, 1);
    eng.device().set_network_reachable(true);
    EXPECT_EQ(prefs.get_int("mission_2"), 0);
    // "dup": no rubies, the scene goes.
    fake->reply(kScript, Fake::body("dup", 0.1));
    claim(1, 1);
    EXPECT_EQ(prefs.get_text("ruby"), "0");
    // The level is still five above the first target, so the claim moved two steps. Being an
    // answer, "dup" does not give them back as a failure does.
    EXPECT_EQ(prefs.get_int("mission_2"), 2);
}

TEST_F(Missions, TheFirstPaidClaimCompletesGuideStepFive) {
    prefs.set_int("guide", 5);
    prefs.set_int("guide_amount", 0);
    begin();
    // Exactly one completion, so a single paid claim is what moves the guide from 5 to 6.
    prefs.set_text("total_boss_kills_mis_now", "30");
    fake->reply(kScript, Fake::body("ok", 0.1));
    claim(2, 1);
    EXPECT_EQ(prefs.get_int("guide"), 6);
}

TEST_F(Missions, TabFourOpensTheWindowOnTabOneAndKillsRedrawTabTwoWhileItShows) {
    prefs.set_int("guide", 13);
    begin();
    eng.advance(0.2);
    // Goes through the input path instead of calling openWindow(), which also proves that the
    // button is wired. It is an ASSERT because everything after it needs the open window.
    ASSERT_TRUE(eng.input.press("Canvas/grp_bottom/grp_bottom_tab/bt_tab4"));
    EXPECT_TRUE(shown(m().win_mission));
    EXPECT_EQ(m().now_tab, 1);
    EXPECT_TRUE(shown(m().win_tab[0]));
    EXPECT_FALSE(shown(m().win_tab[1]));
    EXPECT_EQ(m().bt_tab[0]->image()->sprite, m().spr_bt[1]);
    // click_tab() counts tabs from zero while now_tab counts from one, so an argument of 1 selects
    // tab 2.
    m().click_tab(1);
    EXPECT_EQ(m().now_tab, 2);
    EXPECT_EQ(m().bt_tab[1]->image()->sprite, m().spr_bt[1]);
    prefs.set_text("total_kills_mis_now", "37");
    // The counter is written first and the event sent after it. The text then shows the stored 37,
    // so the event only causes the redraw and adds no kill of its own.
    game::events().emit(game::Kill{1, 1, 1, false});
    EXPECT_EQ(text_of(r().str_rwd_gauge_text2[0]), "37마리 / 150 마리");
    // One clear is already a whole completion here, so the redraw must turn the button claimable.
    prefs.set_text("total_dunclear_mis_now", "1");
    game::events().emit(game::DungeonCleared{});
    EXPECT_EQ(r().bt_getRuby2[2]->image()->sprite, r().spr_getRuby[1]);
    // Closing asks for the upload at once; the window keeps its tab for the next opening.
    m().closeWindow();
    EXPECT_FALSE(shown(m().win_mission));
    eng.advance(0.2);
    m().openWindow();
    EXPECT_EQ(m().now_tab, 2);
    EXPECT_TRUE(shown(m().win_tab[1]));
}

}  // namespace
