// Ticket drops end to end: a new account fights bosses headless against the real stand-in server
// until a boss kill's ticket is granted; the next start's login restores the server's count. A
// forged roll past the frontier and a burst of grants within one boss cycle are refused.
#include <gtest/gtest.h>

#include <string>

#include "e2e/game_start.hpp"
#include "engine/base/md5.hpp"
#include "engine/headless.hpp"
#include "game/battle/auto_mode.hpp"
#include "game/battle/battle_report.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/core/Communicator.hpp"
#include "server/server.hpp"
#include "server/support.hpp"

namespace {

int tickets(engine::Prefs& p) {
    return p.get_int("rullet_ticket") + p.get_int("dun_ticket") + p.get_int("jr_ticket");
}

TEST(FieldDropEndToEnd, AGrantedTicketComesBackWithTheNextLogin) {
    e2e::World w;
    ASSERT_TRUE(w.ok()) << w.error;
    std::string gid, code;
    int rullet = 0, dun = 0, jr = 0;
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter("티켓왕"));
        auto& prefs = s.eng.prefs;
        ASSERT_EQ(tickets(prefs), 0);
        // The player's part: the boss button whenever a boss may be started. A new soldier beats
        // only the first boss, so once it fell he goes back to it with boss repeat on. Each boss
        // kill has its few per cent of a ticket.
        for (int round = 0; round < 16 && tickets(prefs) == 0; ++round) {
            if (round == 1) {
                game::game_scene1::Instance()->moveStage(1, 1);
                game::auto_mode::Instance()->ClickRepeat();
            }
            engine::HeadlessRun run;
            run.game_seconds = 300;
            run.on_progress = [](double) { game::battle_report::press_boss_when_ready(); };
            engine::run_headless(s.eng, run);
        }
        ASSERT_GT(tickets(prefs), 0) << "no ticket in 80 minutes of boss fights; boss kills: "
                                     << prefs.get_text("total_boss_kills") << ", step " << prefs.get_int("step")
;
        // Let the last reply land before the scene goes.
        ASSERT_TRUE(s.run_until([&] { return s.eng.http().pending() == 0; }));
        rullet = prefs.get_int("rullet_ticket");
        dun = prefs.get_int("dun_ticket");
        jr = prefs.get_int("jr_ticket");
        gid = prefs.get_text("gid");
    }
    {
        e2e::Start s(w);
        ASSERT_NO_FATAL_FAILURE(s.enter());
        auto& prefs = s.eng.prefs;
        EXPECT_EQ(prefs.get_int("rullet_ticket"), rullet);
        EXPECT_EQ(prefs.get_int("dun_ticket"), dun);
        EXPECT_EQ(prefs.get_int("jr_ticket"), jr);
        code = prefs.get_text("login_code");
    }

    // Requests as a forger would write them, with the account's session.
    auto drop = [&](const std::string& dp, const std::string& idx = "1") {
        return server_test::get(w.srv->server().port(),
                                server_test::target("get_field_drop_ver3.php",
                                                    {{"gid", gid},
                                                     {"ruby", "0"},
                                                     {"Key", engine::md5_hex("0" + gid)},
                                                     {"login_code", code},
                                                     {"nickname", "티켓왕"},
                                                     {"feild_drop_idx", idx},
                                                     {"dp", dp}}))
            .body;
    };
    EXPECT_EQ(drop("450(1) [38-50]"), "no");  // far past the frontier
    EXPECT_EQ(drop("450(1) [1-1"), "no");
    EXPECT_EQ(drop("450(1) [1-1]", "4"), "no");
    EXPECT_EQ(drop("100000(1) [1-1]"), "no");  // more chance than the table and the best rank give
    // A burst within one boss cycle: one grant at most.
    int granted = 0;
    for (int i = 0; i < 5; ++i) granted += drop("450(1) [1-1]").rfind("ok.", 0) == 0;
    EXPECT_LE(granted, 1);
}

}  // namespace
