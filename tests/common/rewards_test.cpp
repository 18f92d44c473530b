// The offline gold rate term by term on small tables, and the roulette's two lookups at their
// edges.
#include <gtest/gtest.h>

#include <cmath>

#include "common/shop/rewards.hpp"

namespace {

using engine::BigInt;
using game::shop::OfflineRateInputs;

// The smallest tables that tell the terms apart: one sheet each with two rows, so a wrong row
// shows up as a wrong amount.
struct SmallTables {
    game::data::monster_hp mon;
    game::data::item_table items;
    game::data::exl_package pack;
    SmallTables() {
        mon.sheets.push_back({"monster", {}});
        // Only the gold is set on each new row. The fraction in 2000.4 lets the step 2 case show
        // that the result is whole.
        for (double gold : {1000.0, 2000.4}) mon.sheets[0].list.emplace_back().gold = gold;
        items.sheets.push_back({"item", {}});
        // Row 0 adds nothing, so inputs without boots keep the plain kill gold.
        for (double foot : {0.0, 50.0}) items.sheets[0].list.emplace_back().foot = foot;
        pack.sheets.push_back({"package", {}});
        for (double g : {10.0, 30.0}) pack.sheets[0].list.emplace_back().effect_gold = g;
    }
    BigInt rate(OfflineRateInputs in) const { return game::shop::offline_gold_rate(in, mon, items, pack); }
};

TEST(OfflineGoldRate, EachTermInItsOrder) {
    const SmallTables t;
    struct Case {
        const char* what;
        OfflineRateInputs in;
        long expected;
    };
    // Inputs a case does not name keep their defaults. The terms multiply: boots and supply give
    // 1000 * 1.5 * 3 = 4500, package row 0 and the ad give 1000 * 1.1 * 6 = 6600. The ad bonus
    // counts once, so level 3 with the buff running stays at 6000.
    const Case cases[] = {
        {"step 1, nothing else: the kill gold of row 0", {}, 1000},
        {"the step's row, made whole", {.step = 2}, 2000},
        {"boots of 50 %", {.e_foot = 1}, 1500},
        {"supply 2 twice triples", {.supply2_cnt = 2}, 3000},
        {"boots before supply", {.e_foot = 1, .supply2_cnt = 2}, 4500},
        {"package step 1: row 0", {.package_step = 1}, 1100},
        {"package step 2: row 1", {.package_step = 2}, 1300},
        {"past the table: the last package", {.package_step = 21}, 1300},
        {"package step 0: no package", {.package_step = 0}, 1000},
        {"gold ad buff running: times 6", {.ad2On = 1}, 6000},
        {"ad level 1 bought: times 6", {.item_advertise = 1}, 6000},
        {"ad level 2: no ad bonus here", {.item_advertise = 2}, 1000},
        {"ad level 3 with the buff running", {.ad2On = 1, .item_advertise = 3}, 6000},
        {"package then ad", {.package_step = 1, .ad2On = 1}, 6600},
        {"a step past the monster table pays nothing", {.step = 3}, 0},
        {"a broken store: no loss from a negative count", {.e_foot = -1, .supply2_cnt = -4}, 1000},
    };
    for (const Case& c : cases) EXPECT_EQ(t.rate(c.in), BigInt(c.expected)) << c.what;
}

TEST(RulletTables, SlotsAndAmountsOnlyInside) {
    // Slots are numbered from 1 to 6, while the amounts below are indexed from 0 to 3. Outside
    // these bounds the lookups give a null pointer and an empty optional.
    EXPECT_EQ(game::shop::rullet_slot(0), nullptr);
    EXPECT_EQ(game::shop::rullet_slot(7), nullptr);
    ASSERT_NE(game::shop::rullet_slot(6), nullptr);
    EXPECT_EQ(game::shop::rullet_slot(6)->per_ticket, 4000);
    EXPECT_EQ(game::shop::rullet_amount(-1), std::nullopt);
    EXPECT_EQ(game::shop::rullet_amount(4), std::nullopt);
    EXPECT_EQ(game::shop::rullet_amount(3), 100);
    // Every range is 54 degrees around a multiple of 60.
    for (const auto& s : game::shop::kRulletSlots) {
        EXPECT_DOUBLE_EQ(s.angle_to - s.angle_from, 54);
        // The middle of the range must be a multiple of 60: one centred on 60 runs from 33 to 87.
        EXPECT_DOUBLE_EQ(std::fmod((s.angle_from + s.angle_to) / 2, 60), 0);
    }
}

}  // namespace
