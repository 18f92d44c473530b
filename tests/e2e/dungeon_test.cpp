// The dungeon end to end against the real stand-in server: a run cleared and rewarded, sweeps
// paid from the ledger, the server's refusals of what its record does not allow, and a fresh login
// that restores the tickets, rubies, medals, materials and clears exactly.
#include <gtest/gtest.h>

#include <string>

#include "e2e/game_start.hpp"
#include "game/battle/MonsterManager.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/core/alert_toast.hpp"
#include "game/meta/ruby_rwd.hpp"
#include "game/modes/Game_dungeon.hpp"
#include "game/ui/kit.hpp"
#include "server/server.hpp"

namespace {

using game::Game_dungeon;

std::string toast() {
    auto* t = game::alert_toast::Instance();
    auto* txt = t && t->img_toast1 ? t->img_toast1->find_child("txt") : nullptr;
    return txt && txt->text() ? txt->text()->text : std::string();
}

int medals(engine::Prefs& p, int first) {
    int sum = 0;
    for (int n = first; n < first + 5; ++n) sum += p.get_int("order_num" + std::to_string(n));
    return sum;
}

bool sweep(e2e::Start& s, int kind, int level, int choice) {
    auto* d = Game_dungeon::Instance();
    d->nowTab = kind;
    d->nowSubTab = level;
    d->setDunPassCheckd(choice);
    d->okPassDungeon();
    return s.run_until([d] { return !d->isRunningpass; });
}

TEST(DungeonEndToEnd, RunAndSweepsComeBackWithTheNextLogin) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    std::string gid;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("던전왕"));
        gid = s.eng.prefs.get_text("gid");
    }
    ASSERT_TRUE(w.srv->server().store().write([&](server::Tx& tx) {
        auto a = tx.find_account(gid);
        ASSERT_TRUE(a.has_value());
        tx.put_values(a->id,
                      {{"dun_ticket", "10"}, {"ruby", "1000"}, {"step", "400"}, {"order_num6", "600"}});
    }));

    std::string stones, pieces;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        auto& p = s.eng.prefs;
        ASSERT_EQ(p.get_int("dun_ticket"), 10);
        auto* d = Game_dungeon::Instance();
        auto* sc = game::game_scene1::Instance();
        auto* mm = game::MonsterManager::Instance();

        // A run of kind 1 level 1: entered on the server's word, the last target killed.
        d->nowTab = 1;
        d->nowSubTab = 1;
        d->startDungeon();
        ASSERT_TRUE(s.run_until([&] { return sc->isDungeon && d->run_timer.running() && mm->isalive; }))
            << toast() << " dungeon " << sc->isDungeon << " timer " << d->run_timer.running() << " alive "
            << mm->isalive << " pending " << d->entry_pending() << " step " << p.get_int("step");
        d->monster_now_count = 1;
        mm->hp = engine::BigInt(1);
        // The scene clock runs on while the reply is on the wire: the exit countdown may end first.
        ASSERT_TRUE(s.run_until([&] { return d->txt_grade_rst->text()->text == "승"; }));
        EXPECT_EQ(p.get_int("dun_ticket"), 9);
        EXPECT_EQ(medals(p, 1), 1);
        EXPECT_EQ(p.get_text("total_dunclear"), "1");
        if (game::ui::shown(d->win_dungeon_rst)) d->okExitDungeon();
        ASSERT_TRUE(s.run_until([&] { return !sc->isDungeon && !game::ui::shown(d->scene_move_eft); }));

        // Sweeps: five runs of kind 1 level 2 (x3 a run), one of kind 3 level 1.
        ASSERT_TRUE(sweep(s, 1, 2, 1));
        EXPECT_EQ(d->txt_dun_pass_cnt_rst->text()->text, " x15");
        EXPECT_EQ(p.get_int("dun_ticket"), 4);
        EXPECT_EQ(p.get_text("ruby"), "750");
        EXPECT_EQ(medals(p, 1), 16);
        ASSERT_TRUE(sweep(s, 3, 1, 0));
        EXPECT_EQ(p.get_int("enhence_stone") + p.get_int("enhence_pieace") > 0, true);
        EXPECT_EQ(p.get_int("dun_ticket"), 3);
        EXPECT_EQ(p.get_text("ruby"), "700");

        // The game believes more than the ledger holds: the server refuses and nothing is spent.
        p.set_int("dun_ticket", 200);
        p.set_text("ruby", "100000");
        ASSERT_TRUE(sweep(s, 1, 1, 3));
        EXPECT_EQ(toast(), "입장권이 부족합니다.");
        EXPECT_EQ(p.get_int("dun_ticket"), 200);
        // A level the record does not open (kind 6 needs step 551 and 2,000 medals): no entry.
        p.set_int("step", 900);
        p.set_int("order_num7", 2000);
        d->nowTab = 6;
        d->nowSubTab = 1;
        d->startDungeon();
        ASSERT_TRUE(s.run_until([&] { return !d->entry_pending(); }));
        s.eng.advance(3);
        EXPECT_FALSE(sc->isDungeon);
        p.set_int("dun_ticket", 3);
        p.set_text("ruby", "700");
        p.set_int("step", 400);
        p.set_int("order_num7", 0);
        stones = std::to_string(p.get_int("enhence_stone"));
        pieces = std::to_string(p.get_int("enhence_pieace"));
        ASSERT_TRUE(s.upload());
    }
    // The server logged its three rolls: the run's reward and the two sweeps.
    ASSERT_TRUE(w.srv->server().store().write([&](server::Tx& tx) {
        auto a = tx.find_account(gid);
        ASSERT_TRUE(a.has_value());
        auto log = tx.roll_log(a->id);
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0].script, "zelk_dungeon_result_ver7.php");
        EXPECT_EQ(log[2].script, "zelk_dungeon_free_pass_ver9.php");
        EXPECT_EQ(log[2].outcome.substr(0, 20), "kind 3 level 1: ok.1");
    }));
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        auto& p = s.eng.prefs;
        EXPECT_EQ(p.get_int("dun_ticket"), 3);
        EXPECT_EQ(p.get_text("ruby"), "700");
        EXPECT_EQ(medals(p, 1), 16);
        EXPECT_EQ(std::to_string(p.get_int("enhence_stone")), stones);
        EXPECT_EQ(std::to_string(p.get_int("enhence_pieace")), pieces);
        EXPECT_EQ(p.get_text("total_dunclear"), "1");
        EXPECT_EQ(p.get_text("total_dunclear_mis_now"), "1");
        // The clear pays its mission: the server's record holds the clear the claim counts.
        s.eng.advance(0.2);
        game::ruby_rwd::Instance()->getMisRwd2(2);
        ASSERT_TRUE(s.run_until([&] { return toast() == "루비50개 획득!"; }));
        EXPECT_EQ(p.get_text("ruby"), "750");
        EXPECT_EQ(p.get_text("total_dunclear_mis_now"), "0");
    }
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        EXPECT_EQ(s.eng.prefs.get_text("ruby"), "750");
        EXPECT_EQ(s.eng.prefs.get_text("total_dunclear_mis_now"), "0");
    }
}

}  // namespace
