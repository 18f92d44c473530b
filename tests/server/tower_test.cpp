// The tower and weekday-dungeon scripts' decisions: the floor as the server keeps it, one result
// for each entered floor paid from the server's own table, and the weekday's clock, tickets and
// draw from its own record, whatever the query claims.
#include "server/scripts/tower.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <string>

#include "common/data/loader.hpp"
#include "common/modes/week_rewards.hpp"

namespace {

using server::Values;

game::data::Entity_top_data tower() {
    game::data::Entity_top_data t;
    t.sheets.push_back({"tower", {{1, "ruby", "루비", 20, 10}, {2, "dun_ticket", "던전티켓", 3, 12}, {3, "gold", "골드", 1, 14}}});
    return t;
}

TEST(TowerScript, EntryRecordsTheFloorAndTheResultPaysItOnce) {
    const auto t = tower();
    EXPECT_EQ(server::top_stage_chk("false", {{"top_stage", "1"}}, t).reply, "ok.1");
    EXPECT_TRUE(server::top_stage_chk("false", {{"top_stage", "1"}}, t).changes.empty());
    EXPECT_EQ(server::top_stage_chk("maybe", {}, t).reply, "refused");
    auto entry = server::top_stage_chk("true", {{"top_stage", "1"}}, t);
    EXPECT_EQ(entry.reply, "ok.1");
    EXPECT_EQ(entry.changes, (Values{{"top_pending", "2"}}));
    // No entry at the cap, nor past the table.
    EXPECT_EQ(server::top_stage_chk("true", {{"top_stage", std::to_string(server::kTopCap)}}, tower()).reply, "no");
    EXPECT_EQ(server::top_stage_chk("true", {{"top_stage", "3"}}, t).reply, "no");

    struct Case {
        const char* what;
        const char* now_stg;
        Values held;
        const char* reply;
        Values changes;
    };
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
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

TEST(WeekDungeonScript, TheServersClockNamesTheDayAndTheNightClosure) {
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
        EXPECT_EQ(d.date, 20261229);
        EXPECT_EQ(d.gate, c.gate) << c.hour << ":" << c.min;
    }
}

TEST(WeekDungeonScript, ANewDayBringsTheFreeTicketsAndKeepsBoughtOnes) {
    const server::WeekDay today{2, 20261229, 0};
    auto lobby = server::week_lobby(today, {{"week_dun_free_ticket", "0"}, {"week_dun_buy_cnt", "4"},
                                            {"week_dun_date", "20261228"}});
    EXPECT_EQ(lobby.reply, "ok.3.2.0.0");
    EXPECT_EQ(lobby.changes.at("week_dun_date"), "20261229");
    EXPECT_EQ(server::week_lobby(today, {{"week_dun_free_ticket", "7"}}).reply, "ok.7.2.0.0");
    // The same day: nothing handed out again.
    auto same = server::week_lobby(today, {{"week_dun_free_ticket", "1"}, {"week_dun_buy_cnt", "4"},
                                           {"week_dun_date", "20261229"}});
    EXPECT_EQ(same.reply, "ok.1.2.0.4");
    EXPECT_TRUE(same.changes.empty());
}

TEST(WeekDungeonScript, EntryAndResultFollowTheRecord) {
    const server::WeekDay today{2, 20261229, 0};
    const Values fresh = {{"week_dun_free_ticket", "2"}, {"week_dun_date", "20261229"}};
    auto entry = server::week_start(today, fresh, 451);
    EXPECT_EQ(entry.reply, "ok.2.2.0");
    EXPECT_EQ(entry.changes, (Values{{"week_dun_pending", "3"}}));
    EXPECT_EQ(server::week_start(today, fresh, 450).reply, "no.2.2.0");
    EXPECT_EQ(server::week_start(today, {{"week_dun_free_ticket", "0"}, {"week_dun_date", "20261229"}}, 999).reply,
              "no.0.2.0");
    EXPECT_EQ(server::week_start({2, 20261229, 1}, fresh, 999).reply, "no.2.2.1");
    EXPECT_EQ(server::week_start({2, 20261229, 2}, fresh, 999).reply, "no.2.2.2");

    ASSERT_FALSE(game::data::ensure_tables());
    const auto& table = game::data::tables().hoonjang;
    int n = 0;
    auto counting = [&n] { return static_cast<std::uint64_t>(n++); };
    // No result without an entry, nor without a ticket left.
    EXPECT_EQ(server::week_result(today, fresh, table, counting).reply, "no");
    EXPECT_EQ(server::week_result(today, {{"week_dun_pending", "3"}}, table, counting).reply, "no");

    // A ruby draw, then the pieces: always of the entry's day, also once the day has moved on.
    Values held = fresh;
    held["week_dun_pending"] = "3";
    held["ruby"] = "5";
    auto rubies = server::week_result(today, held, table, [] { return std::uint64_t(0); });
    EXPECT_EQ(rubies.reply, "okRuby.2000");
    EXPECT_EQ(rubies.changes.at("ruby"), "2005");
    EXPECT_EQ(rubies.changes.at("week_dun_free_ticket"), "1");
    EXPECT_EQ(rubies.changes.at("week_dun_pending"), "0");
    const auto pieces = game::week::pieces_of(table, 2);
    ASSERT_FALSE(pieces.empty());
    std::set<int> drawn;
    for (std::uint64_t r = 0; r < 40; ++r) {
        auto out = server::week_result({3, 20261230, 0}, held, table, [r, first = true]() mutable {
            const std::uint64_t v = first ? 99 : r;
            first = false;
            return v;
        });
        ASSERT_EQ(out.reply.substr(0, 3), "ok.") << out.reply;
        const int piece = std::stoi(out.reply.substr(3));
        EXPECT_NE(std::find(pieces.begin(), pieces.end(), piece), pieces.end()) << piece;
        EXPECT_EQ(out.changes.at("cnt_parch" + std::to_string(piece + 1)), "1");
        drawn.insert(piece);
    }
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
    EXPECT_TRUE(game::week::pieces_of(table, 7).empty());
    EXPECT_FALSE(game::week::valid_piece(table, 20));
}

}  // namespace
