// The refining scripts: each decision by the ledger alone (tokens, refusals, the ledger after an
// "ok"), the refine odds over many rolls, and on the route table the steps a request claims
// ignored, the session checked and every attempt logged.
#include "server/scripts/refine.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/account/login_record.hpp"
#include "common/data/loader.hpp"
#include "engine/base/md5.hpp"
#include "server/routes.hpp"
#include "tests/server/support.hpp"

namespace {

using server::Values;

// A gun ladder held to step `step`, with the refining price held `times` over.
Values gun_ledger(int step, int times = 1) {
    // One attempt costs 1000 rubies, 1 jr_ticket, 2 enhence_stone and 100 enhence_pieace. With
    // times at 1 the ledger covers exactly one attempt, so lowering any of the four by one must
    // bring a refusal.
    Values v = {{"ruby", std::to_string(1000 * times)},
                {"jr_ticket", std::to_string(times)},
                {"enhence_stone", std::to_string(2 * times)},
                {"enhence_pieace", std::to_string(100 * times)},
                {"has_gun40", "1"}};
    // Step 0 holds the base grade 40 alone, step 3 adds grades 41 to 43 so that 44 comes next, and
    // step 8 reaches 48, the complete ladder.
    for (int i = 0; i < step; ++i) v["has_gun" + std::to_string(41 + i)] = "1";
    return v;
}

TEST(RefineScript, AnAttemptDecidesByTheLedger) {
    struct Case {
        const char* what;
        int kind;
        Values held;
        std::int64_t roll;
        const char* reply;
        Values changes;
    };
    // Both maps are copies, and the keys in more win over those in v, so a case spells out only
    // how it departs from a payable ledger.
    auto with = [](Values v, Values more) {
        for (auto& [k, x] : more) v[k] = x;
        return v;
    };
    // The refusals use roll 0, which would win, so only the ledger can be what stops them. Rolls
    // 399 and 400 sit on either side of the odds: the first succeeds, the second fails. A success
    // adds 200 points at step 0 and 250 at step 3, where 5 becomes 255; a failure adds one point
    // and one iron. Changes are new balances, not differences: 2000 rubies become "1000". Points
    // near the counter's end stop at 2147483647 instead of wrapping.
    const Case cases[] = {
        {"no refining stone", 0, with(gun_ledger(0), {{"jr_ticket", "0"}}), 0, "nojr", {}},
        {"rubies", 0, with(gun_ledger(0), {{"ruby", "999"}}), 0, "noruby", {}},
        {"enhancement stones", 0, with(gun_ledger(0), {{"enhence_stone", "1"}}), 0, "nostone", {}},
        {"shards", 0, with(gun_ledger(0), {{"enhence_pieace", "99"}}), 0, "nopieace", {}},
        {"a broken stock counts as none", 0, with(gun_ledger(0), {{"jr_ticket", "many"}}), 0, "nojr", {}},
        {"no base grade", 0, with(gun_ledger(0), {{"has_gun40", "0"}}), 0, "noladder", {}},
        {"complete ladder", 0, gun_ledger(8), 0, "noladder", {}},
        {"a success at step 3",
         0,
         with(gun_ledger(3), {{"jr_point", "5"}}),
         399,
         "ok",
         {{"jr_ticket", "0"},
          {"enhence_stone", "0"},
          {"enhence_pieace", "0"},
          {"ruby", "0"},
          {"jr_point", "255"},
          {"has_gun44", "1"}}},
        {"a failure",
         0,
         with(gun_ledger(3, 2), {{"iron_cnt", "7"}}),
         400,
         "fail",
         {{"jr_ticket", "1"},
          {"enhence_stone", "2"},
          {"enhence_pieace", "100"},
          {"ruby", "1000"},
          {"iron_cnt", "8"},
          {"jr_point", "1"}}},
        {"points at the counter's end",
         0,
         with(gun_ledger(7), {{"jr_point", "2147483600"}}),
         0,
         "ok",
         {{"jr_ticket", "0"},
          {"enhence_stone", "0"},
          {"enhence_pieace", "0"},
          {"ruby", "0"},
          {"jr_point", "2147483647"},
          {"has_gun48", "1"}}},
        {"the small gun's first grade",
         3,
         {{"ruby", "1000"},
          {"jr_ticket", "1"},
          {"enhence_stone", "2"},
          {"enhence_pieace", "100"},
          {"has_small_gun30", "1"}},
         0,
         "ok",
         {{"jr_ticket", "0"},
          {"enhence_stone", "0"},
          {"enhence_pieace", "0"},
          {"ruby", "0"},
          {"jr_point", "200"},
          {"has_small_gun31", "1"}}},
        // The same step rule as the game: a missing first grade is step 0 whatever lies above.
        {"a gap at the first grade",
         1,
         {{"ruby", "1000"},
          {"jr_ticket", "1"},
          {"enhence_stone", "2"},
          {"enhence_pieace", "100"},
          {"has_helmet30", "1"},
          {"has_helmet35", "1"}},
         0,
         "ok",
         {{"jr_ticket", "0"},
          {"enhence_stone", "0"},
          {"enhence_pieace", "0"},
          {"ruby", "0"},
          {"jr_point", "200"},
          {"has_helmet31", "1"}}},
        {"not a kind", 4, gun_ledger(0), 0, "noladder", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto out = server::refine_attempt(c.kind, c.held, c.roll);
        EXPECT_EQ(out.reply, c.reply);
        // The maps are compared whole, so a change to a key the case does not list fails as well.
        EXPECT_EQ(out.changes, c.changes);
        // Each attempt that reaches the roll pays the price, win or lose, so its changes cannot be
        // empty. A refusal comes before the roll and changes nothing.
        EXPECT_EQ(out.rolled, !c.changes.empty());
    }
}

// 100,000 attempts on the server's own generator from a fixed seed: the share of successes is the
// 0.4 % the card shows. Expected 400, sigma about 20: the bounds are more than seven sigma wide,
// and the seed makes the run the same every time.
TEST(RefineScript, TheOddsOverManyRolls) {
    std::mt19937_64 rng(20261229);
    // Const and never updated: each attempt starts from the same step 2 with the price for one, so
    // neither the balance nor the step drifts during the run.
    const Values held = gun_ledger(2);
    int successes = 0;
    for (int i = 0; i < 100000; ++i) {
        auto out = server::refine_attempt(0, held, rng);
        // Without this check a refusal would be counted as a failed roll and distort the share.
        ASSERT_TRUE(out.rolled);
        successes += out.success ? 1 : 0;
    }
    EXPECT_GT(successes, 250);
    EXPECT_LT(successes, 550);
    // Steps 0 to 7 are the ones with a grade left to win; at step 8 the ladder is complete.
    for (int s = 0; s < 8; ++s) EXPECT_EQ(server::refine_odds(s), 400) << s;
}

TEST(RefineScript, CraftingLevelsAndConversionDecideByTheLedger) {
    struct Case {
        const char* what;
        // Worked out while the table below is being built, so the loop only compares and each row
        // can call a different function.
        server::RefineOutcome out;
        const char* reply;
        Values changes;
    };
    // The amounts pin each price. A grade takes 200 iron here, since 199 is refused and 350 leaves
    // 150. Levels by index cost 50 for 0 (60 leaves 10) and 500 for 2 (499 is refused), and index
    // i raises jr_level with i + 1 in its name. Conversion by size gives 3 points for 2 stones and
    // 35 for 20: 25 stones leave 5, and 4 points become 39. A level already at the counter's end
    // is refused without taking the points.
    const Case cases[] = {
        {"craft: the next grade for its iron",
         server::craft(2, {{"has_knife30", "1"}, {"has_knife31", "1"}, {"iron_cnt", "200"}}),
         "ok3",
         {{"iron_cnt", "0"}, {"has_knife32", "1"}}},
        {"craft: the gun's token",
         server::craft(0, {{"has_gun40", "1"}, {"iron_cnt", "350"}}),
         "ok",
         {{"iron_cnt", "150"}, {"has_gun41", "1"}}},
        {"craft: iron short", server::craft(1, {{"has_helmet30", "1"}, {"iron_cnt", "199"}}), "noiron", {}},
        {"craft: no base grade", server::craft(3, {{"iron_cnt", "1000"}}), "fail", {}},
        {"craft: complete ladder", server::craft(0, gun_ledger(8)), "fail", {}},
        {"level: points short", server::buy_jr_level(2, {{"jr_point", "499"}}), "no", {}},
        {"level: the third",
         server::buy_jr_level(2, {{"jr_point", "500"}, {"jr_level3", "2"}}),
         "ok.2",
         {{"jr_point", "0"}, {"jr_level3", "3"}}},
        {"level: the first",
         server::buy_jr_level(0, {{"jr_point", "60"}}),
         "ok.0",
         {{"jr_point", "10"}, {"jr_level1", "1"}}},
        {"level: at the counter's end",
         server::buy_jr_level(1, {{"jr_point", "250"}, {"jr_level2", "2147483647"}}),
         "max",
         {}},
        {"convert: stones short", server::convert_jr_stones(2, {{"jr_ticket", "199"}}), "no_ticket", {}},
        {"convert: the middle size",
         server::convert_jr_stones(1, {{"jr_ticket", "25"}, {"jr_point", "4"}}),
         "ok.35",
         {{"jr_ticket", "5"}, {"jr_point", "39"}}},
        {"convert: the smallest",
         server::convert_jr_stones(0, {{"jr_ticket", "2"}}),
         "ok.3",
         {{"jr_ticket", "0"}, {"jr_point", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.out.reply, c.reply);
        EXPECT_EQ(c.out.changes, c.changes);
    }
}

// The same decisions reached through dispatch, with a real store behind them. Each test starts
// with g1 at step 2, holding grades 41 and 42, and with the price of 1000 attempts, so a run of
// attempts cannot end for lack of means.
class RefineRoutes : public server_test::ScriptTest {
protected:

    void SetUp() override {
        // An ASSERT inside open_store returns only from open_store; this wrapper makes SetUp stop
        // too, before the store is used.
        ASSERT_NO_FATAL_FAILURE(open_store());
        ASSERT_TRUE(store->write([](server::Tx& tx) {
            auto a = tx.create_account("g1", "dev", "code1", rules::first_run_login_values());
            // Comes to 1,000,000 rubies, 1000 jr_ticket, 2000 enhence_stone and 100,000
            // enhence_pieace.
            Values v = gun_ledger(2, 1000);
            v["iron_cnt"] = "10";
            v["jr_point"] = "10";
            tx.put_values(a.id, v);
        }));
        server::register_refine_scripts(routes);
    }
    // A request as the game sends it, claiming plenty: a ruby balance and the steps of a ladder
    // almost complete.
    std::string send(const std::string& script, const std::string& key, const std::string& n,
                     const std::string& code = "code1") {
        // The key is the digest of the claimed ruby followed by the gid, so it has to be built
        // from the same ruby the query carries.
        const std::string ruby = "99999999", k = engine::md5_hex(ruby + "g1");
        // Only the refine and craft requests carry steps. The script name is tested as well as the
        // key because zelk_jr_enhence.php also calls its number enhence_num but sends no steps.
        // The two forms differ in field order too: the number comes before the nickname in one and
        // after it in the other.
        const bool steps = key == "enhence_num" && script != "zelk_jr_enhence.php";
        const std::string t = steps ? test_support::target(script, {{"gid", "g1"},
                                                                    {"ruby", ruby},
                                                                    {"Key", k},
                                                                    {"login_code", code},
                                                                    {key, n},
                                                                    {"nickname", "n"},
                                                                    {"jrStep", "7"},
                                                                    {"jrStep_helmet", "7"},
                                                                    {"jrStep_knife", "7"},
                                                                    {"jrStep_small_gun", "7"}})
                                    : test_support::target(script, {{"gid", "g1"},
                                                                    {"ruby", ruby},
                                                                    {"Key", k},
                                                                    {"login_code", code},
                                                                    {"nickname", "n"},
                                                                    {key, n}});
        return server::dispatch(routes, *store, counters, t).body;
    }
    // Tests compare the returned map whole, so ask for exactly the keys the expected map lists.
    // The account must exist.
    Values held(const std::vector<std::string>& keys) {
        Values v;
        EXPECT_TRUE(store->read([&](server::Tx& tx) { v = tx.load_keys(*tx.find_account("g1"), keys); }));
        return v;
    }
    std::vector<server::RefineLogEntry> log() {
        std::vector<server::RefineLogEntry> out;
        EXPECT_TRUE(store->read([&](server::Tx& tx) { out = tx.refine_log(tx.find_account("g1")->id); }));
        return out;
    }
};

TEST_F(RefineRoutes, ForgedStepsNeverSkipAGradeAndEveryAttemptIsLogged) {
    std::vector<std::string> ladder;
    for (int g = 41; g <= 48; ++g) ladder.push_back("has_gun" + std::to_string(g));
    // Attempts until one succeeds (0.4 % each) or two hundred are made; either way the ledger must
    // hold what they paid and granted.
    int attempts = 0, successes = 0;
    std::string reply;
    // At 0.4 % a roll, 200 attempts bring a success in about 55 runs of 100. Both endings are
    // normal, so every check below is written in terms of attempts and successes.
    while (successes == 0 && attempts < 200) {
        reply = send("zelk_chk_jr_item_v10.php", "enhence_num", "0");
        // A refusal would neither pay nor be logged, and counting it as an attempt would upset the
        // sums below, so the test ends here instead.
        ASSERT_TRUE(reply == "ok" || reply == "fail") << reply;
        ++attempts;
        successes += reply == "ok" ? 1 : 0;
    }
    auto v = held(ladder);
    // Step 2 claimed as 7: only grade 43 came, never 48.
    EXPECT_EQ(v["has_gun43"], successes ? "1" : "0");
    for (int g = 44; g <= 48; ++g) EXPECT_EQ(v["has_gun" + std::to_string(g)], "0") << g;
    auto entries = log();
    // One entry per attempt, failures included. It is fatal because the loop below relies on the
    // entries matching the attempts.
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(attempts));
    int logged = 0;
    for (const auto& e : entries) {
        EXPECT_EQ(e.kind, 0);
        // The logged step is the ledger's 2, not the 7 claimed. It holds for all entries because
        // the loop stops at the first success, before any attempt from step 3.
        EXPECT_EQ(e.step, 2);
        EXPECT_GT(e.at, 0);
        logged += e.success ? 1 : 0;
    }
    EXPECT_EQ(logged, successes);
    const int fails = attempts - successes;
    // With 200 failures this is 800 jr_ticket, 210 iron, 210 points and 800,000 rubies. With a
    // success on the tenth attempt it is 990 jr_ticket, 19 iron, 10 + 9 + 250 = 269 points and
    // 990,000 rubies.
    EXPECT_EQ(held({"jr_ticket", "iron_cnt", "jr_point", "ruby"}),
              (Values{{"jr_ticket", std::to_string(1000 - attempts)},
                      {"iron_cnt", std::to_string(10 + fails)},
                      {"jr_point", std::to_string(10 + fails + 250 * successes)},
                      {"ruby", std::to_string(1000 * (1000 - attempts))}}));

    // A craft claims a complete ladder too: it makes the grade after the highest held.
    ASSERT_TRUE(store->write([](server::Tx& tx) {
        // Overwrites the iron left by the failures. 250 is exactly the price of the next grade,
        // whether that is 43 or 44, so the balance must end at 0.
        tx.put_values(tx.find_account("g1")->id, {{"iron_cnt", "250"}});
    }));
    const std::string next = successes ? "has_gun44" : "has_gun43";
    EXPECT_EQ(send("zelk_jr_make_v9.php", "enhence_num", "0"), "ok");
    EXPECT_EQ(held({next})[next], "1");
    EXPECT_EQ(held({"iron_cnt"})["iron_cnt"], "0");
    // The iron is gone, so a second craft is turned down rather than made on credit.
    EXPECT_EQ(send("zelk_jr_make_v9.php", "enhence_num", "0"), "noiron");
}

TEST_F(RefineRoutes, TheSessionAndTheNumbersAreChecked) {
    for (auto [script, key] : {std::pair{"zelk_chk_jr_item_v10.php", "enhence_num"},
                               {"zelk_jr_make_v9.php", "enhence_num"},
                               {"zelk_jr_enhence.php", "enhence_num"},
                               {"zelk_jrpoint_make_ver2.php", "idx"}}) {
        SCOPED_TRACE(script);
        // The number is a valid "0", so only the old login code can be at fault.
        EXPECT_EQ(send(script, key, "0", "old"), "dup");
        // Besides plain nonsense, the list has a number beyond the range and "00000000001", whose
        // value would be fine but whose form is not. All four scripts must refuse each of them.
        for (const char* bad : {"", "-1", "9", "x", "0.5", "00000000001"})
            EXPECT_EQ(send(script, key, bad), "refused") << bad;
    }
    // Neither the stale sessions nor the refused numbers count as attempts.
    EXPECT_TRUE(log().empty());
    // Points and stones from the ledger, whatever the game believes.
    EXPECT_EQ(send("zelk_jr_enhence.php", "enhence_num", "0"), "no");
    // 200 stones become 400 points, on top of the 10 held: 410. That is still short of the 500 for
    // level index 2, but pays the 250 for index 1.
    EXPECT_EQ(send("zelk_jrpoint_make_ver2.php", "idx", "2"), "ok.400");
    EXPECT_EQ(send("zelk_jr_enhence.php", "enhence_num", "2"), "no");
    EXPECT_EQ(send("zelk_jr_enhence.php", "enhence_num", "1"), "ok.1");
    // 1000 - 200 = 800 stones and 410 - 250 = 160 points. The refused purchase of index 2 left
    // jr_level3 at 0.
    EXPECT_EQ(held({"jr_ticket", "jr_point", "jr_level2", "jr_level3"}),
              (Values{{"jr_ticket", "800"}, {"jr_point", "160"}, {"jr_level2", "1"}, {"jr_level3", "0"}}));
}

}  // namespace
