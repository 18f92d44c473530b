// The dungeon scripts' decisions: the refusals of what the record does not allow, one result per
// accepted entry, and the ledger changed exactly as the reply tells the game.
#include <gtest/gtest.h>

#include <random>

#include "server/scripts/dungeon.hpp"

namespace {

// Runs the dungeon decisions on plain maps of ledger values, with no store or routes behind them.
// The map starts with each ledger key at "0" and ruby at "1000", and the caller's pairs then
// overwrite these. The decision functions return a reply and the changes, so a test that goes on
// to a second step must copy the changes into its map itself. Draws come from generators with
// fixed seeds, and the checks rest on totals, prices and the reply's form, not on which items came
// out.
server::Values held(std::initializer_list<std::pair<const std::string, std::string>> v) {
    server::Values h;
    for (const auto& k : server::dungeon_ledger_keys()) h[k] = "0";
    h["ruby"] = "1000";
    for (const auto& [k, val] : v) h[k] = val;
    return h;
}

TEST(DungeonScripts, EntryRefusals) {
    struct Row {
        const char* tab;
        const char* sub;
        server::Values h;
        const char* reply;
    };
    // The rows sit on either side of a limit: step 21 opens 1-1 and step 20 does not, and a ticket
    // count of 0 gives "no" where 3 gives "ok.3". The last row holds a sub of 1 with a stray
    // character after it, which must be refused and not read as 1.
    const Row rows[] = {
        {"1", "1", held({{"step", "21"}, {"dun_ticket", "3"}}), "ok.3"},
        {"1", "1", held({{"step", "21"}, {"dun_ticket", "0"}}), "no"},
        {"1", "1", held({{"step", "20"}, {"dun_ticket", "3"}}), "locked"},
        {"2", "1", held({{"step", "300"}, {"dun_ticket", "3"}, {"order_num1", "599"}}), "locked"},
        {"6", "1", held({{"step", "600"}, {"dun_ticket", "3"}, {"order_num6", "2000"}}), "ok.3"},
        {"7", "1", held({{"step", "900"}, {"dun_ticket", "3"}}), "refused"},
        {"1", "6", held({{"step", "900"}, {"dun_ticket", "3"}}), "refused"},
        {"1", "1'", held({{"step", "900"}, {"dun_ticket", "3"}}), "refused"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(server::dungeon_key(r.tab, r.sub, r.h).reply, r.reply) << r.tab << r.sub;
}

TEST(DungeonScripts, OneResultPerEntryAndTheLedgerAsTheGameKeepsIt) {
    std::mt19937_64 rng(7);
    server::Values h = held({{"step", "200"}, {"dun_ticket", "3"}, {"order_num3", "10"}});
    // Nothing has been entered yet, so even a level the account could play yields no result.
    EXPECT_EQ(server::dungeon_result("1", "5", h, rng).reply, "refused") << "no entry";
    auto entry = server::dungeon_key("1", "5", h);
    ASSERT_EQ(entry.reply, "ok.3");
    // The result is judged by the entry kept in the ledger. Without this copy the accepted call
    // below would be refused just as the one above was.
    for (auto& [k, v] : entry.changes) h[k] = v;
    // The changes of this refused call are dropped, so the entry for 1-5 is still open for the
    // next call.
    EXPECT_EQ(server::dungeon_result("1", "4", h, rng).reply, "refused") << "another level";
    auto r = server::dungeon_result("1", "5", h, rng);
    ASSERT_EQ(r.reply.substr(0, 3), "ok.");
    // Entry and result together cost one ticket, 3 to 2, and the result writes the new count.
    EXPECT_EQ(r.changes.at("dun_ticket"), "2");
    EXPECT_EQ(r.changes.at("total_dunclear"), "1");
    // The draw spreads its orders over five counters at random, so only their total is fixed: 10
    // held in order_num3 plus 12 drawn gives 22. A counter the draw did not touch may be absent
    // from the changes, hence the fallback to the held value.
    int sum = 0;
    for (int n = 1; n <= 5; ++n) {
        const std::string k = "order_num" + std::to_string(n);
        sum += std::stoi(r.changes.count(k) ? r.changes.at(k) : h.at(k));
    }
    EXPECT_EQ(sum, 10 + 12);
    // Once the result's changes are in the ledger the entry is used up, and the same request is
    // refused.
    for (auto& [k, v] : r.changes) h[k] = v;
    EXPECT_EQ(server::dungeon_result("1", "5", h, rng).reply, "refused") << "once";
}

TEST(DungeonScripts, SweepRefusalsAndPrice) {
    std::mt19937_64 rng(3);
    // Exactly the price of option 2, 10 tickets and 500 rubies. Option 3 therefore fails on
    // tickets, and one ruby less fails option 2.
    const auto base = held({{"step", "100"}, {"dun_ticket", "10"}, {"ruby", "500"}});
    EXPECT_EQ(server::dungeon_free_pass("1", "4", "3", base, rng).reply, "no");
    EXPECT_EQ(server::dungeon_free_pass("1", "4", "2",
                                        held({{"step", "100"}, {"dun_ticket", "10"}, {"ruby", "499"}}), rng)
                  .reply,
              "noruby");
    EXPECT_EQ(
        server::dungeon_free_pass("1", "4", "0", held({{"step", "99"}, {"dun_ticket", "10"}}), rng).reply,
        "locked")
        << "below the sweep step";
    EXPECT_EQ(server::dungeon_free_pass("1", "4", "4", base, rng).reply, "refused");
    auto ok = server::dungeon_free_pass("1", "4", "2", base, rng);
    ASSERT_EQ(ok.reply.substr(0, 3), "ok.");
    // Both balances end at exactly 0, which shows that a balance equal to the price is enough.
    EXPECT_EQ(ok.changes.at("dun_ticket"), "0");
    EXPECT_EQ(ok.changes.at("ruby"), "0");
    // A sweep leaves total_dunclear out of its changes, unlike the played result in the test
    // above.
    EXPECT_EQ(ok.changes.count("total_dunclear"), 0u);
    auto bullets = server::dungeon_free_pass(
        "6", "1", "0", held({{"step", "600"}, {"dun_ticket", "1"}, {"order_num6", "2000"}}), rng);
    ASSERT_EQ(bullets.reply.substr(0, 3), "ok.");
    EXPECT_EQ(std::count(bullets.reply.begin(), bullets.reply.end(), ','), 9) << "ten bullet counts";
    auto stones = server::dungeon_free_pass(
        "3", "2", "1", held({{"step", "400"}, {"dun_ticket", "5"}, {"order_num6", "600"}}), rng);
    // Six characters are compared so that the dot after 15 counts too: a first number of 150 would
    // not pass.
    ASSERT_EQ(stones.reply.substr(0, 6), "ok.15.") << stones.reply;
}

}  // namespace
