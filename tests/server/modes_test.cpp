// The world boss's and the duel's scripts on the account road: tries and tickets of the server's
// day, their refusals, one result per entry and none too early, the boards, and the opponent the
// server picks with nothing of its account but the fields the duel reads.
#include "server/scripts/modes.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/account/login_record.hpp"
#include "common/data/loader.hpp"
#include "engine/base/md5.hpp"
#include "server/support.hpp"

namespace {

using namespace server_test;

// Every test gets its own store and route table, and sends requests as target strings through
// dispatch. The scripts take time and chance from the members below, so a test reaches the next
// day by raising day instead of waiting. The helpers add and held go to the store directly, so a
// test can compare what a reply says with what was saved.
class ModesScripts : public ::testing::Test {
protected:
    // Declared before store, so it is destroyed after it: the directory outlives the open
    // database.
    TempDir dir;
    std::unique_ptr<server::Store> store;
    server::Routes routes;
    server::Counters counters;
    std::int64_t clock = 1000000;
    std::int64_t day = 10;
    std::uint64_t draw = 0;

    void SetUp() override {
        ASSERT_FALSE(game::data::ensure_tables());
        std::string error;
        store = server::Store::open(dir.file("s.db"), error);
        ASSERT_TRUE(store) << error;
        add("g1", "code1", "나", {{"ruby", "150"}});
        // The lambdas capture this and read the members at call time, so a change to day counts
        // from the next request on.
        server::register_modes_scripts(
            routes, {[this] { return clock; }, [this] { return day; }, [this] { return draw; }});
    }
    void add(const std::string& gid, const std::string& code, const std::string& nick,
             const server::Values& values) {
        // The values go in after the first-run ones, so a test names only the keys it wants
        // different. One transaction holds all three steps.
        ASSERT_TRUE(store->write([&](server::Tx& tx) {
            auto a = tx.create_account(gid, "dev", code, rules::first_run_login_values());
            tx.set_nickname(a.id, nick, gid + "tag");
            tx.put_values(a.id, values);
        }));
    }
    std::string ask(const std::string& script, Pairs extra = {}, const std::string& gid = "g1",
                    const std::string& code = "code1") {
        std::string t = target(
            script, {{"gid", gid}, {"ruby", "0"}, {"Key", engine::md5_hex("0" + gid)}, {"login_code", code}});
        // Values are escaped so that odd input arrives intact: "0 " reaches the script with its
        // space.
        for (const auto& [k, v] : extra) t += "&" + k + "=" + escape(v);
        t += "&nickname=" + escape("나");
        return server::dispatch(routes, *store, counters, t).body;
    }
    std::string held(const std::string& key, const std::string& gid = "g1") {
        server::Values v;
        // The account must exist, since the found account is dereferenced unchecked. A key that
        // was not loaded reads as an empty string.
        EXPECT_TRUE(store->read([&](server::Tx& tx) { v = tx.load_keys(*tx.find_account(gid), {key}); }));
        return v[key];
    }
};

TEST_F(ModesScripts, WorldBossTriesAreFreeThreeTimesADayThenCostRubies) {
    EXPECT_EQ(ask("zelk_world_boss_get_cnt.php"), "ok.0");
    EXPECT_EQ(ask("zelk_world_boss_count.php", {{"free", "0"}}), "ok.1");
    EXPECT_EQ(ask("zelk_world_boss_count.php", {{"free", "0"}}), "ok.2");
    EXPECT_EQ(ask("zelk_world_boss_count.php", {{"free", "0"}}), "ok.3");
    EXPECT_EQ(ask("zelk_world_boss_count.php", {{"free", "0"}}), "no");
    EXPECT_EQ(ask("zelk_world_boss_count.php", {{"free", "1"}}), "nonfreeOk");
    // A paid try costs 100: 150 - 100 = 50, which is too little for another.
    EXPECT_EQ(held("ruby"), "50");
    // The server's balance pays, not the query's.
    EXPECT_EQ(ask("zelk_world_boss_count.php", {{"free", "1"}}), "noruby");
    EXPECT_EQ(held("ruby"), "50");
    // The free tries are already spent, so "refused" instead of "no" shows that the value itself
    // was rejected. The session check below stands out from "no" in the same way.
    for (const char* bad : {"", "2", "-1", "0 "})
        EXPECT_EQ(ask("zelk_world_boss_count.php", {{"free", bad}}), "refused") << bad;
    EXPECT_EQ(ask("zelk_world_boss_count.php", {{"free", "0"}}, "g1", "old"), "dup");
    // A new day starts from nothing.
    day += 1;
    EXPECT_EQ(ask("zelk_world_boss_get_cnt.php"), "ok.0");
    // Read from the store, so the reset was saved and not merely answered.
    EXPECT_EQ(held("world_boss_count"), "0");
}

TEST_F(ModesScripts, OneWorldBossResultPerEntry) {
    EXPECT_EQ(ask("zelk_world_boss_result_v2_2.php", {{"world_boss_point", "500"}}), "no");
    ASSERT_EQ(ask("zelk_world_boss_count.php", {{"free", "0"}}), "ok.1");
    for (const std::string& bad :
         {std::string(), std::string("-5"), std::string("12a"), std::string("007"), std::string(41, '9')})
        EXPECT_EQ(ask("zelk_world_boss_result_v2_2.php", {{"world_boss_point", bad}}), "refused") << bad;
    // The five refusals above did not use up the entry: it still takes one good result, and the
    // next one finds it closed.
    EXPECT_EQ(ask("zelk_world_boss_result_v2_2.php", {{"world_boss_point", "500"}}), "ok.1");
    EXPECT_EQ(ask("zelk_world_boss_result_v2_2.php", {{"world_boss_point", "900"}}), "no");
    EXPECT_EQ(held("total_worldclear"), "1");
    EXPECT_EQ(held("total_worldclear_mis_now"), "1");

    // The board keeps each player's best, highest first, the player's own line ahead.
    add("g2", "code2", "둘", {});
    ASSERT_EQ(ask("zelk_world_boss_count.php", {{"free", "0"}}, "g2", "code2"), "ok.1");
    // This value has 21 digits, more than a 64-bit integer holds, so it must be kept and ordered
    // without one. Comparing as plain text would fail too, putting "500" above it.
    EXPECT_EQ(ask("zelk_world_boss_result_v2_2.php", {{"world_boss_point", "123456789012345678901"}}, "g2",
                  "code2"),
              "ok.1");
    ASSERT_EQ(ask("zelk_world_boss_count.php", {{"free", "0"}}), "ok.2");
    EXPECT_EQ(ask("zelk_world_boss_result_v2_2.php", {{"world_boss_point", "90"}}), "ok.2");
    // Built by hand because this request carries no login code, which ask would add.
    const std::string rank =
        server::dispatch(
            routes, *store, counters,
            target("zelk_world_rank.php", {{"gid", "g1"}, {"ruby", "0"}, {"Key", engine::md5_hex("0g1")}}))
            .body;
    // g2's requests also carried the nickname "나", yet its line says "둘": names on the board come
    // from the store.
    EXPECT_EQ(rank,
              "2[comma**]나[comma**]500[line**]1[comma**]둘[comma**]123456789012345678901[line**]2[comma**]"
              "나[comma**]500");
}

TEST_F(ModesScripts, DuelTicketsOpponentAndVerdict) {
    // No other account: the stand-in, and the day's tickets.
    std::string reply = ask("chk_pvp_ticket2.php");
    // The draw itself spends a ticket: 5 for the day, 4 left.
    ASSERT_EQ(reply.rfind("ok[comma**]4[comma**]", 0), 0u) << reply;
    auto sections = rules::split(reply, "[line**]");
    ASSERT_EQ(sections.size(), 2u);
    std::string error;
    EXPECT_TRUE(rules::check_login_record(sections[1], &error)) << error;
    EXPECT_EQ(rules::split(sections[1], ".")[12], server::kStandInNickname);

    // Another account: its fields for the duel, nothing else of it.
    auto other = rules::login_fixture_values();
    // Removed so that the only nickname g2 is given is the one passed to add.
    other.erase("nickname");
    add("g2", "secret-code", "상대", other);
    reply = ask("chk_pvp_ticket2.php");
    sections = rules::split(reply, "[line**]");
    ASSERT_EQ(sections.size(), 2u) << reply;
    auto fields = rules::split(sections[1], ".");
    EXPECT_EQ(fields[12], "상대");
    EXPECT_EQ(fields[69], other.at("char_lv"));
    EXPECT_EQ(rules::split(fields[8], ",")[0], other.at("enhence1_lv"));
    EXPECT_EQ(fields[0], "0");  // gold
    EXPECT_EQ(fields[24], "");  // the login code
    // Searches the whole record, so the code would be found in any other field too.
    EXPECT_EQ(sections[1].find("secret-code"), std::string_view::npos);
    EXPECT_EQ(held("pvp_ticket"), "3");

    // The verdict: the player wins by dealing more; +3, or -1 never below 0; 200 rubies either way.
    EXPECT_EQ(
        ask("chk_pvp_result.php", {{"enemy_damage", "x"}, {"my_damage", "5"}, {"usr_nickname", "상대"}}),
        "refused");
    EXPECT_EQ(ask("chk_pvp_result.php", {{"enemy_damage", "10"}, {"my_damage", "5"}, {"usr_nickname", "a"}}),
              "ok.3.win.3");
    // Two opponents were drawn but only one verdict is accepted: unanswered draws do not add up.
    EXPECT_EQ(ask("chk_pvp_result.php", {{"enemy_damage", "10"}, {"my_damage", "5"}, {"usr_nickname", "a"}}),
              "no");
    // 150 + 200: the refused request and the "no" paid nothing.
    EXPECT_EQ(held("ruby"), "350");
    // Equal damage is a loss. Points go from 3 to 2 to 1 while the tickets run down from 3 to 1.
    for (const char* verdict : {"ok.2.lose.2", "ok.1.lose.1"}) {
        ASSERT_EQ(ask("chk_pvp_ticket2.php").rfind("ok", 0), 0u);
        EXPECT_EQ(
            ask("chk_pvp_result.php", {{"enemy_damage", "5"}, {"my_damage", "5"}, {"usr_nickname", "a"}}),
            verdict);
    }
    ASSERT_EQ(ask("chk_pvp_ticket2.php").rfind("ok", 0), 0u);
    EXPECT_EQ(ask("chk_pvp_ticket2.php"), "no[comma**]0");
    ASSERT_EQ(ask("chk_pvp_result.php", {{"enemy_damage", "0"}, {"my_damage", "9"}, {"usr_nickname", "a"}}),
              "ok.0.lose.0");
    // g2 was drawn as an opponent but has sent no verdict, and it has no line on the board.
    EXPECT_EQ(ask("get_pvp_rank.php"), "1[comma**]나[comma**]0[line**]1[comma**]나[comma**]0[ticket**]0");
    std::vector<std::string> log;
    ASSERT_TRUE(store->read([&](server::Tx& tx) { log = tx.mode_log(tx.find_account("g1")->id); }));
    // Five draws and four verdicts. The refused verdict, the "no" and the request without a ticket
    // left no entry.
    EXPECT_EQ(log.size(), 9u);  // each opponent drawn and each verdict
    // The next day tops the tickets up.
    day += 1;
    // The request is sent twice, and the offset found in one reply is used on the other. That
    // works because reading the ranks spends no ticket and the top-up is not repeated within the
    // day.
    EXPECT_EQ(ask("get_pvp_rank.php").substr(ask("get_pvp_rank.php").rfind("[ticket**]")), "[ticket**]5");
}

}  // namespace
