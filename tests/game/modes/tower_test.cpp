// The tower, the weekday dungeon and the battle-mode menu as the main scene builds them: the
// lobbies' texts from the server's replies, the entries and their refusals, the runs with their
// results, and the replies the game must not take.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "game/battle/MonsterManager.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/collection/collect_tab.hpp"
#include "game/meta/guide_quest.hpp"
#include "game/modes/Game_top.hpp"
#include "game/modes/Game_week_dungeon.hpp"
#include "game/modes/dungeon_fixture.hpp"
#include "game/modes/game_fight_mode.hpp"

namespace modes_test {
namespace {

constexpr const char* kTopChk = "top_stage_chk.php";
constexpr const char* kTopResult = "zelk_top_result8.php";
constexpr const char* kWeekLobby = "week_dungeon_chk2.php";
constexpr const char* kWeekStart = "start_week_dungeon.php";
constexpr const char* kWeekResult = "zelk_week_dun_result.php";

class TowerTest : public DungeonTest {
protected:
    game::Game_top* top = nullptr;
    game::Game_week_dungeon* week = nullptr;
    game::game_fight_mode* menu = nullptr;
    // Floors with known grades and rewards: 0 and 1 by the lobby's stage rule, 2 a kind the
    // game does not know.
    game::data::Entity_top_data floors;

    TowerTest() {
        top = game::Game_top::Instance();
        week = game::Game_week_dungeon::Instance();
        menu = game::game_fight_mode::Instance();
        floors.sheets.push_back({"tower",
                                 {{1, "ruby", "루비", 20, 50},
                                  {2, "dun_ticket", "던전티켓", 3, 450},
                                  {3, "gold", "골드", 7, 451},
                                  {4, "ruby", "루비", 30, 10}}});
        top->exl_top_data = &floors;
        prefs.set_int("top_stage", 0);
        prefs.set_int("top_auto", 0);
        prefs.set_int("week_dun_free_ticket", 3);
        prefs.set_int("week_dun_auto", 0);
    }
    void ui_show_lobby() { game::ui::show(menu->win_sub_week, true); }
    bool top_result_shown() const { return shown(top->win_dungeon_rst); }
    bool week_result_shown() const { return shown(week->win_dungeon_rst); }
    // The value of `key` in the last request to `script`.
    std::string sent_value(const char* script, const std::string& key) const {
        auto list = fake->requests_to(script);
        if (list.empty()) return "<none>";
        const std::string& url = list.back();
        const std::string needle = "&" + key + "=";
        auto at = url.find(needle);
        if (at == std::string::npos) return "<missing>";
        at += needle.size();
        return url.substr(at, url.find('&', at) - at);
    }
    // A tower entry accepted with `floors` cleared, the fade over.
    void enter_top(int cleared) {
        fake->reply(kTopChk, Fake::body("ok." + std::to_string(cleared)));
        top->startDungeon();
        eng.advance(3.0);
    }
    void enter_week(const std::string& reply = "ok.3.2.0") {
        fake->reply(kWeekStart, Fake::body(reply));
        week->startDungeon();
        eng.advance(3.0);
    }
    // Runs the clock until the result window of a run opens (all targets die to one shot).
    bool until_result(game::ModeRun& m) {
        for (int i = 0; i < 1200 && !shown(m.win_dungeon_rst); ++i) eng.advance(0.05);
        return shown(m.win_dungeon_rst);
    }
};

// ---- the tower lobby ----

TEST_F(TowerTest, TowerLobbyShowsTheNextFloorItsStageAndReward) {
    start();
    struct Case {
        int floors;
        const char *step, *stage, *rwd, *icon;
    } cases[] = {
        {0, "무한 훈련의 탑1층", "STAGE 1-50", "루비 x20개", "icon_ruby"},
        {1, "무한 훈련의 탑2층", "STAGE 9-50", "던전티켓 x3개", "dungeon/ticket"},
        // A kind the lobby does not know leaves the icon and the amount as they were.
        {2, "무한 훈련의 탑3층", "STAGE 10-1", "던전티켓 x3개", "dungeon/ticket"},
    };
    for (const Case& c : cases) {
        fake->reply(kTopChk, Fake::body("ok." + std::to_string(c.floors)));
        menu->openTopWin();
        eng.advance(0);
        EXPECT_TRUE(shown(menu->win_sub_top));
        EXPECT_EQ(sent_value(kTopChk, "justchk"), "false");
        EXPECT_EQ(prefs.get_int("top_stage"), c.floors);
        EXPECT_EQ(text(menu->txt_nowStep), c.step);
        EXPECT_EQ(text(menu->txt_nowStage), c.stage);
        EXPECT_EQ(text(menu->txt_rwd), c.rwd);
        EXPECT_EQ(menu->img_rwd->image()->sprite, c.icon);
        EXPECT_FALSE(shown(top->start_lock)) << c.floors;
    }
    // At the cap, and past the table, the lock covers the start; a refused reply keeps the texts.
    top->maxTopStg = 3;
    for (const char* reply : {"ok.3", "ok.9", "no"}) {
        fake->reply(kTopChk, Fake::body(reply));
        menu->openTopWin();
        eng.advance(0);
        EXPECT_TRUE(shown(top->start_lock)) << reply;
    }
    EXPECT_EQ(text(menu->txt_nowStep), "무한 훈련의 탑4층");
    EXPECT_EQ(prefs.get_int("top_stage"), 9);
    clear_banners();
    top->maxChk();
    EXPECT_EQ(msg(), "4층은 준비 중입니다.");
}

// ---- the tower run ----

TEST_F(TowerTest, ATowerClearPaysWhatTheServerGrantsAndSetsItsFloor) {
    start();
    prefs.set_text("ruby", "100");
    fake->reply(kTopResult, Fake::body("ok_ruby.55.1"));
    fake->reply(kTopChk, Fake::body("ok.0"));
    top->startDungeon();
    eng.advance(0);
    EXPECT_EQ(sent_value(kTopChk, "justchk"), "true");
    EXPECT_TRUE(sc->isTop);
    EXPECT_EQ(text(top->txt_nowStage), "1층");
    EXPECT_EQ(text(top->win_txt_dun_contents), "남은 타겟 수 (10/10)");
    eng.advance(3.0);
    EXPECT_TRUE(shown(top->grp_top));
    EXPECT_TRUE(shown(mm->obj_monster_grp_top));
    EXPECT_EQ(text(top->txt_time), "종료까지 남은 시간 00:59");
    ASSERT_TRUE(until_result(*top));
    EXPECT_EQ(text(top->win_txt_dun_contents), "남은 타겟 수 (0/10)");
    EXPECT_EQ(text(top->txt_result_game), "1층 클리어 성공!");
    EXPECT_EQ(text(top->txt_result_rwd), "루비 x20개");
    EXPECT_EQ(sent_value(kTopResult, "rwd_kind"), "ruby");
    EXPECT_EQ(sent_value(kTopResult, "rwd_cnt"), "20");
    EXPECT_EQ(sent_value(kTopResult, "now_stg"), "0");
    eng.advance(0);
    // The server's amount, not the table's.
    EXPECT_EQ(prefs.get_text("ruby"), "155");
    EXPECT_EQ(prefs.get_int("top_stage"), 1);
    EXPECT_TRUE(top->exit_timer.running());
    EXPECT_EQ(text(top->txt_auto_start), "다음층");

    // The next floor from the result window: the flag stays, a ticket reward this time.
    fake->reply(kTopResult, Fake::body("dun_ticket.3.2"));
    enter_top(1);
    EXPECT_TRUE(sc->isTop);
    EXPECT_FALSE(top_result_shown());
    ASSERT_TRUE(until_result(*top));
    eng.advance(0);
    EXPECT_EQ(text(top->txt_result_rwd), "던전티켓 x3개");
    EXPECT_EQ(prefs.get_int("dun_ticket"), 8);
    EXPECT_EQ(prefs.get_int("top_stage"), 2);

    // Replies outside the grammar pay nothing.
    for (const char* bad : {"ok_ruby.5", "ok_ruby.x.3", "ok_ruby.-5.3", "no", "dun_ticket.1.-1"}) {
        fake->reply(kTopResult, Fake::body(bad));
        prefs.set_int("top_stage", 1);
        top->open_win_dun_rst(true);
        eng.advance(0);
        EXPECT_EQ(prefs.get_text("ruby"), "155") << bad;
        EXPECT_EQ(prefs.get_int("dun_ticket"), 8) << bad;
        EXPECT_EQ(prefs.get_int("top_stage"), 1) << bad;
    }
}

TEST_F(TowerTest, AFailedFloorSendsNothingAndOnlyOffersTheExit) {
    prefs.set_int("guide", 5);  // the guide chain under way: its panel is on the stage screen
    start();
    auto* guide = game::guide_quest::Instance();
    ASSERT_TRUE(shown(guide->win_guide));
    set_monsters(1e30, 1e30, 1);
    prefs.set_int("top_auto", 1);
    enter_top(1);
    EXPECT_FALSE(shown(guide->win_guide));
    eng.advance(60);
    ASSERT_TRUE(top_result_shown());
    EXPECT_FALSE(mm->isalive);
    EXPECT_EQ(text(top->txt_result_game), "2층 클리어 실패!");
    EXPECT_EQ(text(top->txt_result_rwd), "던전티켓x0개");
    EXPECT_FALSE(shown(top->bt_auto_start));
    EXPECT_FALSE(shown(top->bt_next));
    EXPECT_EQ(sent(kTopResult), 0u);
    EXPECT_EQ(text(top->txt_auto_timer), "나가기 (00:59)");
    EXPECT_FALSE(top->restart_timer.running());
    // The exit timer gives the stage back.
    eng.advance(64);
    EXPECT_FALSE(sc->isTop);
    EXPECT_FALSE(shown(top->grp_top));
    EXPECT_TRUE(shown(guide->win_guide));
    EXPECT_EQ(prefs.get_int("top_stage"), 1);
}

TEST_F(TowerTest, AutoClimbEndsAtTheCapWithItsToastAndLeaves) {
    start();
    top->maxTopStg = 2;
    prefs.set_int("top_auto", 1);
    fake->reply(kTopResult, Fake::body("dun_ticket.3.2"));
    enter_top(1);
    ASSERT_TRUE(until_result(*top));
    eng.advance(0);
    EXPECT_EQ(prefs.get_int("top_stage"), 2);
    EXPECT_TRUE(top->restart_timer.running());
    EXPECT_EQ(text(top->txt_auto_start), "다음층 (00:04)");
    clear_banners();
    const std::size_t asked = sent(kTopChk);
    eng.advance(5.0);
    EXPECT_EQ(msg(), "3층은 준비 중입니다.");
    EXPECT_EQ(sent(kTopChk), asked) << "no entry past the cap";
    eng.advance(3.0);
    EXPECT_FALSE(sc->isTop);
    EXPECT_TRUE(mm->isalive) << "the stage battle is back";
}

TEST_F(TowerTest, TowerEntryRefusalsChangeNothing) {
    start();
    // An unknown reward kind still opens the window with the success title and sends the result.
    fake->reply(kTopResult, Fake::body("ok_ruby.1.3"));
    enter_top(2);
    ASSERT_TRUE(until_result(*top));
    EXPECT_EQ(text(top->txt_result_game), "3층 클리어 성공!");
    EXPECT_EQ(sent_value(kTopResult, "rwd_kind"), "gold");
    eng.advance(0);
    top->okExitTop();
    eng.advance(5.0);
    ASSERT_FALSE(sc->isTop);
    // Refused or malformed entry replies, and a floor past the table: no run.
    for (const char* reply : {"no", "ok", "ok.x", "ok.-1", "ok.1.2"}) {
        fake->reply(kTopChk, Fake::body(reply));
        top->startDungeon();
        eng.advance(0);
        EXPECT_FALSE(sc->isTop) << reply;
        EXPECT_FALSE(top->entry_pending()) << reply;
    }
    // The gate of the other modes.
    sc->isDungeon = true;
    const std::size_t asked = sent(kTopChk);
    top->startDungeon();
    EXPECT_EQ(sent(kTopChk), asked);
}

// ---- the weekday lobby ----

TEST_F(TowerTest, WeekdayLobbyOpensOnlyOnAnOpenDay) {
    start();
    for (auto [reply, toast] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ok.3.2.1.0", "23:50 ~ 24:10에는 입장이 불가합니다."},
             {"ok.3.2.2.0", "요일 던전 점검 중입니다."},
             {"no.3.2.0.0", ""},
             {"ok.3.9.0.0", ""},
             {"ok.x.2.0.0", ""}}) {
        clear_banners();
        fake->reply(kWeekLobby, Fake::body(reply));
        menu->openWeekDunWin();
        eng.advance(0);
        EXPECT_FALSE(shown(menu->win_sub_week)) << reply;
        EXPECT_EQ(msg(), toast) << reply;
    }
    fake->reply(kWeekLobby, Fake::body("ok.4.2.0.7"));
    menu->openWeekDunWin();
    eng.advance(0);
    ASSERT_TRUE(shown(menu->win_sub_week));
    EXPECT_EQ(menu->idx, 2);
    EXPECT_EQ(text(menu->txt_today_week), "화요 던전");
    EXPECT_EQ(text(menu->txt_today_free_ticket), "x4장");
    EXPECT_EQ(prefs.get_int("week_dun_free_ticket"), 4);
    EXPECT_EQ(prefs.get_int("week_dun_buy_cnt"), 7);
    auto only_today = [&] {
        for (int d = 0; d < 7; ++d)
            if (shown(menu->win_today_rwd[static_cast<std::size_t>(d)]) != (d == 2)) return false;
        return true;
    };
    EXPECT_TRUE(only_today());
    // The reward table opens on its first tab; closing it shows today's panel again.
    menu->openWinWeekRwd();
    EXPECT_TRUE(shown(menu->week_rwd_pages[0]));
    EXPECT_FALSE(shown(menu->week_rwd_pages[2]));
    menu->closeWinWeekRwd();
    EXPECT_TRUE(only_today());
}

// ---- the weekday run ----

TEST_F(TowerTest, WeekdayEntryChecksComeInOrderBeforeAnyRequest) {
    start();
    struct Case {
        int tickets, step;
        bool in_dungeon;
        const char* toast;
        bool sound;
    } cases[] = {
        {0, 100, true, "입장권이 부족합니다.", false},
        {1, 450, true, "스테이지 9-50을 클리어하세요.", true},
        {1, 451, true, "던전 중에는 할 수 없습니다", true},
    };
    for (const Case& c : cases) {
        clear_banners();
        prefs.set_int("week_dun_free_ticket", c.tickets);
        prefs.set_int("step", c.step);
        sc->isDungeon = c.in_dungeon;
        const std::size_t refusals = heard("button_art1");
        eng.advance(0.2);
        week->startDungeon();
        EXPECT_EQ(msg(), c.toast);
        EXPECT_EQ(heard("button_art1") > refusals, c.sound) << c.toast;
    }
    sc->isDungeon = false;
    EXPECT_EQ(sent(kWeekStart), 0u);

    // The server's refusals: no ticket (also beside "ok"), the night, maintenance.
    for (auto [reply, toast, closes] : std::initializer_list<std::tuple<const char*, const char*, bool>>{
             {"ok.0.2.0", "입장권이 부족합니다.", false},
             {"no.0.2.0", "입장권이 부족합니다.", false},
             {"ok.3.2.1", "23:50 ~ 24:10에는 입장이 불가합니다.", true},
             {"ok.3.2.2", "요일 던전 점검 중입니다.", true},
             {"ok.3.7.0", "", false}}) {
        clear_banners();
        ui_show_lobby();
        enter_week(reply);
        EXPECT_FALSE(sc->isWeekDungeon) << reply;
        EXPECT_EQ(msg(), toast) << reply;
        EXPECT_EQ(shown(menu->win_sub_week), !closes) << reply;
    }
}

TEST_F(TowerTest, WeekdayClearPaysThePieceOrTheRubiesTheServerDraws) {
    start();
    prefs.set_int("cnt_parch1", 2);
    fake->reply(kWeekResult, Fake::body("ok.0"));
    enter_week("ok.3.2.0");
    EXPECT_TRUE(sc->isWeekDungeon);
    EXPECT_EQ(menu->idx, 2);
    EXPECT_EQ(text(week->txt_nowStage), "화요 던전");
    EXPECT_EQ(text(menu->txt_today_free_ticket), "남은 무료 입장권 : 3장");
    EXPECT_EQ(text(week->win_txt_dun_contents), "남은 적군 수 (20/20)");
    EXPECT_TRUE(shown(mm->obj_monster_grp_week_dun));
    ASSERT_TRUE(until_result(*week));
    EXPECT_EQ(text(week->txt_result_game), "화요 던전 클리어 성공!");
    EXPECT_TRUE(week->exit_timer.running());
    eng.advance(0);
    EXPECT_EQ(prefs.get_int("cnt_parch1"), 3);
    // The collection's piece list shows the new count at once.
    auto* ct = game::collect_tab::Instance();
    ASSERT_TRUE(ct && !ct->list_parch.empty());
    EXPECT_EQ(text(ct->list_parch[0]->child(7)), "보유 개수 : x3개");
    EXPECT_EQ(prefs.get_int("week_dun_free_ticket"), 2);
    EXPECT_EQ(text(week->txt_now_free_ticket), "남은 무료 입장권 : 2장");
    EXPECT_EQ(text(week->txt_result_rwd_name), "황금 조각 1");
    EXPECT_EQ(text(week->txt_result_rwd), "x1개");
    EXPECT_EQ(week->img_result_game->image()->sprite, "mode/week_rwd_1");

    // Rubies: the server's amount added, the window's fixed 2000.
    prefs.set_text("ruby", "10");
    fake->reply(kWeekResult, Fake::body("okRuby.777"));
    enter_week("ok.2.2.0");
    ASSERT_TRUE(until_result(*week));
    eng.advance(0);
    EXPECT_EQ(prefs.get_text("ruby"), "787");
    EXPECT_EQ(text(week->txt_result_rwd), "x2000개");
    EXPECT_EQ(text(week->txt_result_rwd_name), "루비");
    EXPECT_EQ(prefs.get_int("week_dun_free_ticket"), 1);

    // A piece outside the table, and other replies, pay nothing and use no ticket.
    for (const char* bad : {"ok.20", "ok.-1", "ok.99", "okRuby.x", "no", "ok"}) {
        fake->reply(kWeekResult, Fake::body(bad));
        week->open_win_dun_rst(true);
        eng.advance(0);
        EXPECT_EQ(prefs.get_int("week_dun_free_ticket"), 1) << bad;
        EXPECT_EQ(prefs.get_text("ruby"), "787") << bad;
    }
}

TEST_F(TowerTest, WeekdayAutoStopsWhenTheLastTicketIsUsed) {
    start();
    prefs.set_int("week_dun_auto", 1);
    // The result arrives after the restart countdown: the next entry waits for it.
    fake->reply(kWeekResult, Fake::body("ok.3", 6.0));
    enter_week("ok.1.2.0");
    ASSERT_TRUE(until_result(*week));
    EXPECT_TRUE(week->restart_timer.running());
    EXPECT_EQ(text(week->txt_auto_start), "재도전 (00:04)");
    EXPECT_EQ(text(week->txt_auto_timer), "나가기");
    clear_banners();
    eng.advance(5.0);
    EXPECT_TRUE(week->result_pending());
    EXPECT_EQ(msg(), "");
    eng.advance(1.0);
    EXPECT_EQ(prefs.get_int("cnt_parch4"), 1);
    EXPECT_EQ(prefs.get_int("week_dun_free_ticket"), 0);
    EXPECT_EQ(msg(), "입장권이 부족합니다.");
    EXPECT_EQ(sent(kWeekStart), 1u);
    EXPECT_TRUE(week_result_shown());
    EXPECT_FALSE(week->restart_timer.running());
    EXPECT_FALSE(week->exit_timer.running());
    // The exit still leaves.
    week->okExitTop();
    eng.advance(5.0);
    EXPECT_FALSE(sc->isWeekDungeon);
    EXPECT_FALSE(shown(week->grp_top));
}

TEST_F(TowerTest, AWeekdayTimeOutHidesTheTargetAndStartsNoTimer) {
    start();
    set_monsters(1e30, 1e30, 1);
    enter_week();
    eng.advance(60);
    ASSERT_TRUE(week_result_shown());
    EXPECT_FALSE(shown(mm->obj_monster_grp_week_dun));
    EXPECT_FALSE(shown(mm->obj_monster_hp_week_dun));
    EXPECT_EQ(text(week->txt_result_game), "화요 던전 클리어 실패!");
    EXPECT_EQ(text(week->txt_result_rwd), "x0개");
    EXPECT_EQ(text(week->txt_now_free_ticket), "남은 무료 입장권 : 3장");
    EXPECT_FALSE(week->exit_timer.running());
    EXPECT_FALSE(week->restart_timer.running());
    EXPECT_EQ(sent(kWeekResult), 0u);
    // Auto on from the result window starts the restart countdown.
    week->bt_dun_auto();
    EXPECT_TRUE(week->restart_timer.running());
    EXPECT_EQ(prefs.get_int("week_dun_auto"), 1);
}

}  // namespace
}  // namespace modes_test
