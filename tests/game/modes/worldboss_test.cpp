// The world boss as "MainScene" builds it, against scripted replies: the tries, the entry's
// replies, the 7 s fight and its result, leaving early, and the ranking with its cool-down.
#include <gtest/gtest.h>

#include <string>

#include "game/core/loading_server.hpp"
#include "game/core/numToStr.hpp"
#include "game/meta/Game_mission.hpp"
#include "game/meta/ruby_rwd.hpp"
#include "game/modes/Game_worldboss.hpp"
#include "game/modes/dungeon_fixture.hpp"

namespace {

using Fake = engine::FakeHttpTransport;
using game::ui::shown;

// Each name keys the scripted replies, and kBossResult and kRank also key the counts of requests
// sent, so both sides of a check share one spelling.
constexpr const char* kGetCnt = "zelk_world_boss_get_cnt.php";
constexpr const char* kBossCount = "zelk_world_boss_count.php";
constexpr const char* kBossResult = "zelk_world_boss_result_v2_2.php";
constexpr const char* kRank = "zelk_world_rank.php";

// The constructor already calls start(), so each test body begins with the scene running, and
// prefs set in a body take effect after the scene was built.
class WorldBossTest : public modes_test::DungeonTest {
protected:
    game::Game_worldboss* wb = nullptr;

    WorldBossTest() {
        wb = game::Game_worldboss::Instance();
        // A standing answer for ranking loads that have no reply of their own. It holds an own
        // line with damage 0 and no rows, and is in place before start().
        fake->reply_always(kRank, Fake::body("0[comma**]던전왕[comma**]0"));
        start();
    }
    // The window opened on a try count of `tries`.
    void open(int tries) {
        // The reply is queued before openWin() asks for it; the 0.1 s that follows lets it arrive
        // and the window open.
        fake->reply(kGetCnt, Fake::body("ok." + std::to_string(tries)));
        wb->openWin();
        eng.advance(0.1);
    }
    // An accepted entry and the enter fade: the boss is on screen.
    void enter(const std::string& reply = "ok.1") {
        open(0);
        // entry_world_boss() only raises the confirmation, the free one because open(0) left no
        // tries used. win_msgFree_entry() accepts it, so the entry's reply has to be queued by
        // then.
        wb->entry_world_boss();
        fake->reply(kBossCount, Fake::body(reply));
        wb->win_msgFree_entry();
        eng.advance(3.0);
    }
    // The index is not checked: i must be below the column's size.
    std::string slot(const std::vector<engine::GameObject*>& col, int i) const {
        return text(col[static_cast<std::size_t>(i)]);
    }
};

TEST_F(WorldBossTest, TheTriesDecideTheConfirmation) {
    for (int tries : {0, 1, 2, 3}) {
        open(tries);
        EXPECT_EQ(prefs.get_int("world_boss_count"), tries);
        EXPECT_TRUE(shown(wb->winodw));
        EXPECT_EQ(text(wb->txt_try_count), "일일 도전 횟수 " + std::to_string(tries) + " / 3");
        EXPECT_EQ(shown(wb->non_free_img), tries == 3);
        wb->entry_world_boss();
        EXPECT_EQ(shown(wb->win_msg_entry_free), tries < 3) << tries;
        EXPECT_EQ(shown(wb->win_msg_entry_ruby), tries == 3) << tries;
        // Both confirmations are hidden by hand because the next pass reads them again: a free one
        // left over from 2 tries would fail the check at 3, where only the ruby one may show.
        game::ui::show(wb->win_msg_entry_free, false);
        game::ui::show(wb->win_msg_entry_ruby, false);
        wb->closeWin();
    }
    // A reply outside the grammar keeps the window closed.
    fake->reply(kGetCnt, Fake::body(""));
    wb->openWin();
    eng.advance(0.1);
    EXPECT_FALSE(shown(wb->winodw));
}

// "ok.2" takes the count from the reply and costs nothing. "nonfreeOk" leaves the count at 0 and
// takes 100 rubies, 10000 to 9900. "no" starts no fight but sets the count to 3, with a toast. An
// unknown reply changes nothing.
TEST_F(WorldBossTest, EntryReplies) {
    struct Case {
        std::string reply;
        bool fights;
        int count;
        std::string ruby;
    };
    for (const Case& c : {Case{"ok.2", true, 2, "10000"}, Case{"nonfreeOk", true, 0, "9900"},
                          Case{"no", false, 3, "10000"}, Case{"what", false, 0, "10000"}}) {
        prefs.set_int("world_boss_count", 0);
        // The paid case leaves 9900 behind, so without this reset the "no" case after it could not
        // find 10000.
        prefs.set_text("ruby", "10000");
        clear_banners();
        enter(c.reply);
        EXPECT_EQ(sc->isWorldboss, c.fights) << c.reply;
        EXPECT_EQ(prefs.get_int("world_boss_count"), c.count) << c.reply;
        EXPECT_EQ(prefs.get_text("ruby"), c.ruby) << c.reply;
        EXPECT_EQ(msg(), c.reply == "no" ? "일일 도전 횟수를 초과하였습니다." : "") << c.reply;
        // An accepted case has to leave the fight, fade included, or isWorldboss would still be
        // true when the "no" case expects false.
        if (c.fights) {
            wb->okExitWolrdBoss();
            eng.advance(3.1);
            EXPECT_FALSE(sc->isWorldboss);
        }
    }
}

TEST_F(WorldBossTest, TheFightRunsSevenSecondsAndReportsItsTotal) {
    enter();
    ASSERT_TRUE(sc->isWorldboss);
    // Later steps are timed from this moment with advance_to(), so they do not depend on how many
    // seconds the checks between have used.
    const double on_screen = now();
    EXPECT_TRUE(shown(wb->gpr_world_boss));
    EXPECT_TRUE(shown(mm->obj_monster_grp_world_boss));
    // The label runs a second ahead of the end: 00:06 as the fight begins, 00:00 after 6 s, and
    // the result window only at 7 s.
    EXPECT_EQ(text(wb->txt_time), "종료까지 남은 시간 00:06");
    eng.advance(6.0);
    EXPECT_EQ(text(wb->txt_time), "종료까지 남은 시간 00:00");
    EXPECT_FALSE(shown(wb->win_world_boss_result));
    eng.advance(1.0);
    EXPECT_TRUE(shown(wb->win_world_boss_result));
    EXPECT_TRUE(wb->isGameover);
    // The rank stays blank until the server answers the report, which fills it in below.
    EXPECT_EQ(text(wb->result_myRank), "");
    EXPECT_GT(wb->td, engine::BigInt(0));  // the soldier's hits of the fight
    // The mission window, left open, counts the fight as soon as the server has it.
    auto* missions = game::Game_mission::Instance();
    auto* counters = game::ruby_rwd::Instance();
    ASSERT_TRUE(missions && counters);
    game::ui::show(missions->win_mission, true);
    fake->reply(kBossResult, Fake::body("ok.17"));
    // The report goes out between 8.4 and 8.6 s, about 1.5 s after the result window opened at 7
    // s.
    eng.advance_to(on_screen + 8.4);
    EXPECT_EQ(sent(kBossResult), 0u);
    eng.advance_to(on_screen + 8.6);
    // This must be an ASSERT, since the next line indexes the first request.
    ASSERT_EQ(sent(kBossResult), 1u);
    EXPECT_NE(fake->requests_to(kBossResult)[0].find("world_boss_point=" + wb->td.str()), std::string::npos);
    EXPECT_EQ(text(wb->result_myRank), "17위");
    EXPECT_EQ(text(wb->result_myDeal), game::numToStr::format(wb->td));
    EXPECT_EQ(prefs.get_text("total_worldclear"), "1");
    EXPECT_EQ(prefs.get_text("total_worldclear_mis_now"), "1");
    EXPECT_EQ(text(counters->str_rwd_gauge_text2[3]), "1회 / 3 회");
    game::ui::show(missions->win_mission, false);
    EXPECT_TRUE(wb->chk_rankRoad);

    // The result window's button leaves; the guide panel stays hidden once the chain is done.
    ASSERT_TRUE(eng.input.press("Canvas/Game_worldboss/win_world_boss_result/panel/bt_exit"));
    eng.advance(3.1);
    EXPECT_FALSE(sc->isWorldboss);
    EXPECT_FALSE(shown(wb->gpr_world_boss));
    EXPECT_FALSE(shown(wb->win_guide));
    EXPECT_TRUE(shown(mm->obj_monster_grp));
}

TEST_F(WorldBossTest, LeavingMidFightSendsNothingAndGivesTheGuideBack) {
    // Set before enter(), so the guide chain is under way when the fight begins and its panel has
    // to come back afterwards.
    prefs.set_int("guide", 5);
    enter();
    eng.advance(3.0);
    wb->win_exitWolrdBoss();
    EXPECT_TRUE(shown(wb->win_world_boss_exit));
    wb->okExitWolrdBoss();
    // With the 3 s already fought this reaches 13 s, well past the 8.6 s by which a full fight has
    // sent its report, so a report still pending would show up.
    eng.advance(10.0);
    EXPECT_EQ(sent(kBossResult), 0u);
    EXPECT_FALSE(sc->isWorldboss);
    EXPECT_TRUE(shown(wb->win_guide));
    EXPECT_EQ(prefs.get_int("world_boss_count"), 1);  // the try stays used
}

TEST_F(WorldBossTest, RankingFillsFiftySlotsAndReloadsAfterItsCoolDown) {
    // The first line is the player's own rank, name and damage; the rows follow, split by
    // [line**]. Row r scores 1000 - r, so the tenth, in slot 9, shows 990.
    std::string reply = "4[comma**]던전왕[comma**]123456";
    for (int r = 1; r <= 10; ++r)
        reply += "[line**]" + std::to_string(r) + "[comma**]p" + std::to_string(r) + "[comma**]" +
                 std::to_string(1000 - r);
    reply += "[line**]11[comma**]short";  // a broken row stays blank
    // This reply serves only the first load; the reload falls back to the constructor's standing
    // answer.
    fake->reply(kRank, Fake::body(reply));
    open(0);
    EXPECT_EQ(text(wb->txt_myRank), "나의 랭킹 : 4위");
    // Digits are grouped by ten thousands: 123456 is 12만 and 3456.
    EXPECT_EQ(text(wb->txt_myScore), "나의 딜량 : 12만 3456");
    EXPECT_EQ(slot(wb->txt_rank, 0), "[1위]");
    EXPECT_EQ(slot(wb->txt_nickname, 9), "p10");
    EXPECT_EQ(slot(wb->txt_score, 9), "990");
    for (int i = 10; i < 50; ++i) EXPECT_EQ(slot(wb->txt_rank, i), "") << i;
    EXPECT_FALSE(shown(game::loading_server::Instance()->win_loading));
    EXPECT_EQ(text(wb->txt_refresh), "60초 후에 랭킹이 갱신됩니다.");
    eng.advance(60.0);
    EXPECT_EQ(text(wb->txt_refresh), "0초 후에 랭킹이 갱신됩니다.");
    // Own damage 0 keeps the own lines; the reload comes 61 s after the load and brings the
    // ranking page forward.
    wb->tab_rwd();
    // Counted after tab_rwd(), so that only a request made in the last second can add to it.
    const std::size_t before = sent(kRank);
    eng.advance(1.0);
    EXPECT_EQ(sent(kRank), before + 1);
    EXPECT_TRUE(shown(wb->win_rank));
    EXPECT_EQ(text(wb->txt_myRank), "나의 랭킹 : 4위");
    // The standing answer has no rows, so the reload blanks the slots of the earlier list even
    // though the own lines stay.
    EXPECT_EQ(slot(wb->txt_rank, 0), "");
}

}  // namespace
