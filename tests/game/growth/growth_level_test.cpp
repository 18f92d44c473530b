// The growth-level window in "MainScene" as the game builds it: the rows from the level table,
// the request's exact form (sent without the reachability check), and both reply tables with the
// covers, the stored level, the stat sheet's level line, the reward and the toasts.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/base/md5.hpp"
#include "engine/device.hpp"
#include "game/collection/Game_myspec.hpp"
#include "game/core/alertMessage.hpp"
#include "game/core/loading_server.hpp"
#include "game/growth/LvUP_system.hpp"
#include "game/growth/growth_fixture.hpp"

namespace {

using growth_test::Fake;

// The first script is asked when the window opens, the second when its level-up button is pressed,
// so a test queues replies for the two separately.
constexpr const char* kChk = "zelk_chk_level.php";
constexpr const char* kUp = "zelk_level_up_ver11.php";

class GrowthLevel : public growth_test::GrowthTest {
protected:
    game::LvUP_system* lv = nullptr;
    // start() uses ASSERT, which leaves only start() itself; the wrapper stops SetUp as well, so
    // lv is not looked up in a scene that failed to build. The ruby text replaces the fixture's
    // "0" and goes into the requests.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start());
        lv = game::LvUP_system::Instance();
        ASSERT_NE(lv, nullptr);
        prefs.set_text("mile", "100");
        prefs.set_text("ruby", "50");
    }
    // Rows 0 .. n - 1 uncovered and the rest covered.
    void expect_uncovered(int n) {
        // Child 3 of a row is its cover. With n = 0 all rows must be covered; with n at or above
        // the row count none may be.
        for (std::size_t j = 0; j < lv->contents.size(); ++j)
            ASSERT_EQ(lv->contents[j]->child(3)->shown(), static_cast<int>(j) >= n) << j;
    }
    // The reply has to be queued before the press, because the press sends the query. The 0.1 s
    // afterwards let the answer arrive and be applied.
    void open_with(const Fake::Reply& reply) {
        fake->reply(kChk, reply);
        clear_banners();
        ASSERT_TRUE(eng.input.press("Canvas/grp_battle/bt_level"));
        eng.advance(0.1);
    }
    std::string level_line() { return text(game::Game_myspec::Instance()->txt_mySpec[78]); }
};

TEST_F(GrowthLevel, OpeningFillsTheRowsAndAsksWithoutTheReachabilityCheck) {
    // Offline the request fails on its own: no no-internet alert, nothing changes.
    eng.device().set_network_reachable(false);
    prefs.set_int("char_lv", 4);
    ASSERT_TRUE(eng.input.press("Canvas/grp_battle/bt_level"));
    eng.advance(0.1);
    EXPECT_TRUE(fake->requests_to(kChk).empty());
    auto* alert = game::alertMessage::Instance();
    EXPECT_FALSE(alert->win_alertMessage->shown());
    EXPECT_FALSE(alert->win_alert_inet_Message->shown());
    EXPECT_FALSE(game::loading_server::Instance()->win_loading->shown());
    EXPECT_EQ(prefs.get_int("char_lv"), 4);
    lv->closeWin();
    pause();

    eng.device().set_network_reachable(true);
    prefs.set_text("nickname", "성장 왕");
    open_with(Fake::body("ok.0"));
    ASSERT_TRUE(lv->win_level->shown());
    ASSERT_EQ(lv->contents.size(), 70u);
    // Row children by index: 0 condition, 1 reward name, 2 stat, 3 cover, 4 level. Row 0 is level
    // 1, so row 69 is level 70.
    EXPECT_EQ(text(lv->contents[0]->child(4)), "LV. 1");
    EXPECT_EQ(text(lv->contents[0]->child(0)), lv->exl_level->find(0, 0)->condition);
    EXPECT_EQ(text(lv->contents[0]->child(2)), "최종 공격력 +10%");
    EXPECT_EQ(text(lv->contents[69]->child(1)), lv->exl_level->find(0, 69)->rwd_name);
    ASSERT_EQ(fake->requests_to(kChk).size(), 1u);
    // The key is the MD5 of the ruby text followed by the gid, here "50" + "g123". The nickname
    // goes out as percent-encoded UTF-8, with the space as %20.
    EXPECT_EQ(fake->requests_to(kChk)[0],
              "http://127.0.0.1:9/zelk/zelk_chk_level.php?gid=g123&ruby=50&Key=" + engine::md5_hex("50g123") +
                  "&login_code=c0de&nickname=%EC%84%B1%EC%9E%A5%20%EC%99%95");
    // The stored 4 drops to 0: the reply's level replaces the local one even when it is lower.
    expect_uncovered(0);
    EXPECT_EQ(prefs.get_int("char_lv"), 0);
}

TEST_F(GrowthLevel, LevelQueryReplies) {
    struct Case {
        const char* reply;
        int char_lv;                   // stored afterwards
        std::optional<int> uncovered;  // rows uncovered, when the covers are set
        const char* toast;
        bool window_open;
    };
    // The first field must match as a whole, so "blocked" is not "block". "ok.99" stores 99 as it
    // came, though there are just 70 rows to uncover.
    const Case cases[] = {
        {"ok.3", 3, 3, "", true},
        {"ok.0", 0, 0, "", true},
        {"ok.99", 99, 70, "", true},
        {"ok.x", 7, std::nullopt, "", true},
        {"ok", 7, std::nullopt, "", true},
        {"block.msg.tail", 7, std::nullopt, "msg", false},
        {"blocked", 7, std::nullopt, "", true},
        {"", 7, std::nullopt, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // No reply names 7, so a 7 found afterwards means the reply left the stored level alone.
        prefs.set_int("char_lv", 7);
        // With all covers put back by hand, expect_uncovered(0) below shows that an unreadable
        // reply touched none of them.
        for (auto* r : lv->contents) r->child(3)->set_active(true);
        open_with(Fake::body(c.reply));
        EXPECT_EQ(prefs.get_int("char_lv"), c.char_lv);
        if (c.uncovered) {
            expect_uncovered(*c.uncovered);
            EXPECT_EQ(level_line(), "LV " + std::to_string(c.char_lv));
        } else {
            expect_uncovered(0);
        }
        EXPECT_EQ(msg(), c.toast);
        EXPECT_EQ(lv->win_level->shown(), c.window_open);
        lv->closeWin();
        pause();
    }
}

TEST_F(GrowthLevel, LevelUpReplies) {
    struct Case {
        const char* reply;
        int char_lv;
        const char* ruby;
        const char* mile;
        const char* title;  // of the reward window; null: not shown
        const char* reward;
        const char* toast;
    };
    // A success reads ok.level.amount.currency: "ok.6.2000.mile" stores level 6 and turns 100
    // mileage into 2100. A bad amount ("x" or -300) still stores the level but gives no reward and
    // no window, while a bad level stops everything. An unknown currency opens the window with an
    // empty reward line.
    const Case cases[] = {
        {"ok.6.2000.mile", 6, "50", "2100", "성장 레벨 6 달성!", "마일리지 2000개 획득!", ""},
        {"ok.5.300.ruby", 5, "350", "100", "성장 레벨 5 달성!", "루비 300개 획득!", ""},
        {"ok.5.x.ruby", 5, "50", "100", nullptr, "", ""},
        {"ok.5.-300.ruby", 5, "50", "100", nullptr, "", ""},
        {"ok.5.300.gold", 5, "50", "100", "성장 레벨 5 달성!", "", ""},
        {"ok.x.300.ruby", 2, "50", "100", nullptr, "", ""},
        {"fail", 2, "50", "100", nullptr, "", "성장 조건에 도달하지 못하였습니다."},
        {"no", 2, "50", "100", nullptr, "", "71레벨은 준비 중입니다."},
        {"nope", 2, "50", "100", nullptr, "", ""},
        {"", 2, "50", "100", nullptr, "", ""},
    };
    // The level-up button sits inside the window, which is opened once here and stays open through
    // the loop.
    open_with(Fake::body("ok.2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        prefs.set_int("char_lv", 2);
        prefs.set_text("ruby", "50");
        prefs.set_text("mile", "100");
        lv->closeRwd();
        // Reward text left from the ruby case could otherwise still stand when the "gold" case
        // expects an empty line.
        lv->txt_win_title->text()->text.clear();
        lv->txt_win_rwd->text()->text.clear();
        clear_banners();
        fake->reply(kUp, Fake::body(c.reply));
        ASSERT_TRUE(eng.input.press("Canvas/win_level/panel/bt_lvup"));
        eng.advance(0.1);
        EXPECT_EQ(prefs.get_int("char_lv"), c.char_lv);
        EXPECT_EQ(prefs.get_text("ruby"), c.ruby);
        EXPECT_EQ(prefs.get_text("mile"), c.mile);
        EXPECT_EQ(lv->win_win_rwd->shown(), c.title != nullptr);
        if (c.title) {
            EXPECT_EQ(text(lv->txt_win_title), c.title);
            EXPECT_EQ(text(lv->txt_win_rwd), c.reward);
            // The second case goes from level 6 down to 5, so row 5 must be covered again: the
            // update sets covers in both directions.
            expect_uncovered(c.char_lv);
            EXPECT_EQ(level_line(), "LV " + std::to_string(c.char_lv));
        }
        EXPECT_EQ(msg(), c.toast);
        pause();
    }
    EXPECT_EQ(fake->requests_to(kUp).size(), std::size(cases));
}

}  // namespace
