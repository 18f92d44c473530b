// "get_field_drop_ver3.php": which rolls the server grants, its count, and one grant per boss
// cycle.
#include <gtest/gtest.h>

#include "common/account/login_record.hpp"
#include "common/data/loader.hpp"
#include "engine/base/md5.hpp"
#include "server/routes.hpp"
#include "server/scripts/battle.hpp"
#include "support.hpp"

namespace {

using namespace server_test;

// Checks the field drop at two depths: one claimed roll against a small table built by hand, then
// whole requests through dispatch with a store, the loaded tables and a clock the test moves. A
// roll is text of the form "chance(draw) [stage-sub]" sent with the request, and it must agree
// with the table and the account's frontier before a ticket is granted. In the second test the
// requests share one store and one clock, so each answer depends on the grants before it.
TEST(FieldDrop, TheRollMustHoldByTheTableAndTheFrontier) {
    game::data::exl_stage_drop_info t;
    // A sheet is a stage and a row a sub-stage. With two sheets of 50 rows, [39-1] and [1-51] fall
    // outside the table whatever the frontier.
    t.sheets.assign(2, {"s", {}});
    for (auto& sh : t.sheets) sh.list.resize(50);
    // The table's 10 is a percentage and the roll's chance is in hundredths of one, so 10 becomes
    // 1000. The bonus may raise it to 1500, and 1501 is refused.
    t.sheets[0].list[0] = {1, 1, "", 10, "dun_ticket"};
    t.sheets[0].list[1] = {1, 2, "", 3, "random1"};
    t.sheets[1].list[0] = {2, 1, "", 100, "gold"};
    struct Case {
        const char* idx;
        const char* dp;
        std::int64_t frontier;
        int want;  // 0: refused
    } cases[] = {
        {"2", "1000(1000) [1-1]", 1, 2},  {"2", "1500(1) [1-1]", 1, 2},     // the best rank bonus
        {"2", "1501(1) [1-1]", 1, 0},     {"2", "1000(1001) [1-1]", 1, 0},  // the draw missed
        {"1", "1000(1) [1-1]", 1, 0},     {"3", "300(7) [1-2]", 2, 3},      // random1 takes any
        {"3", "300(7) [1-2]", 1, 0},      {"2", "10000(1) [2-1]", 51, 0},   // no ticket there
        {"0", "300(7) [1-2]", 5, 0},      {"+3", "300(7) [1-2]", 5, 0},     {"3", "300(7) [1-2] ", 5, 0},
        {"3", "300(7)[1-2]", 5, 0},       {"3", "300(0) [1-2]", 5, 0},      {"3", "300(7) [39-1]", 5000, 0},
        {"3", "nan(7) [1-2]", 5, 0},      {"3", "300(7) [1-51]", 5000, 0},  {"3", "", 5, 0},
        {"3", "3e2(7) [1-2]", 5, 0},
    };
    // A draw wins when it is from 1 up to the chance: 1000(1000) holds, while 1000(1001) and
    // 300(0) do not. Stages count on across sheets for the frontier, so [1-2] needs a frontier of
    // 2. The malformed texts differ from a good one by as little as a trailing space.
    for (const Case& c : cases) {
        auto got = server::field_drop_ticket(c.idx, c.dp, c.frontier, t);
        EXPECT_EQ(got.value_or(0), c.want) << c.idx << " " << c.dp;
    }
    // Parsing does not judge: a draw of 4211 against a chance of 150 has lost, yet it is read in
    // full.
    auto roll = server::parse_drop_roll("150(4211) [3-50]");
    ASSERT_TRUE(roll);
    EXPECT_EQ(roll->chance, 150);
    EXPECT_EQ(roll->draw, 4211);
    EXPECT_EQ(roll->stage, 3);
    EXPECT_EQ(roll->sub_stage, 50);
}

TEST(FieldDrop, GrantsOnePerBossCycleAndKeepsTheCount) {
    ASSERT_FALSE(game::data::ensure_tables());
    TempDir dir;
    std::string error;
    auto store = server::Store::open(dir.file("s.db"), error);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(store->write([](server::Tx& tx) {
        auto a = tx.create_account("g1", "dev", "code1", rules::first_run_login_values());
        // Step 1 puts the frontier at stage 1-1, the stage that the requests below claim.
        tx.put_values(a.id, {{"step", "1"}, {"jr_ticket", "4"}});
    }));
    double now = 100;
    server::Routes routes;
    // The clock is read through a reference, so moving now moves the server's time between
    // requests.
    server::register_battle_scripts(routes, [&now] { return now; });
    server::Counters counters;
    // Stage 1-1 of the game's table: a random ticket at 3 %.
    auto ask = [&](const std::string& idx, const std::string& code = "code1") {
        return server::dispatch(routes, *store, counters,
                                target("get_field_drop_ver3.php", {{"gid", "g1"},
                                                                   {"ruby", "0"},
                                                                   {"Key", engine::md5_hex("0g1")},
                                                                   {"login_code", code},
                                                                   {"nickname", "n"},
                                                                   {"feild_drop_idx", idx},
                                                                   {"dp", "300(17) [1-1]"}}))
            .body;
    };
    // A login code that is not the current one gets "dup" and does not use up the boss cycle,
    // since the next request is granted.
    EXPECT_EQ(ask("3", "stale"), "dup");
    // The reply carries the count after the grant, 4 + 1.
    EXPECT_EQ(ask("3"), "ok.5");
    now += 3;
    EXPECT_EQ(ask("3"), "no");  // the same boss cycle
    // Another kind of ticket is refused as well: the kinds share one cycle.
    EXPECT_EQ(ask("1"), "no");
    // Now 7.5 seconds after the first grant, where 3 seconds were too few.
    now += 4.5;
    EXPECT_EQ(ask("1"), "ok.1");
    std::string jr;
    ASSERT_TRUE(store->read([&](server::Tx& tx) {
        jr = tx.load_keys(*tx.find_account("g1"), {"jr_ticket"})["jr_ticket"];
    }));
    // Still 5: neither the refusals nor the grant of the other ticket touched this count.
    EXPECT_EQ(jr, "5");
}

}  // namespace
