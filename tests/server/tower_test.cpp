// The tower and weekday-dungeon scripts' decisions: the floor as the server keeps it, one result
// for each entered floor paid from the server's own table, and the weekday's clock, tickets and
// draw from its own record, whatever the query claims.
#include "server/scripts/tower.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <string>

#include "common/account/login_record.hpp"
#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "common/modes/week_rewards.hpp"
#include "engine/base/md5.hpp"
#include "server/routes.hpp"
#include "support/game_requests.hpp"
#include "support/temp_dir.hpp"

namespace {

using server::Values;

// Three floors, found by row from 0. The ruby and ticket rows pay 20 and 3 in the cases below; the
// gold row is there as a kind top_result refuses.
game::data::Entity_top_data tower() {
    game::data::Entity_top_data t;
    t.sheets.push_back(
        {"tower",
         {{1, "ruby", "루비", 20, 10}, {2, "dun_ticket", "던전티켓", 3, 12}, {3, "gold", "골드", 1, 14}}});
    return t;
}

TEST(TowerScript, EntryRecordsTheFloorAndTheResultPaysItOnce) {
    const auto t = tower();
    // With "false" the script only reports the stored floor and records nothing.
    EXPECT_EQ(server::top_stage_chk("false", {{"top_stage", "1"}}, t).reply, "ok.1");
    EXPECT_TRUE(server::top_stage_chk("false", {{"top_stage", "1"}}, t).changes.empty());
    EXPECT_EQ(server::top_stage_chk("maybe", {}, t).reply, "refused");
    auto entry = server::top_stage_chk("true", {{"top_stage", "1"}}, t);
    EXPECT_EQ(entry.reply, "ok.1");
    // The pending mark is the floor plus one, 2 for an entry at top_stage 1, so that 0 is free to
    // mean no entry.
    EXPECT_EQ(entry.changes, (Values{{"top_pending", "2"}}));
    // No entry at the cap, nor past the table.
    EXPECT_EQ(server::top_stage_chk("true", {{"top_stage", std::to_string(server::kTopCap)}}, tower()).reply,
              "no");
    // The table's rows are 0 to 2, so there is no floor to enter at 3.
    EXPECT_EQ(server::top_stage_chk("true", {{"top_stage", "3"}}, t).reply, "no");

    // now_stg is what the query claims and held is what the account has stored; changes is
    // compared whole, so an extra key fails the case too.
    struct Case {
        const char* what;
        const char* now_stg;
        Values held;
        const char* reply;
        Values changes;
    };
    // In the first case floor 0 was entered, pending 0 + 1 = 1, and row 0 pays 20: rubies go from
    // 5 to 25, top_stage to 1 and pending to 0. The reply names the amount and the new floor. Each
    // refused case breaks one condition, such as pending 1 where floor 1 needs 2. "1a" must fail
    // as a whole, since reading just its leading 1 would match a valid entry.
    const Case cases[] = {
        {"rubies of the table, not the query's",
         "0",
         {{"top_stage", "0"}, {"top_pending", "1"}, {"ruby", "5"}},
         "ok_ruby.20.1",
         {{"top_stage", "1"}, {"top_pending", "0"}, {"ruby", "25"}}},
        {"dungeon tickets",
         "1",
         {{"top_stage", "1"}, {"top_pending", "2"}, {"dun_ticket", "4"}},
         "dun_ticket.3.2",
         {{"top_stage", "2"}, {"top_pending", "0"}, {"dun_ticket", "7"}}},
        {"a forged floor", "5", {{"top_stage", "1"}, {"top_pending", "2"}}, "no", {}},
        {"no entry before it", "1", {{"top_stage", "1"}}, "no", {}},
        {"a second result of one entry", "1", {{"top_stage", "1"}, {"top_pending", "0"}}, "no", {}},
        {"an entry of another floor", "1", {{"top_stage", "1"}, {"top_pending", "1"}}, "no", {}},
        {"not a number", "1a", {{"top_stage", "1"}, {"top_pending", "2"}}, "no", {}},
        {"a reward kind the server does not pay", "2", {{"top_stage", "2"}, {"top_pending", "3"}}, "no", {}},
    };
    for (const Case& c : cases) {
        auto out = server::top_result(c.now_stg, c.held, t);
        EXPECT_EQ(out.reply, c.reply) << c.what;
        EXPECT_EQ(out.changes, c.changes) << c.what;
    }
}

std::time_t local(int year, int mon, int mday, int hour, int min) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = mon - 1;
    tm.tm_mday = mday;
    tm.tm_hour = hour;
    tm.tm_min = min;
    // Lets mktime find out whether summer time applies on that date; a fixed 0 would shift the
    // hour wherever it does.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

TEST(WeekDungeonScript, TheServersClockNamesTheDayAndTheNightClosure) {
    // Gate 0 is open, 1 the night closure and 2 maintenance. The cases sit on both edges: 23:49 is
    // open and 23:50 closed, 0:09 closed and 0:10 open. At 23:55 under maintenance the gate is 1,
    // so the night goes first.
    struct Case {
        int hour, min;
        bool maintenance;
        int gate;
    } cases[] = {{12, 0, false, 0}, {23, 49, false, 0}, {23, 50, false, 1}, {0, 9, false, 1},
                 {0, 10, false, 0}, {12, 0, true, 2},   {23, 55, true, 1}};
    for (const Case& c : cases) {
        // 2026-12-29 is a Tuesday.
        const server::WeekDay d = server::week_day_at(local(2026, 12, 29, c.hour, c.min), c.maintenance);
        EXPECT_EQ(d.day, 2);
        // The date is packed as year, month and day in one number, which is the form the account's
        // week_dun_date is compared with.
        EXPECT_EQ(d.date, 20261229);
        EXPECT_EQ(d.gate, c.gate) << c.hour << ":" << c.min;
    }
}

TEST(WeekDungeonScript, ANewDayBringsTheFreeTicketsAndKeepsBoughtOnes) {
    const server::WeekDay today{2, 20261229, 0};
    // The record is from the day before: the tickets go from 0 to 3 and the bought count from 4 to
    // 0. The reply gives tickets, day, gate and bought count in that order.
    auto lobby = server::week_lobby(
        today, {{"week_dun_free_ticket", "0"}, {"week_dun_buy_cnt", "4"}, {"week_dun_date", "20261228"}});
    EXPECT_EQ(lobby.reply, "ok.3.2.0.0");
    EXPECT_EQ(lobby.changes.at("week_dun_date"), "20261229");
    // Without a stored date it also counts as a new day. Seven tickets stay seven and do not
    // become ten: the day fills up to three and does not add three.
    EXPECT_EQ(server::week_lobby(today, {{"week_dun_free_ticket", "7"}}).reply, "ok.7.2.0.0");
    // The same day: nothing handed out again.
    auto same = server::week_lobby(
        today, {{"week_dun_free_ticket", "1"}, {"week_dun_buy_cnt", "4"}, {"week_dun_date", "20261229"}});
    EXPECT_EQ(same.reply, "ok.1.2.0.4");
    EXPECT_TRUE(same.changes.empty());
}

TEST(WeekDungeonScript, EntryAndResultFollowTheRecord) {
    const server::WeekDay today{2, 20261229, 0};
    const Values fresh = {{"week_dun_free_ticket", "2"}, {"week_dun_date", "20261229"}};
    auto entry = server::week_start(today, fresh, 451);
    EXPECT_EQ(entry.reply, "ok.2.2.0");
    // The mark is the day plus one, so Tuesday's 2 becomes 3 and a Sunday's 0 still differs from
    // no entry. The entry takes no ticket; the result does that.
    EXPECT_EQ(entry.changes, (Values{{"week_dun_pending", "3"}}));
    // 451 is the first step let in, and 450 is one short.
    EXPECT_EQ(server::week_start(today, fresh, 450).reply, "no.2.2.0");
    EXPECT_EQ(
        server::week_start(today, {{"week_dun_free_ticket", "0"}, {"week_dun_date", "20261229"}}, 999).reply,
        "no.0.2.0");
    // A closed gate refuses even with tickets and a high step, and the reply passes the gate on.
    EXPECT_EQ(server::week_start({2, 20261229, 1}, fresh, 999).reply, "no.2.2.1");
    EXPECT_EQ(server::week_start({2, 20261229, 2}, fresh, 999).reply, "no.2.2.2");

    ASSERT_FALSE(game::data::ensure_tables());
    const auto& table = game::data::tables().hoonjang;
    int n = 0;
    auto counting = [&n] { return static_cast<std::uint64_t>(n++); };
    // No result without an entry, nor without a ticket left.
    EXPECT_EQ(server::week_result(today, fresh, table, counting).reply, "no");
    // The ticket key is missing here, which counts as having none.
    EXPECT_EQ(server::week_result(today, {{"week_dun_pending", "3"}}, table, counting).reply, "no");

    // A ruby draw, then the pieces: always of the entry's day, also once the day has moved on.
    Values held = fresh;
    held["week_dun_pending"] = "3";
    held["ruby"] = "5";
    // A roll of 0 lands on the rubies: 5 held plus 2000 makes 2005, one of the two tickets is
    // spent and the entry is cleared.
    auto rubies = server::week_result(today, held, table, [] { return std::uint64_t(0); });
    EXPECT_EQ(rubies.reply, "okRuby.2000");
    EXPECT_EQ(rubies.changes.at("ruby"), "2005");
    EXPECT_EQ(rubies.changes.at("week_dun_free_ticket"), "1");
    EXPECT_EQ(rubies.changes.at("week_dun_pending"), "0");
    const auto pieces = game::week::pieces_of(table, 2);
    ASSERT_FALSE(pieces.empty());
    std::set<int> drawn;
    for (std::uint64_t r = 0; r < 40; ++r) {
        // The clock already says Wednesday, but the pending mark 3 still points to Tuesday's
        // pieces. The first roll, 99, passes over the rubies and the second, r, picks the piece.
        // Each pass makes a new lambda, so first starts as true again.
        auto out = server::week_result({3, 20261230, 0}, held, table, [r, first = true]() mutable {
            const std::uint64_t v = first ? 99 : r;
            first = false;
            return v;
        });
        // The dot tells a piece from "okRuby.", and stopping here keeps stoi from being given a
        // reply with no piece number.
        ASSERT_EQ(out.reply.substr(0, 3), "ok.") << out.reply;
        const int piece = std::stoi(out.reply.substr(3));
        EXPECT_NE(std::find(pieces.begin(), pieces.end(), piece), pieces.end()) << piece;
        // The stored keys count pieces from 1 while the reply counts from 0, hence the plus one.
        EXPECT_EQ(out.changes.at("cnt_parch" + std::to_string(piece + 1)), "1");
        drawn.insert(piece);
    }
    // Rolls 0 to 39 have to reach every piece of the day, not merely stay within the list.
    EXPECT_EQ(drawn.size(), pieces.size());
}

TEST(WeekDungeonScript, EveryDayPaysACollectionOfKnownPieces) {
    ASSERT_FALSE(game::data::ensure_tables());
    const auto& table = game::data::tables().hoonjang;
    for (int d = 0; d < game::week::kDays; ++d) {
        const auto pieces = game::week::pieces_of(table, d);
        EXPECT_GE(pieces.size(), 4u) << d;
        for (int p : pieces) EXPECT_TRUE(game::week::valid_piece(table, p)) << p;
    }
    // A day past the last one gives an empty list and not a read beyond the table.
    EXPECT_TRUE(game::week::pieces_of(table, 7).empty());
    EXPECT_FALSE(game::week::valid_piece(table, 20));
}

// The five scripts on the account road, on a clock the test sets.
class TowerRoutes : public ::testing::Test {
protected:
    // Declared before store, so it is destroyed after it and the folder outlasts the open
    // database.
    test_support::TempDir dir;
    std::unique_ptr<server::Store> store;
    server::Routes routes;
    server::Counters counters;
    // The registered scripts read now and roll through lambdas at each call, so a test moves the
    // clock or fixes the draw by assigning to them between requests.
    std::time_t now = local(2026, 12, 29, 12, 0);  // a Tuesday noon
    std::uint64_t roll = 0;

    void SetUp() override {
        ASSERT_FALSE(game::data::ensure_tables());
        std::string error;
        store = server::Store::open(dir.file("s.db"), error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(store->write([](server::Tx& tx) {
            tx.create_account("g1", "dev", "code1", rules::first_run_login_values());
        }));
        server::register_tower_scripts(routes,
                                       {.now = [this] { return now; }, .random = [this] { return roll; }});
    }
    // Builds the query as the game would and returns the body of the answer. Key is the MD5 of the
    // ruby text followed by the gid, so both must be the same strings as those sent. The default
    // code is the account's own; another one stands for an older session.
    std::string send(const std::string& script, std::vector<std::pair<std::string, std::string>> extra = {},
                     const std::string& code = "code1") {
        const std::string ruby = "0";
        std::string t = test_support::target(script, {{"gid", "g1"},
                                                      {"ruby", ruby},
                                                      {"Key", engine::md5_hex(ruby + "g1")},
                                                      {"login_code", code},
                                                      {"nickname", "n"}});
        for (const auto& [k, v] : extra) t += "&" + k + "=" + v;  // plain values: nothing to escape
        return server::dispatch(routes, *store, counters, t).body;
    }
    void put(const Values& v) {
        ASSERT_TRUE(store->write([&](server::Tx& tx) { tx.put_values(tx.find_account("g1")->id, v); }));
    }
    Values held(const std::vector<std::string>& keys) {
        Values v;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so only works in void
        // functions.
        EXPECT_TRUE(store->read([&](server::Tx& tx) { v = tx.load_keys(*tx.find_account("g1"), keys); }));
        return v;
    }
};

TEST_F(TowerRoutes, AFloorIsPaidOnceAndOnlyAfterItsEntry) {
    const auto& t = game::data::tables().Entity_top_data;
    // Taken from the loaded table, so the test follows the game's data if the first floor's reward
    // changes.
    const int reward = game::data::to_int(t.row(0).rwd_count);
    EXPECT_EQ(send("top_stage_chk.php", {{"justchk", "false"}}), "ok.0");
    EXPECT_EQ(send("zelk_top_result8.php", {{"rwd_kind", "ruby"}, {"rwd_cnt", "99999"}, {"now_stg", "0"}}),
              "no");
    EXPECT_EQ(send("top_stage_chk.php", {{"justchk", "true"}}), "ok.0");
    // A wrong floor is refused without using up the entry: the next request, for floor 0, is still
    // paid.
    EXPECT_EQ(send("zelk_top_result8.php", {{"rwd_kind", "ruby"}, {"rwd_cnt", "1"}, {"now_stg", "7"}}), "no");
    EXPECT_EQ(send("zelk_top_result8.php", {{"rwd_kind", "ruby"}, {"rwd_cnt", "99999"}, {"now_stg", "0"}}),
              "ok_ruby." + std::to_string(reward) + ".1");
    EXPECT_EQ(send("zelk_top_result8.php", {{"rwd_kind", "ruby"}, {"rwd_cnt", "1"}, {"now_stg", "0"}}), "no");
    // The rubies equal exactly one reward, so neither the claimed 99999 nor the refused requests
    // left anything behind.
    EXPECT_EQ(held({"top_stage", "ruby"}), (Values{{"top_stage", "1"}, {"ruby", std::to_string(reward)}}));
    // Another device's session gets "dup"; the cap closes the tower.
    EXPECT_EQ(send("top_stage_chk.php", {{"justchk", "true"}}, "old"), "dup");
    put({{"top_stage", std::to_string(server::kTopCap)}});
    EXPECT_EQ(send("top_stage_chk.php", {{"justchk", "true"}}), "no");
    // The cap stops entries only; asking for the floor still gets an answer.
    EXPECT_EQ(send("top_stage_chk.php", {{"justchk", "false"}}), "ok." + std::to_string(server::kTopCap));
}

TEST_F(TowerRoutes, TheWeekdayDungeonFollowsTheServersDayAndTickets) {
    EXPECT_EQ(send("week_dungeon_chk2.php"), "ok.3.2.0.0");
    // Before stage 9-50 the entry is refused, whatever the game believes.
    EXPECT_EQ(send("start_week_dungeon.php"), "no.3.2.0");
    // The refused start left no entry, so there is no result to pay.
    EXPECT_EQ(send("zelk_week_dun_result.php"), "no");
    put({{"step", "451"}});
    EXPECT_EQ(send("start_week_dungeon.php"), "ok.3.2.0");
    roll = 99;  // a piece: the fourth of Tuesday's collection
    const auto pieces = game::week::pieces_of(game::data::tables().hoonjang, 2);
    // roll stays at 99 for every draw of a request, so the same number first chooses a piece over
    // rubies and then picks which one. In a list of four, 99 % 4 gives index 3.
    const int piece = pieces[99 % pieces.size()];
    EXPECT_EQ(send("zelk_week_dun_result.php"), "ok." + std::to_string(piece));
    EXPECT_EQ(send("zelk_week_dun_result.php"), "no");
    const std::string key = "cnt_parch" + std::to_string(piece + 1);
    // The ticket goes with the result: three before it, two after, although the second request was
    // refused.
    EXPECT_EQ(held({key, "week_dun_free_ticket"}), (Values{{key, "1"}, {"week_dun_free_ticket", "2"}}));
    // The night closure, then maintenance.
    now = local(2026, 12, 29, 23, 55);
    // The lobby still answers during the closure and reports gate 1; the start is what refuses.
    EXPECT_EQ(send("week_dungeon_chk2.php"), "ok.2.2.1.0");
    EXPECT_EQ(send("start_week_dungeon.php"), "no.2.2.1");
    now = local(2026, 12, 29, 13, 0);
    // Maintenance is a text stored on the server, read at each request, so it takes effect without
    // registering the scripts again.
    ASSERT_TRUE(store->write([](server::Tx& tx) { tx.set_server_text(server::kWeekInspectName, "1"); }));
    EXPECT_EQ(send("start_week_dungeon.php"), "no.2.2.2");
    ASSERT_TRUE(store->write([](server::Tx& tx) { tx.set_server_text(server::kWeekInspectName, "0"); }));
    // The tickets run out; Wednesday brings three again.
    put({{"week_dun_free_ticket", "0"}});
    EXPECT_EQ(send("start_week_dungeon.php"), "no.0.2.0");
    now = local(2026, 12, 30, 9, 0);
    // Wednesday is day 3. The stored date is Tuesday's, so the empty tickets are filled to three
    // again.
    EXPECT_EQ(send("week_dungeon_chk2.php"), "ok.3.3.0.0");
}

}  // namespace
