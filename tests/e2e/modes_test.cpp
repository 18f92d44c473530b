// The world boss and the duel end to end against the real stand-in server: a fight and its
// result, a duel against the server's pick and its verdict, and a fresh login that restores the
// tries, the tickets, the rubies and the cleared count the server kept; the ranking shows the
// server's points.
#include <gtest/gtest.h>

#include <string>

#include "e2e/game_start.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/modes/Game_worldboss.hpp"
#include "game/modes/game_pvp.hpp"
#include "game/ui/kit.hpp"
#include "server/server.hpp"

namespace {

std::string text(const engine::GameObject* o) { return o && o->text() ? o->text()->text : std::string(); }

TEST(ModesEndToEnd, FightsAndDuelsComeBackWithTheNextLogin) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    {
        // Another player for the duel to pick.
        test_support::TempDir other;
        e2e::Start s(other.path, w.base());
        ASSERT_NO_FATAL_FAILURE(s.enter("상대선수"));
    }
    std::string ruby, points;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("보스왕"));
        auto& p = s.eng.prefs;
        auto* wb = game::Game_worldboss::Instance();
        auto* sc = game::game_scene1::Instance();

        wb->openWin();
        ASSERT_TRUE(s.run_until([&] { return game::ui::shown(wb->winodw); }));
        EXPECT_EQ(p.get_int("world_boss_count"), 0);
        wb->entry_world_boss();
        wb->win_msgFree_entry();
        ASSERT_TRUE(s.run_until([&] { return sc->isWorldboss; }));
        ASSERT_TRUE(s.run_until([&] { return !text(wb->result_myRank).empty(); }));
        EXPECT_EQ(p.get_int("world_boss_count"), 1);
        EXPECT_EQ(text(wb->result_myRank), "1위");
        EXPECT_EQ(p.get_text("total_worldclear"), "1");
        wb->okExitWolrdBoss();
        ASSERT_TRUE(s.run_until([&] { return !sc->isWorldboss && !wb->is_running("move_stg_scene"); }));

        // The window's ranking brings the day's tickets; the duel takes one and pays 200 rubies.
        auto* pvp = game::game_pvp::Instance();
        pvp->openWin();
        ASSERT_TRUE(s.run_until([&] { return !pvp->isLoadRank; }));
        EXPECT_EQ(p.get_int("pvp_ticket"), 5);
        const engine::BigInt before = engine::BigInt::parse(p.get_text("ruby")).value();
        pvp->startPvp();
        ASSERT_TRUE(s.run_until([&] { return sc->isPvP; }));
        EXPECT_EQ(p.get_text("usr_nickname"), "상대선수");
        ASSERT_TRUE(s.run_until([&] { return !text(pvp->txt_pvp_result_point).empty(); }));
        EXPECT_EQ(p.get_int("pvp_ticket"), 4);
        EXPECT_EQ(engine::BigInt::parse(p.get_text("ruby")).value(), before + engine::BigInt(200));
        const bool won = game::ui::shown(pvp->win_pvp_result_win);
        EXPECT_EQ(text(pvp->txt_pvp_result_point), won ? "+3점(3)" : "-1점(0)");
        points = won ? "3" : "0";
        pvp->okExitPvP();
        ASSERT_TRUE(s.run_until([&] { return !sc->isPvP && !pvp->is_running("move_stg_scene"); }));
        ruby = p.get_text("ruby");
    }
    {
        e2e::Start s(w);
        // Nothing of it left on the device: the login alone brings it back.
        auto& p = s.eng.prefs;
        p.set_int("world_boss_count", 0);
        p.set_int("pvp_ticket", 0);
        p.set_text("ruby", "0");
        p.set_text("total_worldclear", "0");
        ASSERT_NO_FATAL_FAILURE(s.enter());
        EXPECT_EQ(p.get_int("world_boss_count"), 1);
        EXPECT_EQ(p.get_int("pvp_ticket"), 4);
        EXPECT_EQ(p.get_text("ruby"), ruby);
        EXPECT_EQ(p.get_text("total_worldclear"), "1");
        auto* pvp = game::game_pvp::Instance();
        pvp->openWin();
        ASSERT_TRUE(s.run_until([&] { return !pvp->isLoadRank; }));
        EXPECT_EQ(text(pvp->my_point), points);
        EXPECT_EQ(p.get_int("pvp_ticket"), 4);
    }
}

}  // namespace
