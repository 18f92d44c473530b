// The tower and the weekday dungeon end to end against the real stand-in server: the lobbies
// opened from the mode button, a floor climbed and a weekday run cleared headless with their
// rewards from the server, then an upload, and a fresh login restores the
// floor, the tickets and the rewards.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "e2e/game_start.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/meta/ui_controler.hpp"
#include "game/modes/Game_top.hpp"
#include "game/modes/Game_week_dungeon.hpp"
#include "game/modes/game_fight_mode.hpp"
#include "game/shop/shop_controler.hpp"
#include "server/server.hpp"

namespace {

std::string text(const engine::GameObject* o) { return o && o->text() ? o->text()->text : std::string(); }

// The night closure of the server's clock, when the weekday dungeon cannot be entered.
bool night_now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    const int m = tm.tm_hour * 60 + tm.tm_min;
    return m >= 23 * 60 + 48 || m < 12;
}

int today() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_wday;
}

// Frames of a run until its result window opens, every target dying to the first shot.
bool clear_run(e2e::Start& s, game::ModeRun& m) {
    return s.run_until([&] {
        auto* mm = game::MonsterManager::Instance();
        if (mm && mm->isalive) mm->hp = engine::BigInt(1);
        return m.win_dungeon_rst && m.win_dungeon_rst->shown();
    });
}

TEST(TowerEndToEnd, FloorTicketsAndRewardsComeBackWithTheNextLogin) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    std::string gid;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("탑등반왕"));
        gid = s.eng.prefs.get_text("gid");
    }
    // Past stage 9-50, so the weekday dungeon is open.
    ASSERT_TRUE(w.srv->server().store().write([&](server::Tx& tx) {
        auto a = tx.find_account(gid);
        ASSERT_TRUE(a.has_value());
        tx.put_values(a->id, {{"step", "500"}, {"ruby", "100"}, {"dun_ticket", "2"}});
    }));
    const bool weekday = !night_now();
    std::string ruby;
    int parch = 0;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        auto& p = s.eng.prefs;
        auto* sc = game::game_scene1::Instance();
        auto* top = game::Game_top::Instance();
        auto* menu = game::game_fight_mode::Instance();
        ASSERT_TRUE(top && menu && sc);

        // The mode button opens the menu; its tower card the lobby with the server's floor.
        auto* bt_mode = game::ui_controler::Instance()->side_button("bt_mode");
        ASSERT_TRUE(bt_mode && s.eng.input.click(*bt_mode));
        ASSERT_TRUE(menu->win_fight->visible());
        ASSERT_TRUE(s.press("game_fight_mode/win_fight/panel/bt_top"));
        ASSERT_TRUE(s.run_until([&] { return text(menu->txt_nowStep) == "무한 훈련의 탑1층"; }));
        EXPECT_EQ(text(menu->txt_rwd), "루비 x20개");

        const std::string before = p.get_text("ruby");
        // The first floor, cleared: the server's rubies and its floor.
        ASSERT_TRUE(s.press("game_fight_mode/win_sub_top/panel/bt_start"));
        ASSERT_TRUE(s.run_until([&] { return sc->isTop; }));
        EXPECT_FALSE(menu->win_fight->shown());
        ASSERT_TRUE(clear_run(s, *top));
        ASSERT_TRUE(s.run_until([&] { return p.get_int("top_stage") == 1; }));
        EXPECT_EQ(p.get_text("ruby"), std::to_string(std::stoll(before) + 20));
        EXPECT_EQ(text(top->txt_result_game), "1층 클리어 성공!");
        // The next floor from the result window.
        ASSERT_TRUE(s.press("Game_top/win_top_rst/panel/bt_next"));
        ASSERT_TRUE(s.run_until([&] { return !top->win_dungeon_rst->shown(); }));
        ASSERT_TRUE(clear_run(s, *top));
        ASSERT_TRUE(s.run_until([&] { return p.get_int("top_stage") == 2; }));
        EXPECT_EQ(p.get_text("ruby"), std::to_string(std::stoll(before) + 40));
        ASSERT_TRUE(s.press("Game_top/win_top_rst/panel/bt_exit"));
        ASSERT_TRUE(s.run_until([&] { return !sc->isTop; }));

        if (weekday) {
            auto* week = game::Game_week_dungeon::Instance();
            ASSERT_TRUE(bt_mode && s.eng.input.click(*bt_mode));
            ASSERT_TRUE(s.press("game_fight_mode/win_fight/panel/bt_week"));
            ASSERT_TRUE(s.run_until([&] { return menu->win_sub_week->visible(); }));
            EXPECT_EQ(menu->idx, today());
            EXPECT_EQ(text(menu->txt_today_week), menu->week_name(today()));
            EXPECT_EQ(text(menu->txt_today_free_ticket), "x3장");
            const std::string rubies = p.get_text("ruby");
            ASSERT_TRUE(s.press("game_fight_mode/win_sub_week/panel/bt_start"));
            ASSERT_TRUE(s.run_until([&] { return sc->isWeekDungeon; }));
            ASSERT_TRUE(clear_run(s, *week));
            ASSERT_TRUE(s.run_until([&] { return p.get_int("week_dun_free_ticket") == 2; }));
            for (int i = 1; i <= 20; ++i) parch += p.get_int("cnt_parch" + std::to_string(i));
            EXPECT_TRUE(parch == 1 || p.get_text("ruby") == std::to_string(std::stoll(rubies) + 2000));
            ASSERT_TRUE(s.press("Game_week_dungeon/win_week_dun_rst/panel/bt_exit"));
            ASSERT_TRUE(s.run_until([&] { return !sc->isWeekDungeon; }));
        }
        ruby = p.get_text("ruby");
        ASSERT_TRUE(s.upload());
    }
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        auto& p = s.eng.prefs;
        EXPECT_EQ(p.get_int("top_stage"), 2);
        EXPECT_EQ(p.get_int("dun_ticket"), 2);
        EXPECT_EQ(p.get_text("ruby"), ruby);
        int pieces = 0;
        for (int i = 1; i <= 20; ++i) pieces += p.get_int("cnt_parch" + std::to_string(i));
        EXPECT_EQ(pieces, parch);
        if (weekday) {
            auto* menu = game::game_fight_mode::Instance();
            menu->openWeekDunWin();
            ASSERT_TRUE(s.run_until([&] { return menu->win_sub_week->visible(); }));
            EXPECT_EQ(text(menu->txt_today_free_ticket), "x2장");
            EXPECT_EQ(p.get_int("week_dun_free_ticket"), 2);
        }
    }
}

// Weekday tickets bought in the shop are the tickets the weekday lobby shows and the entry spends,
// counted on the weekday dungeon's own day.
TEST(TowerEndToEnd, WeekdayTicketsBoughtInTheShopAreSpentByTheRun) {
    if (night_now()) GTEST_SKIP() << "the weekday dungeon is closed for the night";
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    std::string gid;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("요일왕"));
        gid = s.eng.prefs.get_text("gid");
    }
    ASSERT_TRUE(w.srv->server().store().write([&](server::Tx& tx) {
        auto a = tx.find_account(gid);
        ASSERT_TRUE(a.has_value());
        tx.put_values(a->id, {{"step", "500"}, {"ruby", "10000"}});
    }));
    auto ticket_text = [](game::game_fight_mode* menu) { return text(menu->txt_today_free_ticket); };
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        auto& p = s.eng.prefs;
        auto* shop = game::shop_controler::Instance();
        auto* menu = game::game_fight_mode::Instance();
        auto* week = game::Game_week_dungeon::Instance();
        auto* sc = game::game_scene1::Instance();
        ASSERT_TRUE(shop && menu && week && sc);
        shop->buyTicket(6);  // five weekday tickets
        shop->yesDunTicMas();
        ASSERT_TRUE(s.run_until([&] { return p.get_int("week_dun_buy_cnt") == 5; }));
        EXPECT_EQ(p.get_text("ruby"), "3500");

        // The day's three free tickets and the five bought.
        menu->openWeekDunWin();
        ASSERT_TRUE(s.run_until([&] { return menu->win_sub_week->visible(); }));
        EXPECT_EQ(ticket_text(menu), "x8장");
        EXPECT_EQ(p.get_int("week_dun_free_ticket"), 8);
        EXPECT_EQ(p.get_int("week_dun_buy_cnt"), 5);
        ASSERT_TRUE(s.press("game_fight_mode/win_sub_week/panel/bt_start"));
        ASSERT_TRUE(s.run_until([&] { return sc->isWeekDungeon; }));
        ASSERT_TRUE(clear_run(s, *week));
        ASSERT_TRUE(s.run_until([&] { return p.get_int("week_dun_free_ticket") == 7; }));
        ASSERT_TRUE(s.press("Game_week_dungeon/win_week_dun_rst/panel/bt_exit"));
        ASSERT_TRUE(s.run_until([&] { return !sc->isWeekDungeon; }));
        ASSERT_TRUE(s.upload());
    }
    {
        e2e::Start s(w);
        auto& p = s.eng.prefs;
        // Nothing left on the device: the login and the lobby bring the counts back.
        p.set_int("week_dun_buy_cnt", 0);
        p.set_int("week_dun_free_ticket", 0);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        EXPECT_EQ(p.get_int("week_dun_buy_cnt"), 5);
        auto* menu = game::game_fight_mode::Instance();
        menu->openWeekDunWin();
        ASSERT_TRUE(s.run_until([&] { return menu->win_sub_week->visible(); }));
        EXPECT_EQ(ticket_text(menu), "x7장");
        EXPECT_EQ(p.get_int("week_dun_free_ticket"), 7);
    }
}

}  // namespace
