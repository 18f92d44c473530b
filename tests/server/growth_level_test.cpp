// The growth-level scripts' decisions: the level as the server keeps it, the "block" message
// without the reply's separator, and the next level granted only when the server's own record
// of the account meets the row, with the row's reward in the ledger and "no" past the last open
// level.
#include "server/scripts/growth_level.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/data/loader.hpp"

namespace {

using server::Values;

// Three levels: step 20 and attack 50, step 40 and attack 100, step 60 and attack 150.
game::data::exl_level levels() {
    game::data::exl_level t;
    t.sheets.push_back({"level", {}});
    // Each requirement grows in proportion to the level, so the limits in the cases are easy to
    // work out: level 2 needs step 40 and attack 100 and pays 200.
    for (int l = 1; l <= 3; ++l) {
        game::data::row::exl_level r;
        r.level = l;
        r.con1 = 20 * l;
        r.con2 = 50 * l;
        r.rwd = 100 * l;
        // The middle row pays in another currency, so a test can see that the row's type picks the
        // balance that grows.
        r.rwd_type = l == 2 ? "mile" : "ruby";
        t.sheets[0].list.push_back(r);
    }
    return t;
}

TEST(GrowthLevelScript, TheQueryNamesTheLedgersLevelOrTheBlock) {
    // The second argument is the block message, and an empty one means the level is reported.
    EXPECT_EQ(server::chk_level({{"char_lv", "4"}}, ""), "ok.4");
    // A ledger without char_lv is at level 0, whereas one whose value is not a number is refused.
    EXPECT_EQ(server::chk_level({}, ""), "ok.0");
    EXPECT_EQ(server::chk_level({{"char_lv", "x"}}, ""), "refused");
    // The message wins over a valid level. Both of its dots are removed, the inner and the last,
    // because a dot separates the parts of a reply.
    EXPECT_EQ(server::chk_level({{"char_lv", "4"}}, "점검 중입니다. 잠시 후 이용하세요."),
              "block.점검 중입니다 잠시 후 이용하세요");
}

TEST(GrowthLevelScript, LevelUpDecidesByTheServersRecord) {
    const auto table = levels();
    struct Case {
        const char* what;
        Values held;
        const char* reply;
        Values changes;
    };
    // Only the row after the held level is tested: at level 1, step 20 and attack 50 meet row 1
    // again but not row 2, so the answer is "fail". Rewards add to the balance, 5 + 100 = 105
    // rubies and 7 + 200 = 207 mile. A char_lv of -1 is refused outright, while an unreadable step
    // just counts as 0.
    const Case cases[] = {
        {"a fresh account meets nothing", {{"step", "1"}, {"enhence1_lv", "1"}}, "fail", {}},
        {"the step short by one", {{"step", "19"}, {"enhence1_lv", "50"}}, "fail", {}},
        {"the attack level short by one", {{"step", "20"}, {"enhence1_lv", "49"}}, "fail", {}},
        {"level 1 exactly met, rubies added",
         {{"step", "20"}, {"enhence1_lv", "50"}, {"ruby", "5"}},
         "ok.1.100.ruby",
         {{"char_lv", "1"}, {"ruby", "105"}}},
        {"level 2 pays mileage",
         {{"char_lv", "1"}, {"step", "40"}, {"enhence1_lv", "100"}, {"mile", "7"}},
         "ok.2.200.mile",
         {{"char_lv", "2"}, {"mile", "207"}}},
        {"only the next level counts", {{"char_lv", "1"}, {"step", "20"}, {"enhence1_lv", "50"}}, "fail", {}},
        {"past the last row", {{"char_lv", "3"}, {"step", "9999"}, {"enhence1_lv", "9999"}}, "no", {}},
        {"a broken level", {{"char_lv", "-1"}, {"step", "9999"}, {"enhence1_lv", "9999"}}, "refused", {}},
        {"a broken step counts as none", {{"step", "lots"}, {"enhence1_lv", "50"}}, "fail", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto out = server::level_up(c.held, table);
        EXPECT_EQ(out.reply, c.reply);
        // The whole map is compared, so a refusal that wrote anything, or a grant that wrote an
        // extra key, would fail.
        EXPECT_EQ(out.changes, c.changes);
    }
}

TEST(GrowthLevelScript, TheGameDataClosesAfterLevelSeventy) {
    ASSERT_FALSE(game::data::ensure_tables());
    const auto& table = game::data::tables().exl_level;
    // Row 71 must exist for the "no" at level 70 to come from the limit and not from the end of
    // the table. It also ensures that the row looked up below is there.
    ASSERT_GE(table.row_count(0), 71u);
    // Step and attack are set far above the rows' needs, to leave the level itself as the thing
    // that decides.
    Values held = {{"char_lv", "70"}, {"step", "100000"}, {"enhence1_lv", "100000"}};
    EXPECT_EQ(server::level_up(held, table).reply, "no");
    held["char_lv"] = "69";
    const auto out = server::level_up(held, table);
    // Rows are found from 0, so index 69 is the row for level 70, the last one granted.
    const auto& row = *table.find(0, 69);
    EXPECT_EQ(out.reply, "ok.70." + std::to_string(row.rwd) + "." + row.rwd_type);
    // Each key the script writes must be in the list it declares as its ledger keys.
    for (const auto& [k, v] : out.changes) {
        const auto& keys = server::level_ledger_keys();
        EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
    }
}

}  // namespace
