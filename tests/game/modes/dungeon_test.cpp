// The dungeon window's unlock rules and repaint, the result and sweep replies decoded into the
// store, the sweep's refusals, and the repeat-count box.
#include <gtest/gtest.h>

#include <string>

#include "game/collection/collect_tab.hpp"
#include "game/meta/Game_mission.hpp"
#include "game/meta/ruby_rwd.hpp"
#include "game/modes/dungeon_fixture.hpp"

namespace modes_test {
namespace {

class DungeonWindow : public DungeonTest {
protected:
    // Clears all ten medal counts, then puts each sum on the first medal of its group, numbers 1
    // to 5 and 6 to 10. The unlock rules look at the group sums, so one key is enough. Without the
    // clearing, the fixture's 500 of each medal would meet both conditions.
    void medals(int sum1, int sum2) {
        for (int n = 1; n <= 10; ++n) prefs.set_int("order_num" + std::to_string(n), 0);
        prefs.set_int("order_num1", sum1);
        prefs.set_int("order_num6", sum2);
    }
};

TEST_F(DungeonWindow, UnlockRulesAndTheirToasts) {
    start();
    struct Row {
        int kind, level, step, sum1, sum2;
        bool open;
        const char* level_toast;  // after subtab_dungeon(level)
    };
    // Rows sit on either side of a limit. For kind 2 level 1, 599 medals fail at step 250, and 600
    // medals fail at step 200, because step 200 is stage 4-50 and it has to be passed.
    const Row rows[] = {
        {1, 1, 1, 0, 0, false, "스테이지 1-20을 클리어하세요."},
        {1, 1, 21, 0, 0, true, ""},
        {2, 1, 250, 599, 0, false, "충무무공 훈장 개수 합 600개 이상에 오픈됩니다."},
        {2, 1, 200, 600, 0, false, "스테이지 4-50을 클리어하세요."},
        {4, 4, 401, 0, 600, true, ""},
        {4, 4, 400, 0, 600, false, "스테이지 9-1을 클리어하세요."},
        {6, 1, 900, 0, 1999, false, "화랑무공 훈장 개수 합 2000개 이상에 오픈됩니다."},
        {6, 5, 900, 0, 2000, true, ""},
    };
    for (const Row& r : rows) {
        prefs.set_int("step", r.step);
        medals(r.sum1, r.sum2);
        clear_banners();
        eng.advance(0.2);
        d->tab_dungeon(r.kind);
        // Choosing a locked kind can raise messages of its own. They are cleared, and the sounds
        // counted afterwards, so that the checks see the level press alone.
        clear_banners();
        eng.advance(0.2);
        const auto refusals = heard("button_art1");
        d->subtab_dungeon(r.level);
        EXPECT_EQ(d->level_open(r.kind, r.level), r.open) << r.kind << "-" << r.level << " at " << r.step;
        EXPECT_EQ(msg(), r.level_toast) << r.kind << "-" << r.level << " at " << r.step;
        EXPECT_EQ(heard("button_art1"), refusals + (r.open ? 0u : 1u));
        EXPECT_EQ(shown(d->img_lock_start), !r.open);
        EXPECT_EQ(shown(d->obj_dunLock[static_cast<std::size_t>(r.level - 1)]), !r.open);
    }
}

TEST_F(DungeonWindow, KindTabLockFollowsItsFirstLevel) {
    start();
    // The medal sum already meets its limit, so the one step from 200 to 201 decides the lock. The
    // first entry of the tab locks belongs to kind 2.
    prefs.set_int("step", 200);
    medals(600, 0);
    clear_banners();
    eng.advance(0.2);
    d->tab_dungeon(2);
    EXPECT_TRUE(shown(d->obj_dunTabLock[0]));
    prefs.set_int("step", 201);
    d->tab_dungeon(2);
    EXPECT_FALSE(shown(d->obj_dunTabLock[0]));
}

// Kind 3 lists two materials, so the third slot is hidden. The second material's 30% matches the
// rolls 71 to 100 in the result replies, and the 50% of kind 5 matches its split at 50.
TEST_F(DungeonWindow, RepaintOfMaterialKinds) {
    start();
    d->tab_dungeon(3);
    d->subtab_dungeon(4);
    EXPECT_EQ(text(d->txt_title), "해상 전투4");
    EXPECT_EQ(text(d->txt_entrance_con), "# 스테이지 9-10 보스 클리어\n# 화랑무공 훈장 개수 합 600개 이상");
    EXPECT_EQ(text(d->txt_orderCnt[0]), "x7");
    EXPECT_EQ(text(d->txt_orderCnt[1]), "x400");
    EXPECT_EQ(text(d->txt_drop_name[0]), "강화석");
    EXPECT_EQ(text(d->txt_drop_persent[1]), "확률 (30%)");
    EXPECT_FALSE(shown(d->item_list[2]));
    EXPECT_EQ(text(d->txt_ticket), "x5장");
    EXPECT_EQ(text(d->txt_nickname), "던전왕");
    d->tab_dungeon(5);
    EXPECT_EQ(text(d->txt_drop_name[0]), "특수 강화석");
    EXPECT_EQ(text(d->txt_drop_persent[0]), "확률 (50%)");
    // Going back to a medal kind must undo what the material kinds left behind: the fifth slot
    // returns and the drop name is emptied.
    d->tab_dungeon(1);
    EXPECT_TRUE(shown(d->item_list[4]));
    EXPECT_EQ(text(d->txt_orderCnt[4]), "x1");
    EXPECT_EQ(text(d->txt_drop_name[0]), "");
}

// Result replies: what a win writes (or, outside the grammar, does not).
TEST_F(DungeonWindow, ResultRepliesTable) {
    // The slots hold what the result window shows, which can differ from what is stored: a
    // material win shows both amounts but pays one of them.
    struct Row {
        int kind, level;
        const char* reply;
        std::vector<std::pair<const char*, int>> keys;  // key, value after
        std::vector<const char*> slots;                 // txt_item 1 to 5 ("" to skip)
    };
    // Medal and bullet replies carry a zero-based index and then the new totals. Index 7 picks
    // medal 8, whose count goes from 500 to 30, so totals replace and are not added. Material
    // replies carry stones, pieces and a roll: for kind 3, roll 70 pays the 3 stones and 71 the
    // 150 pieces. Index 5 in a list of five is refused, and so is index 2 for kind 2, although its
    // list has ten values.
    const std::vector<Row> rows = {
        {2,
         1,
         "ok.7.0,0,0,0,0,1,2,30,4,5",
         {{"order_num8", 30}, {"order_num6", 1}, {"dun_ticket", 4}},
         {"x0", "x0", "x1", "x0", "x0"}},
        {3,
         2,
         "ok.3.150.70",
         {{"enhence_stone", 3}, {"enhence_pieace", 0}, {"dun_ticket", 4}},
         {"x3", "x150"}},
        {3, 2, "ok.3.150.71", {{"enhence_stone", 0}, {"enhence_pieace", 150}}, {"x3", "x150"}},
        {5, 1, "ok.1.50.50", {{"spl_enhence_stone", 1}, {"enhence_pieace", 0}}, {"x1", "x50"}},
        {5, 1, "ok.1.50.51", {{"spl_enhence_stone", 0}, {"enhence_pieace", 50}}, {"x1", "x50"}},
        {6, 5, "ok.4.1,2,3,4,99", {{"cnt_bullet5", 99}, {"cnt_bullet1", 1}}, {"x0", "x0", "x0", "x0", "x12"}},
        // Outside the grammar: nothing changes, the ticket stays.
        {1, 1, "ok.5.1,2,3,4,5", {{"order_num1", 500}, {"dun_ticket", 5}}, {}},
        {1, 1, "ok.2.1,2,3,4", {{"order_num1", 500}, {"dun_ticket", 5}}, {}},
        {1, 1, "ok.2.1,x,3,4,5", {{"order_num2", 500}, {"dun_ticket", 5}}, {}},
        {2, 1, "ok.2.1,2,3,4,5,6,7,8,9,10", {{"order_num6", 500}, {"dun_ticket", 5}}, {}},
        {3, 1, "ok.3.abc.70", {{"enhence_stone", 0}, {"dun_ticket", 5}}, {}},
        {1, 1, "", {{"dun_ticket", 5}}, {}},
    };
    start();
    for (const Row& r : rows) {
        // The rows share one store, so the keys they check are put back before each reply. A
        // ticket count of 5 afterwards then means that nothing was charged.
        for (const char* k : {"enhence_stone", "enhence_pieace", "spl_enhence_stone"}) prefs.set_int(k, 0);
        for (int n = 1; n <= 10; ++n) prefs.set_int("order_num" + std::to_string(n), 500);
        prefs.set_int("dun_ticket", 5);
        d->nowTab = r.kind;
        d->nowSubTab = r.level;
        fake->reply(kResult, Fake::body(r.reply));
        d->open_win_dun_rst(true);
        eng.advance(0);
        for (auto [key, value] : r.keys) EXPECT_EQ(prefs.get_int(key), value) << r.reply << " " << key;
        for (std::size_t i = 0; i < r.slots.size(); ++i)
            EXPECT_EQ(text(d->txt_item[i]), r.slots[i]) << r.reply;
        // A refused or empty reply must end the wait as well, or the window would stay pending.
        EXPECT_FALSE(d->result_pending());
        // Leaves the run and gives the exit time to finish, so the next row starts from a settled
        // scene.
        d->okExitDungeon();
        eng.advance(3.1);
    }
}

// A won run reaches the mission window left open (the clear counted) and the collection's bullet
// list (the counts paid); a refused result reaches neither.
TEST_F(DungeonWindow, AWonRunRedrawsTheMissionsAndTheBulletList) {
    start();
    auto* missions = game::Game_mission::Instance();
    auto* counters = game::ruby_rwd::Instance();
    auto* ct = game::collect_tab::Instance();
    // Stops here if the scene did not build one of these, since the list is indexed up to its
    // fifth entry below.
    ASSERT_TRUE(missions && counters && ct && ct->list_bullet.size() == 5u);
    game::ui::show(missions->win_mission, true);
    // Both lists are painted once with the old counts. The later texts can then change only
    // through the redraw that the win itself sets off.
    counters->setMissionInit2();
    ct->reFresh_collect3();
    d->nowTab = 6;
    d->nowSubTab = 5;
    // The refused result runs first, while the counts are still zero, so a stray redraw or count
    // would show.
    fake->reply(kResult, Fake::body("no"));
    d->open_win_dun_rst(true);
    eng.advance(0);
    EXPECT_EQ(text(counters->str_rwd_gauge_text2[2]), "0회 / 1 회");
    EXPECT_EQ(text(ct->list_bullet[4]->child(7)), "보유 개수 : x0개");
    d->okExitDungeon();
    eng.advance(3.1);
    fake->reply(kResult, Fake::body("ok.4.1,2,3,4,99"));
    d->open_win_dun_rst(true);
    eng.advance(0);
    EXPECT_EQ(text(counters->str_rwd_gauge_text2[2]), "1회 / 1 회");
    EXPECT_EQ(text(ct->list_bullet[4]->child(7)), "보유 개수 : x99개");
    EXPECT_EQ(text(ct->list_bullet[0]->child(7)), "보유 개수 : x1개");
}

class DungeonSweep : public DungeonTest {
protected:
    // The choice is an index, not a number of runs: 0 is one run, 2 is ten and 3 is a hundred. A
    // run costs one ticket and 50 rubies. The wait of 0.2 seconds keeps the press clear of the
    // touch limit, and advancing by 0 delivers an undelayed reply.
    void sweep(int kind, int level, int choice) {
        d->nowTab = kind;
        d->nowSubTab = level;
        d->setDunPassCheckd(choice);
        clear_banners();
        eng.advance(0.2);
        d->okPassDungeon();
        eng.advance(0);
    }
};

TEST_F(DungeonSweep, RefusalsBeforeAnythingIsSent) {
    start();
    // A hundred runs cost 5000 rubies and 100 tickets. First the rubies are one short with tickets
    // to spare, then the rubies are exact and the tickets one short.
    prefs.set_text("ruby", "4999");
    prefs.set_int("dun_ticket", 200);
    sweep(1, 1, 3);
    EXPECT_EQ(msg(), "루비가 부족합니다.");
    prefs.set_text("ruby", "5000");
    prefs.set_int("dun_ticket", 99);
    sweep(1, 1, 3);
    EXPECT_EQ(msg(), "입장권이 부족합니다.");
    // Kind 1 level 4: the threshold 100 reads 2-50 in the confirmation and the failure window.
    prefs.set_int("dun_ticket", 10);
    prefs.set_int("step", 99);
    d->nowTab = 1;
    d->nowSubTab = 4;
    // The choice of a hundred runs is still set from the sweep above, which is why the
    // confirmation names 5000 rubies and 100 runs.
    d->openWinDungeonPass();
    EXPECT_EQ(text(d->txt_clear_con),
              "소탕 실패 시 입장권 및 루비는 차감되지 않습니다.\n소탕 성공 기준 <STAGE 2-50 달성>");
    EXPECT_EQ(text(d->txt_clear_msg),
              "루비 5000개를 소모하여\n던전을 100회 즉시 패스하시겠습니까?\n(던전 보상이 즉시 받아집니다.)");
    // One run is affordable with 10 tickets and 5000 rubies, so the step of 99 is the sole reason
    // for the failure window.
    sweep(1, 4, 0);
    EXPECT_TRUE(shown(d->win_dun_pass_fail));
    EXPECT_EQ(text(d->txt_dun_pass_fail), "소탕 성공 기준 스테이지 <2-50 달성>");
    EXPECT_EQ(sent(kPass), 0u);
    // A step equal to the threshold is enough, so the request goes out. The refusal now comes from
    // the server's reply, and the running flag must be released after it.
    prefs.set_int("step", 100);
    fake->reply(kPass, Fake::body("no"));
    sweep(1, 4, 0);
    EXPECT_EQ(sent(kPass), 1u);
    EXPECT_EQ(msg(), "입장권이 부족합니다.");
    EXPECT_FALSE(d->isRunningpass);
    // Kind 6 level 4 and kind 4 level 1.
    prefs.set_int("step", 1000);
    prefs.set_int("order_num6", 2000);
    // The thresholds turn into stage texts at 50 steps a stage: 13-50 is 12 x 50 + 50 = 650, and
    // 8-10 is 7 x 50 + 10 = 360.
    d->nowTab = 6;
    d->nowSubTab = 4;
    d->openWinDungeonPass();
    EXPECT_NE(text(d->txt_clear_con).find("<STAGE 13-50 달성>"), std::string::npos);
    d->nowTab = 4;
    d->nowSubTab = 1;
    d->openWinDungeonPass();
    EXPECT_NE(text(d->txt_clear_con).find("<STAGE 8-10 달성>"), std::string::npos);
}

TEST_F(DungeonSweep, RepliesTable) {
    start();
    struct Row {
        int kind, level, choice;
        const char* reply;
        const char* result;  // txt_dun_pass_rst, "" when no result window
        const char* icon;
        int tickets_after;
        const char* ruby_after;
    };
    // The amount in the text is the level's pay times the runs, not the listed total: the second
    // row lists 3 for the chosen medal but reports 1. The first row makes ten runs for 120 medals,
    // costing 10 tickets and 500 rubies. Index 7 is named as the third medal of the second group,
    // while its icon keeps the running number 8.
    const Row rows[] = {
        {1, 5, 2, "ok.2.1,2,120,4,5", "제3 충무무공 훈장 120개 획득", "medals/hoonjang_3", 90, "99500"},
        {2, 1, 0, "ok.7.0,0,0,0,0,1,2,3,4,5", "제3 화랑무공 훈장 1개 획득", "medals/hoonjang_8", 99, "99950"},
        {3, 1, 0, "ok.1.50.71", "강화파편 50개 획득", "dungeon/enhence_pieace", 99, "99950"},
        {3, 1, 0, "ok.1.50.70", "강화석 1개 획득", "dungeon/enhence_stone", 99, "99950"},
        {5, 1, 0, "ok.1.50.50", "특수강화석 1개 획득", "dungeon/spl_enhence_stone", 99, "99950"},
        {5, 1, 0, "ok.1.50.51", "강화파편 50개 획득", "dungeon/enhence_pieace", 99, "99950"},
        {6, 1, 0, "ok.1.1,2,3,4,5,6,7,8,9,10", "일반총알 2번 1개 획득", "dungeon/bullet_2", 99, "99950"},
        {1, 1, 0, "noruby", "", "", 100, "100000"},
        {1, 1, 0, "ok.9.1,2,3,4,5", "", "", 100, "100000"},
        {6, 1, 0, "ok.1.1,2,3,4,5", "", "", 100, "100000"},  // a sweep lists ten bullets
    };
    for (const Row& r : rows) {
        prefs.set_int("dun_ticket", 100);
        prefs.set_text("ruby", "100000");
        for (int n = 1; n <= 10; ++n) prefs.set_int("order_num" + std::to_string(n), 500);
        // The window stays open after a successful row, so it is hidden here; otherwise a refused
        // reply would seem to have opened it.
        game::ui::show(d->win_dun_pass_rst, false);
        fake->reply(kPass, Fake::body(r.reply));
        sweep(r.kind, r.level, r.choice);
        EXPECT_FALSE(d->isRunningpass) << r.reply;
        EXPECT_EQ(shown(d->win_dun_pass_rst), *r.result != 0) << r.reply;
        if (*r.result) {
            EXPECT_EQ(text(d->txt_dun_pass_rst), r.result);
            EXPECT_EQ(d->img_pass_rwd->image()->sprite, r.icon);
        }
        EXPECT_EQ(prefs.get_int("dun_ticket"), r.tickets_after) << r.reply;
        EXPECT_EQ(prefs.get_text("ruby"), r.ruby_after) << r.reply;
        // The ten listed totals are all stored, not just the one that was won, so the tenth bullet
        // reads 10.
        if (r.kind == 6 && *r.result) {
            EXPECT_EQ(prefs.get_int("cnt_bullet10"), 10);
        }
        if (std::string(r.reply) == "noruby") {
            EXPECT_EQ(msg(), "루비가 부족합니다.");
        }
    }
    EXPECT_EQ(prefs.get_text("total_dunclear"), "") << "a sweep is no clear";
}

TEST_F(DungeonSweep, SecondPressBeforeTheReplyIsRefused) {
    start();
    // The delay of one second keeps the first request on its way. The second press comes 0.2
    // seconds later, past the touch limit, so it is the running flag that refuses it.
    fake->reply(kPass, Fake::body("ok.0.1,2,3,4,5", 1.0));
    sweep(1, 1, 0);
    EXPECT_TRUE(d->isRunningpass);
    sweep(1, 1, 0);
    EXPECT_EQ(msg(), "너무 빠른 터치입니다.");
    eng.advance(1.0);
    EXPECT_FALSE(d->isRunningpass);
    EXPECT_EQ(sent(kPass), 1u);
    EXPECT_NE(fake->requests_to(kPass)[0].find("pass_count=0"), std::string::npos)
        << "the choice, not the runs";
}

TEST_F(DungeonWindow, RepeatCountBox) {
    start();
    // The ticket count is the upper limit for the box and also appears in the range message.
    prefs.set_int("dun_ticket", 7);
    struct Row {
        const char* input;
        int stored;
        const char* toast;
    };
    // The rows build on each other: a refused input must leave the 7 stored by the first row. The
    // accepted 3 comes last, so the maximum button afterwards has a visible change to make, from 3
    // to 7.
    const Row rows[] = {{"7", 7, ""},
                        {"8", 7, "소지 중인 던전 티켓 보다 큰 숫자입니다."},
                        {"0", 7, "1~7까지 숫자만 입력 가능."},
                        {"-3", 7, "1~7까지 숫자만 입력 가능."},
                        {"abc", 7, "1~7까지 숫자만 입력 가능."},
                        {"3", 3, ""}};
    for (const Row& r : rows) {
        clear_banners();
        d->inputTx_auto_cnt->input_field()->text = r.input;
        d->countOkBt();
        EXPECT_EQ(prefs.get_int("dun_auto_cnt"), r.stored) << r.input;
        EXPECT_EQ(msg(), r.toast) << r.input;
    }
    EXPECT_EQ(text(d->txt_auto_cnt), "남은 횟수 : 3회");
    d->countMaxBt();
    EXPECT_EQ(prefs.get_int("dun_auto_cnt"), 7);
}

}  // namespace
}  // namespace modes_test
