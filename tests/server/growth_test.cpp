// The ability script's decision: the price and conditions of each card from the server's own
// tables, tested against what the ledger holds (not what the game believes), the token each
// refusal takes, and the ledger after an "ok".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/data/loader.hpp"
#include "server/scripts/growth.hpp"

namespace {

using server::Values;

// Feeds the two card scripts, chk_ability and chk_en_stone, with ledger maps and small price
// tables built here, and compares the reply and the full set of changes. Each case stands alone,
// and no changes are copied back into a ledger. For each script a list of cases probes the prices
// and the order of the refusals, and a loop over its card numbers then checks that it writes only
// keys from its own list. In this table the row for level l costs 1000 * (l + 1) gold, so level 1
// costs 2000.
game::data::exl_jjambab_lv prices() {
    game::data::exl_jjambab_lv t;
    t.sheets.push_back({"jjambab", {}});
    for (int l = 0; l < 3; ++l) t.sheets[0].list.push_back({static_cast<double>(l), 1000.0 * (l + 1)});
    return t;
}

TEST(AbilityScript, DecidesByItsOwnLedgerAndTables) {
    const auto table = prices();
    struct Case {
        const char* what;
        const char* card;
        Values held;
        const char* reply;
        Values changes;
    };
    // Card 4 reads its gold price from the row of the current level: at level 1 that is 2000, so
    // 5000 becomes 3000. Gold does not block it: with 10 held the card still succeeds and gold
    // stops at 0. At level 3 the table has no row, so the answer is "no" although the jjambab
    // would do.
    const Case cases[] = {
        {"ability short", "0", {{"ability", "99"}}, "no", {}},
        {"ability card", "0", {{"ability", "250"}, {"ability_atk", "4"}}, "ok", {{"ability_atk", "5"}, {"ability", "150"}}},
        {"second super card", "14", {{"ability", "100"}}, "ok", {{"ability_super2", "1"}, {"ability", "0"}}},
        {"jjambab short on card 4: a bare no", "4", {{"jjambab", "99"}}, "no", {}},
        {"card 4 takes the gold of its level's row", "4",
         {{"jjambab", "100"}, {"jjambab_lv", "1"}, {"gold", "5000"}}, "ok",
         {{"jjambab_lv", "2"}, {"jjambab", "0"}, {"gold", "3000"}}},
        {"card 4's gold never below nothing", "4", {{"jjambab", "100"}, {"gold", "10"}}, "ok",
         {{"jjambab_lv", "1"}, {"jjambab", "0"}, {"gold", "0"}}},
        {"card 4 at the table's end", "4", {{"jjambab", "500"}, {"jjambab_lv", "3"}}, "no", {}},
        {"tiger: jjambab first", "5", {{"jjambab", "499"}, {"ruby", "0"}}, "nojjam", {}},
        {"tiger: rubies", "5", {{"jjambab", "500"}, {"ruby", "4999"}}, "noruby", {}},
        {"tiger", "5", {{"jjambab", "600"}, {"ruby", "5000"}}, "ok",
         {{"jjam_tiger", "1"}, {"jjambab", "100"}, {"ruby", "0"}}},
        {"tiger 2 before tiger level 5", "6", {{"jjambab", "800"}, {"ruby", "10000"}, {"jjam_tiger", "4"}}, "locked", {}},
        {"tiger 2", "6", {{"jjambab", "800"}, {"ruby", "10000"}, {"jjam_tiger", "5"}}, "ok",
         {{"jjam_tiger2", "1"}, {"jjambab", "0"}, {"ruby", "0"}}},
        {"drink short", "7", {{"energy_drink", "99"}, {"ruby", "500"}}, "nodrink", {}},
        {"drink 2", "8", {{"energy_drink", "500"}, {"ruby", "5000"}, {"jjam_tiger4", "2"}}, "ok",
         {{"jjam_tiger4", "3"}, {"energy_drink", "0"}, {"ruby", "0"}}},
        {"a broken ledger value counts as none", "0", {{"ability", "lots"}}, "no", {}},
        {"a level at the counter's end", "0", {{"ability", "100"}, {"ability_atk", "2147483647"}}, "no", {}},
        {"not a card", "15", {{"ability", "1000"}}, "refused", {}},
        {"not a number", "-1", {{"ability", "1000"}}, "refused", {}},
        {"empty", "", {{"ability", "1000"}}, "refused", {}},
    };
    // Where two balances are short, the reply shows which is tested first: 499 jjambab and 0
    // rubies give "nojjam". Card 6 also needs jjam_tiger at 5. A level at 2147483647, the largest
    // 32-bit value, is refused because one more would overflow.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto out = server::chk_ability(c.card, c.held, table);
        EXPECT_EQ(out.reply, c.reply);
        EXPECT_EQ(out.changes, c.changes);
    }
}

TEST(AbilityScript, ReadsAndWritesOnlyItsLedgerKeys) {
    const auto& keys = server::ability_ledger_keys();
    const auto table = prices();
    Values held;
    // Enough of everything for every card, and since held is not changed in the loop, no card
    // spends what a later one needs.
    for (const auto& k : keys) held[k] = "100000";
    // 5 is the level that opens card 6.
    held["jjam_tiger"] = "5";
    // This level picks a row in a table of three, so 100000 would be past its end and card 4 would
    // answer "no".
    held["jjambab_lv"] = "0";
    // Cards run from 0 to 14, and 15 is the first number refused in the cases above.
    for (int card = 0; card < 15; ++card) {
        auto out = server::chk_ability(std::to_string(card), held, table);
        ASSERT_EQ(out.reply, "ok") << card;
        for (const auto& [k, v] : out.changes) EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
    }
}

game::data::item_lv3 final_rows() {
    game::data::item_lv3 t;
    t.sheets.push_back({"final", {}});
    // lv, gold, unit, stone, pieace, atk
    t.sheets[0].list.push_back({1, 1000, "%", 100, 500, 500});
    // The second row differs from the first in gold, stones and shards, so a case at level 1 shows
    // that the row follows the level.
    t.sheets[0].list.push_back({2, 2000, "%", 120, 600, 1000});
    return t;
}

TEST(EquipmentScript, DecidesByItsOwnLedgerAndTables) {
    const auto table = final_rows();
    struct Case {
        const char* what;
        const char* card;
        Values held;
        const char* reply;
        Values changes;
    };
    // Each tier adds costs. Tier 1 takes 3 stones and 500 rubies and tests the rubies first. Tier
    // 3 takes 100 stones, 2000 shards and 20000 rubies, leaving 50 stones and 1 ruby in its case.
    // Tier 4 takes special stones instead of rubies. The final card reads its row by level: at
    // level 1 it takes 120 stones, 600 shards and 2000 gold, so 5000 becomes 3000.
    const Case cases[] = {
        {"tier 1: rubies first", "0", {{"enhence_stone", "2"}, {"ruby", "499"}}, "noruby", {}},
        {"tier 1: stones", "0", {{"enhence_stone", "2"}, {"ruby", "500"}}, "no", {}},
        {"tier 1 at exactly its price", "17", {{"enhence_stone", "3"}, {"ruby", "500"}, {"small_gun_enhence", "4"}}, "ok",
         {{"small_gun_enhence", "5"}, {"enhence_stone", "0"}, {"ruby", "0"}}},
        {"tier 2: shards", "4", {{"enhence_stone", "50"}, {"enhence_pieace", "999"}, {"ruby", "10000"}}, "nopieace", {}},
        {"tier 3", "12", {{"enhence_stone", "150"}, {"enhence_pieace", "2000"}, {"ruby", "20001"}}, "ok",
         {{"knife_enhence3", "1"}, {"enhence_stone", "50"}, {"enhence_pieace", "0"}, {"ruby", "1"}}},
        {"tier 4: special stones first", "13", {{"enhence_stone", "0"}, {"spl_enhence_stone", "99"}}, "nosplsotne", {}},
        {"tier 4: no rubies asked", "15",
         {{"enhence_stone", "200"}, {"enhence_pieace", "3000"}, {"spl_enhence_stone", "100"}, {"ruby", "0"}}, "ok",
         {{"helmet_enhence4", "1"}, {"enhence_stone", "0"}, {"enhence_pieace", "0"}, {"spl_enhence_stone", "0"}}},
        {"final card: its level's row", "6",
         {{"item_enhence3", "1"}, {"enhence_stone", "120"}, {"enhence_pieace", "600"}, {"gold", "5000"}}, "ok",
         {{"item_enhence3", "2"}, {"enhence_stone", "0"}, {"enhence_pieace", "0"}, {"gold", "3000"}}},
        {"final card: gold never below nothing", "6", {{"enhence_stone", "100"}, {"enhence_pieace", "500"}}, "ok",
         {{"item_enhence3", "1"}, {"enhence_stone", "0"}, {"enhence_pieace", "0"}, {"gold", "0"}}},
        {"final card: shards", "6", {{"enhence_stone", "100"}, {"enhence_pieace", "499"}}, "nopieace", {}},
        {"final card past its table", "6", {{"item_enhence3", "2"}, {"enhence_stone", "9999"}, {"enhence_pieace", "9999"}},
         "max", {}},
        {"a level at the counter's end", "0", {{"enhence_stone", "9"}, {"ruby", "9999"}, {"gun_enhence", "2147483647"}},
         "max", {}},
        {"a broken ledger value counts as none", "0", {{"enhence_stone", "many"}, {"ruby", "500"}}, "no", {}},
        {"not a card", "21", {{"enhence_stone", "9999"}, {"ruby", "99999"}}, "refused", {}},
        {"not a number", "1x", {{"enhence_stone", "9999"}, {"ruby", "99999"}}, "refused", {}},
    };
    // As with card 4 of the ability script, missing gold does not stop the final card. Past its
    // last row, or with a level at the largest 32-bit value, the reply here is "max" and not "no".
    // Reply tokens are compared letter for letter, so "nosplsotne" has to stay as it is spelled.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto out = server::chk_en_stone(c.card, c.held, table);
        EXPECT_EQ(out.reply, c.reply);
        EXPECT_EQ(out.changes, c.changes);
    }
}

TEST(EquipmentScript, ReadsAndWritesOnlyItsLedgerKeys) {
    const auto& keys = server::equipment_ledger_keys();
    const auto table = final_rows();
    Values held;
    for (const auto& k : keys) held[k] = "100000";
    // The final card's table has two rows, so a level of 100000 would answer "max" and end the
    // loop early.
    held["item_enhence3"] = "0";
    // The card numbers are 0 to 20, and each must succeed, or its writes would go unchecked.
    for (int card = 0; card < 21; ++card) {
        auto out = server::chk_en_stone(std::to_string(card), held, table);
        ASSERT_EQ(out.reply, "ok") << card;
        for (const auto& [k, v] : out.changes) EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
    }
}

}  // namespace
