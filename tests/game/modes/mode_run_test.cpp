// The run pattern every side mode shares, proved on the dungeon: the entry and its fade, the run
// timer, a clear and a time-out, the result window with its two countdowns and the auto toggle,
// the repeat count, leaving, and the stage screen given back.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/MonsterManager.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/core/loading_server.hpp"
#include "game/meta/ui_controler.hpp"
#include "game/modes/mode_run.hpp"
#include "game/modes/dungeon_fixture.hpp"

namespace modes_test {
namespace {

using game::countdown_text;
using game::stage_label;

TEST(ModeRunText, CountdownAndStageLabels) {
    EXPECT_EQ(countdown_text(60), "01:00");
    EXPECT_EQ(countdown_text(59), "00:59");
    EXPECT_EQ(countdown_text(0), "00:00");
    EXPECT_EQ(countdown_text(605), "10:05");
    for (auto [step, label] : std::initializer_list<std::pair<int, const char*>>{
             {25, "1-25"}, {80, "2-30"}, {100, "2-50"}, {101, "3-1"}, {650, "13-50"}, {360, "8-10"}})
        EXPECT_EQ(stage_label(step), label) << step;
}

class ModeRunTest : public DungeonTest {
protected:
    // Runs the clock in small steps until `done` or `limit` seconds more have passed.
    bool until(const std::function<bool()>& done, double limit) {
        const double end = now() + limit;
        while (now() < end) {
            if (done()) return true;
            eng.advance(0.05);
        }
        return done();
    }
    bool result_shown() const { return game::ui::shown(d->win_dungeon_rst); }
    void unkillable() { set_monsters(1e30, 1e30, 1); }
};

TEST_F(ModeRunTest, EntryFadesIntoTheRunAndAClearOpensTheWin) {
    prefs.set_int("dun_auto", 1);
    start();
    fake->reply(kResult, Fake::body("ok.2.1,2,300,4,5"));
    d->nowTab = 1;
    d->nowSubTab = 5;
    fake->reply(kKey, Fake::body("ok.5"));
    d->startDungeon();
    eng.advance(0);
    // The accepting reply: the flag at once, the screen darkening, the stage battle stopped.
    EXPECT_TRUE(sc->isDungeon);
    EXPECT_TRUE(sc->isGameover);
    EXPECT_FALSE(d->isGameover);
    EXPECT_TRUE(shown(d->scene_move_eft));
    EXPECT_EQ(text(d->win_txt_dun_time), "제한 시간 (01:00)");
    EXPECT_EQ(text(d->win_txt_dun_contents), "남은 탱크 수 (15/15)");
    eng.advance(2.0);
    // Dark: the stage screen swapped for the dungeon's.
    EXPECT_FALSE(shown(d->win_txt_title1));
    EXPECT_FALSE(shown(d->win_boss));
    EXPECT_TRUE(shown(d->win_txt_title3));
    EXPECT_EQ(text(d->win_txt_title3.get()), "고지 전투5");
    EXPECT_TRUE(shown(d->win_dun_explain));
    EXPECT_FALSE(game::ui_controler::Instance()->left_isOpen);
    EXPECT_TRUE(shown(d->scene_move_eft));
    eng.advance(1.0);
    EXPECT_FALSE(shown(d->scene_move_eft));
    EXPECT_TRUE(mm->isalive);
    EXPECT_TRUE(shown(mm->obj_monster_grp_dun1));
    EXPECT_EQ(text(d->win_txt_dun_time), "제한 시간 (00:59)");

    ASSERT_TRUE(until([&] { return result_shown(); }, 60)) << text(d->win_txt_dun_contents);
    EXPECT_EQ(d->monster_now_count, 0);
    EXPECT_EQ(text(d->win_txt_dun_contents), "남은 탱크 수 (0/15)");
    EXPECT_FALSE(d->run_timer.running());
    eng.advance(0);
    // The server's reward: the third medal slot, the counts as sent, one ticket and one repeat.
    EXPECT_EQ(text(d->txt_item[2]), "x12");
    EXPECT_EQ(text(d->txt_item[0]), "x0");
    EXPECT_EQ(prefs.get_int("order_num3"), 300);
    EXPECT_EQ(prefs.get_int("dun_ticket"), 4);
    EXPECT_EQ(prefs.get_int("dun_auto_cnt"), 4);
    EXPECT_EQ(prefs.get_text("total_dunclear"), "1");
    EXPECT_EQ(text(d->txt_grade_rst), "승");
    EXPECT_EQ(text(d->txt_ticket_rst), "x4장");
    EXPECT_EQ(text(d->txt_auto_cnt), "남은 횟수 : 4회");
    // Auto on: the restart countdown, not the exit one.
    EXPECT_TRUE(d->restart_timer.running());
    EXPECT_FALSE(d->exit_timer.running());
    EXPECT_EQ(text(d->txt_auto_timer), "나가기");
    EXPECT_EQ(text(d->txt_auto_start), "재도전 (00:02)");
    EXPECT_EQ(d->bt_auto_start->image()->color, game::ModeRun::kAutoOn);
}

TEST_F(ModeRunTest, TimeOutThenTheExitCountdownGivesTheScreenBack) {
    start();
    unkillable();
    enter(2, 1);
    EXPECT_EQ(text(d->win_txt_dun_time), "제한 시간 (00:59)");
    eng.advance(59);
    EXPECT_EQ(text(d->win_txt_dun_time), "제한 시간 (00:00)");
    EXPECT_FALSE(result_shown());
    eng.advance(1);
    ASSERT_TRUE(result_shown());
    EXPECT_FALSE(mm->isalive) << "no later hit counts";
    EXPECT_EQ(text(d->txt_grade_rst), "패");
    for (auto* t : d->txt_item) EXPECT_EQ(text(t), "x0");
    EXPECT_EQ(text(d->txt_result_msg), "[클리어 실패] 실패 시 입장권 및 루비는 소모되지 않습니다.");
    EXPECT_EQ(sent(kResult), 0u);
    EXPECT_EQ(prefs.get_int("dun_ticket"), 5);
    EXPECT_EQ(text(d->txt_auto_timer), "나가기 (00:59)");
    EXPECT_EQ(text(d->txt_auto_start), "재도전");
    EXPECT_EQ(d->bt_auto_start->image()->color, game::ModeRun::kAutoOff);

    eng.advance(60);
    EXPECT_FALSE(result_shown());
    EXPECT_TRUE(sc->isDungeon) << "the flag holds until the screen is dark";
    eng.advance(2);
    EXPECT_FALSE(sc->isDungeon);
    EXPECT_TRUE(shown(d->win_txt_title1));
    EXPECT_TRUE(shown(d->win_stage));
    EXPECT_FALSE(shown(d->win_txt_title3));
    EXPECT_FALSE(shown(d->win_dun_explain));
    EXPECT_TRUE(game::ui_controler::Instance()->left_isOpen);
    EXPECT_FALSE(mm->isalive);
    eng.advance(1);
    EXPECT_FALSE(shown(d->scene_move_eft));
    EXPECT_TRUE(mm->isalive) << "the ordinary target is back";
    EXPECT_TRUE(shown(mm->obj_monster_grp));
    EXPECT_FALSE(shown(mm->obj_monster_grp_dun1));
}

TEST_F(ModeRunTest, ClearOnTheLastSecondWins) {
    start();
    unkillable();
    enter(1, 1);
    eng.advance(58.5);
    EXPECT_EQ(text(d->win_txt_dun_time), "제한 시간 (00:01)");
    d->monster_now_count = 1;
    mm->hp = engine::BigInt(1);
    ASSERT_TRUE(until([&] { return result_shown(); }, 1.4));
    fake->reply(kResult, Fake::body("ok.0.9,0,0,0,0"));
    eng.advance(5);
    EXPECT_NE(text(d->txt_grade_rst), "패") << "the time-out never came";
    EXPECT_EQ(sent(kResult), 1u);
}

TEST_F(ModeRunTest, TogglingAutoKeepsOneCountdownAtItsFullLength) {
    start();
    unkillable();
    enter(1, 1);
    eng.advance(60);
    ASSERT_TRUE(result_shown());
    eng.advance(10.3);
    for (int i = 0; i < 5; ++i) {
        d->bt_dun_auto();
        const bool on = i % 2 == 0;
        EXPECT_EQ(prefs.get_int("dun_auto"), on ? 1 : 0);
        EXPECT_EQ(d->restart_timer.running(), on);
        EXPECT_EQ(d->exit_timer.running(), !on);
        EXPECT_EQ(text(on ? d->txt_auto_start : d->txt_auto_timer), on ? "재도전 (00:02)" : "나가기 (00:59)");
        EXPECT_EQ(d->routine_count(), 1u);
        eng.advance(0.5);
    }
    // Auto is on: 3 s later the next entry goes out; the server refuses it, and the result window
    // stays with no countdown.
    fake->reply(kKey, Fake::body("error"));
    eng.advance(2.6);
    EXPECT_EQ(sent(kKey), 2u);
    eng.advance(0.1);
    EXPECT_TRUE(result_shown());
    EXPECT_FALSE(d->restart_timer.running());
    EXPECT_FALSE(d->exit_timer.running());
    EXPECT_TRUE(sc->isDungeon);
}

TEST_F(ModeRunTest, RestartWaitsForTheResultThatTakesTheTicket) {
    prefs.set_int("dun_auto", 1);
    start();
    enter(1, 1);
    fake->reply(kResult, Fake::body("ok.0.9,0,0,0,0", 5.0));
    ASSERT_TRUE(until([&] { return result_shown(); }, 60));
    const double opened = now();
    fake->reply(kKey, Fake::body("ok.4"));
    until([&] { return now() >= opened + 4; }, 5);
    EXPECT_EQ(sent(kKey), 1u) << "not before the result is in";
    until([&] { return sent(kKey) == 2; }, 2);
    EXPECT_EQ(sent(kKey), 2u);
    EXPECT_EQ(prefs.get_int("dun_ticket"), 4);
    EXPECT_EQ(prefs.get_int("order_num1"), 9);
}

TEST_F(ModeRunTest, RepeatCountRunsOutAndLeaves) {
    prefs.set_int("dun_auto", 1);
    prefs.set_int("dun_auto_cnt", 2);
    start();
    fake->reply_always(kKey, Fake::body("ok.5"));
    fake->reply_always(kResult, Fake::body("ok.1.1,2,3,4,5"));
    enter(1, 1);
    ASSERT_TRUE(until([&] { return msg() == "지정 횟수를 모두 소진하여 던전을 종료합니다."; }, 200));
    EXPECT_EQ(sent(kResult), 2u);
    EXPECT_EQ(sent(kKey), 2u);
    EXPECT_EQ(prefs.get_int("dun_auto"), 0);
    EXPECT_EQ(prefs.get_int("dun_auto_cnt"), 0);
    EXPECT_EQ(prefs.get_text("total_dunclear"), "2");
    eng.advance(3);
    EXPECT_FALSE(sc->isDungeon);
    EXPECT_TRUE(shown(d->win_boss));
}

TEST_F(ModeRunTest, LeavingByThePlayerStopsEveryTimer) {
    start();
    unkillable();
    enter(3, 1);
    d->win_exitDungeon();
    EXPECT_TRUE(shown(d->window_exit_dun));
    d->okExitDungeon();
    EXPECT_FALSE(shown(d->window_exit_dun));
    EXPECT_FALSE(d->run_timer.running());
    EXPECT_TRUE(d->isGameover);
    eng.advance(3);
    EXPECT_FALSE(sc->isDungeon);
    EXPECT_FALSE(result_shown());
    eng.advance(120);
    EXPECT_FALSE(result_shown()) << "no stale time-out";
}

TEST_F(ModeRunTest, EntryRepliesOtherThanOk) {
    start();
    // "no": no ticket on the server; the leave steps run.
    d->nowTab = 1;
    fake->reply(kKey, Fake::body("no"));
    d->startDungeon();
    eng.advance(0);
    EXPECT_EQ(msg(), "입장권이 부족합니다.");
    EXPECT_EQ(prefs.get_int("dun_ticket"), 0);
    EXPECT_FALSE(sc->isDungeon);
    eng.advance(3.2);

    // No ticket left: refused on the device, nothing sent.
    clear_banners();
    d->startDungeon();
    EXPECT_EQ(msg(), "입장권이 부족합니다.");
    EXPECT_EQ(sent(kKey), 1u);

    // "DB 선택 실패" is asked again a second later, a few times, then given up.
    prefs.set_int("dun_ticket", 3);
    fake->reply_always(kKey, Fake::body("DB 선택 실패"));
    d->startDungeon();
    d->startDungeon();  // ignored while the entry is out
    eng.advance(1.0);
    EXPECT_TRUE(shown(game::loading_server::Instance()->win_loading)) << "the overlay stays up meanwhile";
    eng.advance(1.5);
    EXPECT_EQ(sent(kKey), 4u);
    EXPECT_EQ(msg(), "통신에 실패하였습니다.");
    EXPECT_FALSE(d->entry_pending());
    EXPECT_FALSE(sc->isDungeon);

    // "dup": the account is in use elsewhere.
    fake->reply(kKey, Fake::body("dup"));
    fake->reply_always(kKey, Fake::body("ok.3"));
    d->startDungeon();
    eng.step_frame();
    EXPECT_EQ(eng.scenes.active_name(), "dupScene");
}

}  // namespace
}  // namespace modes_test
