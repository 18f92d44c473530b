// The mission, attendance and mailbox scripts' decisions: what the server's record and tables
// allow a claim to pay, the day rules of both attendance tracks by the server's calendar, and the
// mailbox kept in the store (its own mails only, each claimed once, none after it expired).
#include <gtest/gtest.h>

#include <string>

#include "common/data/loader.hpp"
#include "server/scripts/rewards.hpp"
#include "server/store.hpp"
#include "support/temp_dir.hpp"

namespace {

using server::Outcome;
using server::Query;
using server::Values;

// The load is checked with EXPECT because an ASSERT cannot be used in a function that returns a
// value. If loading fails, the test is marked as failed but goes on.
const game::data::Tables& tables() {
    EXPECT_FALSE(game::data::ensure_tables().has_value());
    return game::data::tables();
}

// A claim as the game sends it: the steps after the claim's change and the counts.
Query mission_query(int tab, int idx, int rubies, const std::string& steps1, const std::string& levels1,
                    const std::string& kills_open = "0", const std::string& kills_total = "0") {
    // The two tabs draw on different fields: tab 1 on the step and level lists, tab 2 on the
    // totals and the open counts. Whatever a test cannot set is fixed at zero or one, except
    // total_dunclear, whose 3 the dungeon cases rely on.
    return Query({{"mis_tab", std::to_string(tab)},
                  {"idx", std::to_string(idx)},
                  {"ruby_achievement", std::to_string(rubies)},
                  {"achievement", steps1},
                  {"achievement2", "0,0,0,0,0,0,0,0,0,0"},
                  {"item_enhence", levels1},
                  {"item_enhence2", "1,1"},
                  {"total_kills", kills_total},
                  {"total_boss_kills", "0"},
                  {"total_dunclear", "3"},
                  {"total_worldclear", "0"},
                  {"total_kills_mis_now", kills_open},
                  {"total_boss_kills_mis_now", "0"},
                  {"total_dunclear_mis_now", "0"},
                  {"total_worldclear_mis_now", "0"}});
}

TEST(MissionScript, PaysOnlyWhatTheRecordAndTheTableAllow) {
    const auto& table = tables().exl_rwd_ruby;
    // Mission 1's target at step 0 is its atk column there.
    const int t0 = static_cast<int>(table.row(0).atk);
    // Seven levels, one for each entry of the step list. Only the first is raised, to five above
    // the first target, which is enough for two steps.
    const std::string at = std::to_string(t0 + 5) + ",1,1,1,1,1,1";
    struct Case {
        const char* what;
        Query q;
        Values held;
        const char* reply;
        Values changes;
    };
    // Steps pay 5 rubies each: going from 0 to 2 pays 10, and 7 becomes 17. For kills, the open
    // count is taken off the total and the rest is split by a goal of 150: (320 - 20) / 150 = 2
    // completions, worth 10 rubies. With one already recorded as paid, the same claim would make
    // three and is refused. Three dungeon clears cover 150 rubies at 50 each, and 70 is no
    // multiple of 50.
    const Case cases[] = {
        {"two steps from step 0", mission_query(1, 0, 10, "2,0,0,0,0,0,0", at), {{"ruby", "7"}}, "ok",
         {{"mission_1", "2"}, {"ruby", "17"}}},
        {"more rubies than the steps", mission_query(1, 0, 15, "3,0,0,0,0,0,0", at), {}, "refused", {}},
        {"a step the level has not reached", mission_query(1, 0, 10, "2,0,0,0,0,0,0", at), {{"mission_1", "1"}},
         "refused", {}},
        {"a step past the table", mission_query(1, 0, 5, "99999,0,0,0,0,0,0", at), {{"mission_1", "99998"}},
         "refused", {}},
        {"no such mission", mission_query(1, 9, 5, "0,0,0,0,0,0,0", at), {}, "refused", {}},
        {"a list one short", mission_query(1, 0, 10, "2,0,0,0,0,0", at), {}, "refused", {}},
        {"kills: two completions the total covers", mission_query(2, 0, 10, "0,0,0,0,0,0,0", at, "20", "320"),
         {{"srv_mission_paid1", "0"}}, "ok", {}},
        {"kills: more than the total holds", mission_query(2, 0, 10, "0,0,0,0,0,0,0", at, "20", "320"),
         {{"srv_mission_paid1", "1"}}, "refused", {}},
        {"kills: a count left at the goal", mission_query(2, 0, 5, "0,0,0,0,0,0,0", at, "150", "300"), {},
         "refused", {}},
        {"dungeon: three clears", mission_query(2, 2, 150, "0,0,0,0,0,0,0", at), {}, "ok", {}},
        {"dungeon: not a whole completion", mission_query(2, 2, 70, "0,0,0,0,0,0,0", at), {}, "refused", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome out = server::claim_mission(c.q, c.held, table);
        EXPECT_EQ(out.reply, c.reply);
        // Only the listed keys are checked, so an "ok" case may write further keys of its own. A
        // key missing from the outcome reads as empty and fails the comparison.
        for (const auto& [k, v] : c.changes) {
            EXPECT_EQ(out.changes[k], v) << k;
        }
        // The lookup above can insert keys, but a refused case lists no changes, so the map is
        // still as the script returned it.
        if (out.reply != "ok") {
            EXPECT_TRUE(out.changes.empty());
        }
    }
}

TEST(MissionScript, AClaimRepeatedExactlyIsAnsweredOkAndPaidOnce) {
    const auto& table = tables().exl_rwd_ruby;
    // The level is exactly the target this time, which shows that reaching it is enough.
    const std::string at = std::to_string(static_cast<int>(table.row(0).atk)) + ",1,1,1,1,1,1";
    const Query q = mission_query(1, 0, 5, "1,0,0,0,0,0,0", at);
    Values held{{"ruby", "0"}};
    Outcome first = server::claim_mission(q, held, table);
    ASSERT_EQ(first.reply, "ok");
    // Stands in for the store: changes are new values, so they replace the old ones. Without this
    // the second claim would be judged on the old record and paid again.
    for (const auto& [k, v] : first.changes) held[k] = v;
    // The record already stands at the step the claim names, so there is nothing left to pay. A
    // request repeated after a lost reply therefore still gets its "ok".
    Outcome again = server::claim_mission(q, held, table);
    EXPECT_EQ(again.reply, "ok");
    EXPECT_TRUE(again.changes.empty());
    // Another claim is judged on the record as it now stands.
    EXPECT_EQ(server::claim_mission(mission_query(1, 0, 5, "2,0,0,0,0,0,0", at), held, table).reply, "refused");
}

TEST(AttendanceScript, OnceADayOfTheServersCalendarTwentyEightDaysAndTheNewPlayerEnd) {
    const auto& table = tables().exl_attend_rwd;
    // Days count from 1 and rows from 0. Sheet 0 holds the regular track and sheet 1 the new
    // player's.
    const auto rwd = [&](int sheet, int day) { return std::to_string(static_cast<int>(table.row(sheet, day - 1).rwd)); };
    struct Case {
        const char* what;
        int track;
        Values held;
        const char* today;
        std::string reply;
    };
    // A reply is the day reached and its reward, joined by a dot. After day 28 track 1 returns to
    // day 1, while track 2 answers "complete" for good. Each track has its own count and date
    // keys, so a regular claim made today does not block the new player's claim of the same day.
    const Case cases[] = {
        {"a first regular day", 1, {{"ruby", "5"}}, "2024-01-01", "1." + rwd(0, 1)},
        {"the same day again", 1, {{"att_cnt", "1"}, {"srv_att_day", "2024-01-01"}}, "2024-01-01", "0"},
        {"the next day", 1, {{"att_cnt", "1"}, {"srv_att_day", "2024-01-01"}}, "2024-01-02", "2." + rwd(0, 2)},
        {"after day 28 the regular track starts over", 1, {{"att_cnt", "28"}, {"srv_att_day", "2024-01-28"}},
         "2024-01-29", "1." + rwd(0, 1)},
        {"a new player's seventh day", 2, {{"att_cnt2", "6"}, {"srv_att_day2", "2024-01-06"}}, "2024-01-07",
         "7." + rwd(1, 7)},
        {"the new-player track apart from the regular one", 2, {{"srv_att_day", "2024-01-01"}}, "2024-01-01",
         "1." + rwd(1, 1)},
        {"the new-player track finished", 2, {{"att_cnt2", "28"}, {"srv_att_day2", "2024-01-01"}}, "2024-02-01",
         "complete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome out = server::claim_attendance(c.track, c.held, c.today, table);
        EXPECT_EQ(out.reply, c.reply);
        // These two replies carry no day and pay nothing, so the record must stay untouched and
        // the checks below do not apply.
        if (out.reply == "0" || out.reply == "complete") {
            EXPECT_TRUE(out.changes.empty());
            continue;
        }
        // The day told to the player must be the one saved, or the next claim would count on from
        // another number: "7." and its reward go with a stored count of "7".
        const std::string day = out.reply.substr(0, out.reply.find('.'));
        EXPECT_EQ(out.changes[c.track == 2 ? "att_cnt2" : "att_cnt"], day);
        EXPECT_EQ(out.changes[c.track == 2 ? "srv_att_day2" : "srv_att_day"], c.today);
    }
    // The loop checks only the count and the date. Here the reward is followed into the balance,
    // added to the 5 rubies held.
    Outcome paid = server::claim_attendance(1, {{"ruby", "5"}}, "2024-01-01", table);
    EXPECT_EQ(paid.changes["ruby"], std::to_string(5 + std::stoi(rwd(0, 1))));
}

TEST(MailboxScript, TheStoreKeepsEachAccountsMailsAndAClaimIsMadeOnce) {
    test_support::TempDir dir;
    std::string error;
    auto store = server::Store::open(dir.file("s.db"), error);
    ASSERT_TRUE(store) << error;
    const std::int64_t now = 1700000000;
    // Zero means no mail was added, so these starting values also reveal an insert that never ran.
    std::int64_t mine = 0, other = 0, old = 0, fresh = 0;
    std::int64_t me = 0, you = 0;
    // The mails set up four situations: open, expired, open from a seed, and another account's.
    ASSERT_TRUE(store->write([&](server::Tx& tx) {
        me = tx.create_account("g1", "d1", "c1", {}).id;
        you = tx.create_account("g2", "d2", "c2", {}).id;
        mine = tx.add_mail({0, me, "선물", 0, 300, now, now + 86400, "", 0});
        old = tx.add_mail({0, me, "지난 선물", 3, 40, now - 200, now - 100, "", 0});
        fresh = tx.add_mail({0, me, "티켓", 2, 3, now, now + 3600, "SEED1", 0});
        // A seed mail reaches an account once.
        EXPECT_EQ(tx.add_mail({0, me, "티켓", 2, 3, now, now + 3600, "SEED1", 0}), 0);
        // The same seed goes through for the second account: a seed is unique per account, not
        // across the store.
        other = tx.add_mail({0, you, "남의 선물", 1, 5000, now, now + 86400, "SEED1", 0});
    }));
    // An EXPECT or a wrong number inside the lambda would not stop the test, so the numbers are
    // checked before anything uses them.
    ASSERT_TRUE(mine && old && fresh && other);
    store->read([&](server::Tx& tx) {
        auto open = tx.open_mails(me, now, 20);
        // Three mails belong to this account, but the expired one is left out, and so is the other
        // account's. The rest come in the order they were added.
        ASSERT_EQ(open.size(), 2u);
        EXPECT_EQ(open[0].number, mine);
        EXPECT_EQ(open[1].number, fresh);
        // The start field is now: the span the game shows is what remains.
        EXPECT_EQ(server::mail_list_reply(open, now),
                  "2.선물[comma**]0[comma**]0[comma**]300[comma**]" + server::server_date_time(now) + "[comma**]" +
                      server::server_date_time(now + 86400) + "[comma**]" + std::to_string(mine) +
                      "[line**]티켓[comma**]2[comma**]0[comma**]3[comma**]" + server::server_date_time(now) +
                      "[comma**]" + server::server_date_time(now + 3600) + "[comma**]" + std::to_string(fresh));
        EXPECT_EQ(server::mail_list_reply({}, now), "0");

        // Deciding a claim writes nothing, so all the claims below can be judged against the same
        // balances inside a read.
        const Values held{{"ruby", "10"}, {"dun_ticket", "2"}};
        Outcome ruby = server::claim_mail(tx.find_mail(mine), me, now, held);
        // The reply gives the mail's kind and amount. Kind 0 adds to the rubies, 10 + 300 = 310,
        // and kind 2 to dun_ticket, 2 + 3 = 5.
        EXPECT_EQ(ruby.reply, "0.300");
        EXPECT_EQ(ruby.changes["ruby"], "310");
        EXPECT_EQ(server::claim_mail(tx.find_mail(fresh), me, now, held).changes["dun_ticket"], "5");
        EXPECT_EQ(server::claim_mail(tx.find_mail(old), me, now, held).reply, "1");
        // Another account's mail gets the same "0" as a number that does not exist, so the reply
        // does not reveal that the mail is there.
        EXPECT_EQ(server::claim_mail(tx.find_mail(other), me, now, held).reply, "0");
        EXPECT_EQ(server::claim_mail(std::nullopt, me, now, held).reply, "0");
    });
    ASSERT_TRUE(store->write([&](server::Tx& tx) {
        EXPECT_TRUE(tx.claim_mail(mine, now));
        // The second call returns false, so a caller can tell whether it was the one that took the
        // mail and must pay for it.
        EXPECT_FALSE(tx.claim_mail(mine, now));
        EXPECT_EQ(server::claim_mail(tx.find_mail(mine), me, now, {}).reply, "0");
        // Only the seed mail is still open. The last argument caps the list, so a cap of 0 returns
        // nothing even then.
        EXPECT_EQ(tx.open_mails(me, now, 20).size(), 1u);
        EXPECT_EQ(tx.open_mails(me, now, 0).size(), 0u);
    }, &error)) << error;
}

TEST(MailboxScript, TheSeedTableRefusesLinesTheReplyCannotCarry) {
    std::string error;
    // Comment lines and blank lines are skipped, and a line may end in CR LF or LF alone.
    auto ok = server::parse_seed_mails("# comment\n\nA\t환영 선물\t0\t300\t7\r\nB\t티켓\t2\t3\t1\n", error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->size(), 2u);
    EXPECT_EQ((*ok)[1].amount, 3);
    // A dot or a separator mark in the title would break the reply, which is split on them. The
    // other lines have an unknown kind, a zero amount, a zero last field, a missing field, a
    // repeated seed name and an amount beyond 32 bits.
    for (const char* bad : {"A\t선물.\t0\t1\t1", "A\t선물\t4\t1\t1", "A\t선물\t0\t0\t1", "A\t선물\t0\t1\t0",
                            "A\t선물\t0\t1", "A\t선물\t0\t1\t1\nA\t다른\t0\t1\t1", "A\t[line**]\t0\t1\t1",
                            "A\t선물\t2\t99999999999\t1"}) {
        // Cleared each time, or the message from the previous bad line would satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(server::parse_seed_mails(bad, error)) << bad;
        EXPECT_NE(error.find("mails, line"), std::string::npos) << bad;
    }
}

}  // namespace
