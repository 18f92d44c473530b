// The gacha draw on the server: its draws follow the rate file, the supply caps hold, and the
// account's record changes only on a draw its own rubies pay for.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "common/account/login_record.hpp"
#include "common/data/loader.hpp"
#include "engine/base/md5.hpp"
#include "server/routes.hpp"
#include "server/scripts/items.hpp"
#include "tests/server/support.hpp"

namespace {

using namespace server_test;

// The chi-square value a statistic with `df` degrees of freedom exceeds with probability 1e-6
// (Wilson-Hilferty; z = 4.7534 is the normal's upper 1e-6 point).
double chi2_bound(int df) {
    // d is a double so that 2 / (9 * d) is not an integer division. df must be at least 1, or the
    // formula divides by zero. For 9 degrees of freedom t is about 1.722, and the bound about 46.
    const double z = 4.7534, d = df;
    const double t = 1 - 2 / (9 * d) + z * std::sqrt(2 / (9 * d));
    return d * t * t * t;
}

TEST(GarcharServer, DrawsFollowTheRateFileOfEveryKind) {
    const auto& rates = game::data::garchar_rates();
    ASSERT_FALSE(rates.empty());
    constexpr int kDraws = 100000;
    // One generator with a fixed seed serves all nine kinds in turn, so a repeated run gives the
    // same draws. A change in how many numbers one kind takes also shifts the draws of the kinds
    // after it.
    std::mt19937_64 rng(20240518);
    for (int kind = 1; kind <= 9; ++kind) {
        SCOPED_TRACE(kind);
        const auto& table = rates.of_kind(kind);
        std::vector<int> seen(table.size(), 0);
        // 56 at a time, as the largest draw asks; the supply counts held stay at 0.
        for (int done = 0; done < kDraws; done += 56)
            for (int g : server::draw_garchar(kind, std::min(56, kDraws - done), {}, rates, rng)) {
                // Grades count from 1 and are used as an index just below. The range checks are
                // ASSERTs so that a bad grade ends the test before it can write outside seen.
                ASSERT_GE(g, 1);
                ASSERT_LE(g, static_cast<int>(table.size()));
                ++seen[static_cast<std::size_t>(g - 1)];
            }
        // Grades expected fewer than 5 times are pooled into one cell, so the test stays valid.
        double chi2 = 0, pool_expected = 0, pool_seen = 0;
        int cells = 0;
        for (std::size_t g = 0; g < table.size(); ++g) {
            // Rates are percentages: 0.025 gives 100000 * 0.025 / 100 = 25 expected draws and a
            // cell of its own, while 0.004 gives 4 and goes to the pool.
            const double expected = kDraws * table[g] / 100.0;
            if (expected < 5) {
                pool_expected += expected;
                pool_seen += seen[g];
                continue;
            }
            chi2 += (seen[g] - expected) * (seen[g] - expected) / expected;
            ++cells;
        }
        // Without pooled grades there is no extra cell, and the division by pool_expected must be
        // skipped.
        if (pool_expected > 0) {
            chi2 += (pool_seen - pool_expected) * (pool_seen - pool_expected) / pool_expected;
            ++cells;
        }
        // The counts must add up to kDraws, so one cell follows from the others, hence cells - 1.
        // At 1e-6 per kind, nine kinds together raise a false alarm for about one seed in 100000.
        EXPECT_LT(chi2, chi2_bound(cells - 1));
    }
}

TEST(GarcharServer, ASupplyHeldAtItsCapIsNeverDrawn) {
    const auto& rates = game::data::garchar_rates();
    std::mt19937_64 rng(7);
    // Index 0 is type 1, so held[8] and held[9] are types 9 and 10.
    std::array<std::int32_t, 10> held{};
    held[0] = 1000;  // at the cap
    held[2] = 899;   // one short of it
    // Caps differ by type: 200 already closes type 9, while type 3 still has room at 899.
    held[8] = 200;
    held[9] = 5000;  // past it
    int third = 0;
    // held is not updated between rounds, so every round starts again with room for one item of
    // type 3. That gives the limit of 200 over 200 rounds.
    for (int round = 0; round < 200; ++round)
        for (int t : server::draw_garchar(6, 56, held, rates, rng)) {
            EXPECT_NE(t, 1);
            EXPECT_NE(t, 9);
            EXPECT_NE(t, 10);
            third += t == 3 ? 1 : 0;
        }
    // Type 3 comes at most once per draw: the draw counts its own items toward the cap.
    EXPECT_GT(third, 0);
    EXPECT_LE(third, 200);
}

// Each test gets a store with one account whose balances are known. draw sends a request with a
// matching Key, held reads chosen values back, and log reads the draws the server recorded.
class GarcharScript : public server_test::ScriptTest {
protected:

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(open_store());
        ASSERT_TRUE(store->write([](server::Tx& tx) {
            auto a = tx.create_account("g1", "dev", "code1", rules::first_run_login_values());
            // 150 rubies pay for an 11-draw of equipment at 100 but not for one of food at 1000.
            // The non-zero ability, gun and food counts show whether a draw adds to what is held
            // or overwrites it.
            tx.put_values(a.id, {{"ruby", "150"}, {"ability", "7"}, {"cnt_gun3", "2"}, {"has_gun3", "1"},
                                 {"food2_cnt", "4"}});
        }));
        server::register_items_scripts(routes);
    }
    std::string draw(const std::string& count, const std::string& tab, const std::string& ruby = "150",
                     const std::string& code = "code1", const std::string& supplies = "0. 0. 0. 0. 0. 0. 0. 0. 0. 0",
                     const std::string& keynum = "321") {
        // Key is the hash of count followed by keynum, "11321" for an 11-draw with the default
        // keynum. The ruby value is only a claim, and the tests set it far from the record on
        // purpose.
        return server::dispatch(routes, *store, counters,
                                target("zelk_garchar_ver4.php", {{"count", count},
                                                                 {"tab", tab},
                                                                 {"keynum", keynum},
                                                                 {"Key", engine::md5_hex(count + keynum)},
                                                                 {"ruby", ruby},
                                                                 {"gid", "g1"},
                                                                 {"login_code", code},
                                                                 {"supply_cnt", supplies},
                                                                 {"nickname", "n"}}))
            .body;
    }
    server::Values held(const std::vector<std::string>& keys) {
        server::Values v;
        // EXPECT rather than ASSERT, as this function returns a value.
        EXPECT_TRUE(store->read([&](server::Tx& tx) { v = tx.load_keys(*tx.find_account("g1"), keys); }));
        return v;
    }
    std::vector<server::GarcharLogEntry> log() {
        std::vector<server::GarcharLogEntry> out;
        EXPECT_TRUE(store->read([&](server::Tx& tx) { out = tx.garchar_log(tx.find_account("g1")->id); }));
        return out;
    }
};

TEST_F(GarcharScript, TheRecordsRubiesDecideNotTheQuerys) {
    // 150 held: an 11-draw of food costs 1000, refused though the query claims a million.
    EXPECT_EQ(draw("11", "7", "1000000"), "false");
    // The refused draw must leave the rubies, the draw counter and the food as they were, and the
    // log below must stay empty.
    EXPECT_EQ(held({"ruby", "garchar_count", "food2_cnt"}),
              (server::Values{{"ruby", "150"}, {"garchar_count", "0"}, {"food2_cnt", "4"}}));
    EXPECT_TRUE(log().empty());
    // A session that is not the current one, a bad Key, a bad form: nothing drawn.
    EXPECT_EQ(draw("1", "3", "150", "old"), "dup");
    // Sent by hand because draw computes a matching Key: count and keynum join to "11" here, while
    // the Key hashes "12".
    EXPECT_EQ(server::dispatch(routes, *store, counters,
                               target("zelk_garchar_ver4.php", {{"count", "1"}, {"tab", "3"}, {"keynum", "1"},
                                                                {"Key", engine::md5_hex("12")}, {"ruby", "150"},
                                                                {"gid", "g1"}, {"login_code", "code1"},
                                                                {"supply_cnt", "0"}, {"nickname", "n"}}))
                  .body,
              "refused");
    // These cover a draw size that is not offered, tabs on either side of 1 to 9, and supply lists
    // that are too short, hold a negative count or hold a non-number. The first element spells out
    // std::tuple so that the type of the whole list can be deduced.
    for (auto [count, tab, supplies] : {std::tuple{"2", "3", "0. 0. 0. 0. 0. 0. 0. 0. 0. 0"},
                                        {"1", "10", "0. 0. 0. 0. 0. 0. 0. 0. 0. 0"},
                                        {"1", "0", "0. 0. 0. 0. 0. 0. 0. 0. 0. 0"},
                                        {"1", "3", "0. 0. 0"},
                                        {"1", "3", "0. 0. 0. 0. 0. 0. 0. 0. 0. -1"},
                                        {"1", "3", "0. 0. 0. 0. 0. 0. 0. 0. 0. x"}})
        EXPECT_EQ(draw(count, tab, "150", "code1", supplies), "refused") << count << " " << tab << " " << supplies;
    // Checked once after all the refusals, since a charge by any of them would still show here.
    EXPECT_EQ(held({"ruby"})["ruby"], "150");
}

TEST_F(GarcharScript, AnAcceptedDrawChangesTheRecordAsTheGameDoes) {
    std::vector<std::string> keys = {"ruby", "garchar_count", "garchar_point", "ability", "jjambab",
                                     "energy_drink", "supply1_cnt", "supply10_cnt"};
    for (int g = 1; g <= 40; ++g) {
        keys.push_back("cnt_gun" + std::to_string(g));
        keys.push_back("has_gun" + std::to_string(g));
    }
    // The first start may already have given guns, so the counts are compared with this snapshot
    // and not with fixed numbers.
    auto before = held(keys);
    // The query claims 0 rubies and the draw is still accepted: the claim cannot block a draw any
    // more than it can pay for one.
    const std::string reply = draw("11", "3", "0", "code1", "5. 0. 0. 0. 0. 0. 0. 0. 0. 2");
    ASSERT_EQ(reply.substr(0, 3), "ok.");
    auto grades = rules::split(std::string_view(reply).substr(3), ",");
    ASSERT_EQ(grades.size(), 11u);
    std::map<int, int> drawn;
    // Indexing the map creates missing grades at 0, which the loop over all 40 guns relies on for
    // grades that were not drawn.
    for (auto g : grades) ++drawn[*rules::parse_int32(g)];
    auto v = held(keys);
    // 150 - 100 = 50. The draw counter, the points and the ability each rise by one per item, so
    // ability goes from 7 to 18.
    EXPECT_EQ(v["ruby"], "50");
    EXPECT_EQ(v["garchar_count"], "11");
    EXPECT_EQ(v["garchar_point"], "11");
    EXPECT_EQ(v["ability"], "18");
    // An equipment draw gives neither jjambab nor energy drinks.
    EXPECT_EQ(v["jjambab"], "0");
    EXPECT_EQ(v["energy_drink"], "0");
    // The supply counts the request carried.
    EXPECT_EQ(v["supply1_cnt"], "5");
    EXPECT_EQ(v["supply10_cnt"], "2");
    for (int g = 1; g <= 40; ++g) {
        const std::string n = std::to_string(g);
        // Repeats within one draw add up: two guns of grade 3 would take cnt_gun3 from 2 to 4.
        EXPECT_EQ(v["cnt_gun" + n], std::to_string(*rules::parse_int32(before["cnt_gun" + n]) + drawn[g])) << g;
        // A drawn grade becomes owned, and a grade not drawn keeps its flag, so has_gun3 stays at
        // 1 either way.
        EXPECT_EQ(v["has_gun" + n], drawn[g] > 0 ? "1" : before["has_gun" + n]) << g;
    }
    auto entries = log();
    // One request makes one log entry, whatever the number of items, and its grades are the same
    // text as the reply after "ok.".
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, 3);
    EXPECT_EQ(entries[0].count, 11);
    EXPECT_EQ(entries[0].price, 100);
    EXPECT_EQ("ok." + entries[0].grades, reply);
    EXPECT_GT(entries[0].at, 0);

    // A food draw: the food counts and the energy drinks; 50 left pays one more 1-draw of equipment
    // but not of food.
    EXPECT_EQ(draw("1", "7"), "false");
    const std::string one = draw("1", "5");
    ASSERT_EQ(one.substr(0, 3), "ok.");
    // A single equipment draw costs 10, so the 50 left become 40. The refused food draw before it
    // took nothing.
    EXPECT_EQ(held({"ruby"})["ruby"], "40");
}

TEST_F(GarcharScript, AFoodDrawRaisesFoodAndEnergyDrinks) {
    // 5000 rubies are exactly the price of 56 food items, and the balance ends at 0.
    ASSERT_TRUE(store->write([](server::Tx& tx) { tx.put_values(tx.find_account("g1")->id, {{"ruby", "5000"}}); }));
    const std::string reply = draw("56", "7", "5000");
    ASSERT_EQ(reply.substr(0, 3), "ok.");
    std::map<int, int> drawn;
    for (auto g : rules::split(std::string_view(reply).substr(3), ",")) ++drawn[*rules::parse_int32(g)];
    std::vector<std::string> keys = {"ruby", "garchar_count", "garchar_point", "ability", "energy_drink"};
    for (int t = 1; t <= 9; ++t) keys.push_back("food" + std::to_string(t) + "_cnt");
    auto v = held(keys);
    EXPECT_EQ(v["ruby"], "0");
    EXPECT_EQ(v["garchar_count"], "56");
    // Food earns no garchar_point, unlike the equipment draw above, which gave one per item.
    EXPECT_EQ(v["garchar_point"], "0");
    // 7 + 56: ability rises by one per item here as well.
    EXPECT_EQ(v["ability"], "63");
    // One energy drink comes with each food item.
    EXPECT_EQ(v["energy_drink"], "56");
    // Type 2 started at 4 and the other types at 0, and the drawn items are added on top.
    for (int t = 1; t <= 9; ++t)
        EXPECT_EQ(v["food" + std::to_string(t) + "_cnt"], std::to_string((t == 2 ? 4 : 0) + drawn[t])) << t;
}

}  // namespace
