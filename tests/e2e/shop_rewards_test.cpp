// The roulette, its ad tickets and the offline reward end to end against the real stand-in server:
// spins paid from the server's ticket ledger, an ad's two tickets behind its cool-down, the
// offline gold of a long absence, and a fresh login that restores tickets and rubies exactly.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "e2e/game_start.hpp"
#include "engine/rewarded_ads.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/core/alert_toast.hpp"
#include "game/shop/game_rullet.hpp"
#include "server/server.hpp"

namespace {

void hold_fire() {
    if (auto* sc = game::game_scene1::Instance()) sc->isGameover = true;
}

std::string toast() {
    auto* t = game::alert_toast::Instance();
    auto* txt = t && t->img_toast1 ? t->img_toast1->find_child("txt") : nullptr;
    return txt && txt->text() ? txt->text()->text : std::string();
}

void put(e2e::World& w, const std::string& gid, const server::Values& values) {
    ASSERT_TRUE(w.srv->server().store().write([&](server::Tx& tx) {
        auto a = tx.find_account(gid);
        ASSERT_TRUE(a.has_value());
        tx.put_values(a->id, values);
    }));
}

TEST(RewardsEndToEnd, SpinsAndAdTicketsComeBackWithTheNextLogin) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    std::string gid;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("룰렛왕"));
        gid = s.eng.prefs.get_text("gid");
    }
    put(w, gid, {{"rullet_ticket", "120"}, {"ruby", "1000"}});

    std::string ruby;
    int dun = 0;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        hold_fire();
        auto& p = s.eng.prefs;
        ASSERT_EQ(p.get_int("rullet_ticket"), 120);
        const int dun_before = p.get_int("dun_ticket");
        auto& rl = *game::game_rullet::Instance();
        ASSERT_TRUE(s.press("grp_battle/obj_rullet"));
        ASSERT_TRUE(s.run_until([&] { return !rl.isRunning && !s.shown("loading_server/win_loading"); }));
        rl.setRulletSkip();
        rl.setRulletCheckd(3);
        rl.startRullet();
        ASSERT_TRUE(rl.isRunning);
        ASSERT_TRUE(s.run_until([&] { return !rl.isRunning; }));
        ASSERT_TRUE(s.shown("game_rullet/win_rullet"));
        EXPECT_EQ(p.get_int("rullet_ticket"), 20);
        // Rubies or dungeon tickets, whichever slot the server rolled, a hundred times its prize.
        const bool rubies = p.get_text("ruby") != "1000";
        EXPECT_NE(rubies, p.get_int("dun_ticket") != dun_before);

        // An ad's two tickets; a second ad within the hour is refused by the server's clock.
        ASSERT_TRUE(s.run_until([&] { return s.eng.ads().is_ready(); }));
        rl.openAdwin();
        rl.show_AD();
        ASSERT_TRUE(s.run_until([&] { return p.get_int("rullet_ticket") == 22; }));
        ASSERT_TRUE(s.run_until([&] { return !s.shown("loading_server/win_loading"); }));
        EXPECT_TRUE(s.shown("admob/win_rullet_result"));
        rl.show_AD();
        ASSERT_TRUE(s.run_until([&] { return toast() == "아직 쿨타임이 남았습니다."; }));
        EXPECT_EQ(p.get_int("rullet_ticket"), 22);

        // The game believes in tickets the server does not hold: the server's count wins.
        p.set_int("rullet_ticket", 500);
        rl.setRulletCheckd(3);
        rl.startRullet();
        ASSERT_TRUE(s.run_until([&] { return !rl.isRunning; }));
        EXPECT_EQ(p.get_int("rullet_ticket"), 22);
        EXPECT_EQ(toast(), "룰렛 티켓이 부족합니다.");

        ASSERT_TRUE(s.upload());
        ruby = p.get_text("ruby");
        dun = p.get_int("dun_ticket");
    }
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        EXPECT_EQ(s.eng.prefs.get_int("rullet_ticket"), 22);
        EXPECT_EQ(s.eng.prefs.get_text("ruby"), ruby);
        EXPECT_EQ(s.eng.prefs.get_int("dun_ticket"), dun);
    }
}

TEST(RewardsEndToEnd, ALongAbsencePaysTheOfflineRewardOnce) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    std::string gid;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("방치왕"));
        gid = s.eng.prefs.get_text("gid");
        EXPECT_EQ(s.offline_reward, "0");  // a new account has been away from nothing
    }
    // Two hours since the server last saw the account.
    put(w, gid, {{"offline_seen_at", std::to_string(std::time(nullptr) - 7200)}, {"ruby", "100"}});
    std::string ruby;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        EXPECT_NE(s.offline_reward, "0");
        EXPECT_EQ(s.eng.prefs.get_text("ruby"), "110");
        ruby = s.eng.prefs.get_text("ruby");
    }
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        EXPECT_EQ(s.offline_reward, "0");  // that time is paid
        EXPECT_EQ(s.eng.prefs.get_text("ruby"), ruby);
    }
}

}  // namespace
