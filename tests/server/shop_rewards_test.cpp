// The roulette's and the offline reward's decisions on the server: the tickets taken from its own
// ledger and the prize credited there, the ad cool-down by its clock, and the offline gold held to
// the rate its record allows and to its time cap.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "server/scripts/shop_rewards.hpp"

namespace {

using server::Values;

TEST(RulletSpin, TicketsFromTheLedgerAndThePrizeInIt) {
    struct Case {
        const char* what;
        int index;
        int slot;
        Values held;
        const char* reply;
        Values changes;
    };
    const Case cases[] = {
        {"no tickets", 0, 1, {}, "no.0", {}},
        {"four tickets for five", 1, 1, {{"rullet_ticket", "4"}}, "no.4", {}},
        {"one ticket, slot 1", 0, 1, {{"rullet_ticket", "3"}, {"ruby", "50"}}, "ok.2.1.100.0",
         {{"rullet_ticket", "2"}, {"ruby", "150"}}},
        {"ten tickets, slot 6", 2, 6, {{"rullet_ticket", "10"}}, "ok.0.6.40000.2",
         {{"rullet_ticket", "0"}, {"ruby", "40000"}}},
        {"a hundred, slot 5: dungeon tickets", 3, 5, {{"rullet_ticket", "150"}, {"dun_ticket", "7"}},
         "ok.50.5.400.3", {{"rullet_ticket", "50"}, {"dun_ticket", "407"}}},
        {"an index out of the table", 4, 1, {{"rullet_ticket", "500"}}, "refused", {}},
    };
    for (const Case& c : cases) {
        auto o = server::rullet_spin(c.index, c.slot, c.held);
        EXPECT_EQ(o.reply, c.reply) << c.what;
        EXPECT_EQ(o.changes, c.changes) << c.what;
    }
}

TEST(RulletSpin, TheRollFollowsTheWeights) {
    std::mt19937_64 rng(7);
    std::map<int, int> seen;
    for (int i = 0; i < 10000; ++i) ++seen[server::roll_rullet_slot(rng)];
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_GT(seen[1], seen[6] * 10);  // 40 against 2
    for (const auto& [slot, n] : seen) EXPECT_TRUE(slot >= 1 && slot <= 6);
}

TEST(RulletAd, TheCoolDownRunsAnHourFromTheLastGrant) {
    const std::int64_t now = 1'000'000;
    EXPECT_EQ(server::rullet_ad_left({}, now), 0);
    EXPECT_EQ(server::rullet_ad_left({{"rullet_ad_at", std::to_string(now - 100)}}, now), 3500);
    EXPECT_EQ(server::rullet_ad_left({{"rullet_ad_at", std::to_string(now - 3600)}}, now), 0);
    // A grant time ahead of the clock (it was set back) waits no longer than an hour.
    EXPECT_EQ(server::rullet_ad_left({{"rullet_ad_at", std::to_string(now + 99999)}}, now), 3600);
    EXPECT_EQ(server::rullet_ad_left({{"rullet_ad_at", "garbage"}}, now), 0);
}

TEST(OfflineReward, TheRateAndTheTimeAreTheServersToBound) {
    ASSERT_FALSE(game::data::ensure_tables().has_value());
    const auto& t = game::data::tables();
    const std::int64_t now = 5'000'000;
    // What the record allows at step 1 with the first boots and the gold ad buff counted as on.
    engine::BigInt allowed =
        game::data::to_big(t.monster_hp.row(0).gold).percent_step(game::data::to_big(t.item_table.row(0).foot));
    allowed = allowed.percent_step(engine::BigInt(500));
    auto seen = [&](std::int64_t ago) { return Values{{"offline_seen_at", std::to_string(now - ago)}}; };

    auto o = server::offline_reward(engine::BigInt(1), seen(7200), 1, now, t);
    EXPECT_EQ(o.reply, "ok,720,10,7200");  // one rate per 10 s, 5 rubies an hour
    EXPECT_EQ(o.changes["gold"], "720");
    EXPECT_EQ(o.changes["ruby"], "10");
    EXPECT_EQ(o.changes["offline_seen_at"], std::to_string(now));

    // A rate above what the record allows is held to it; the time to twelve hours.
    o = server::offline_reward(engine::BigInt(1'000'000'000), seen(100'000), 1, now, t);
    EXPECT_EQ(o.reply, "ok," + (allowed * engine::BigInt(4320)).str() + ",60,43200");

    // Never seen, or back within a minute: nothing due, but the time is kept.
    for (const Values& held : {Values{}, seen(59)}) {
        o = server::offline_reward(engine::BigInt(5), held, 1, now, t);
        EXPECT_EQ(o.reply.substr(0, 7), "ok,0,0,");
        EXPECT_EQ(o.changes.count("gold"), 0u);
        EXPECT_EQ(o.changes["offline_seen_at"], std::to_string(now));
    }
}

}  // namespace
