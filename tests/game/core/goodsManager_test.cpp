/*
 * Exercises two kinds of stored amounts through goodsManager. Gold, ruby and mile are kept as
 * decimal text, may outgrow machine integers and redraw their labels when changed. The other
 * counters are plain ints in prefs, clamp at the int limits and touch no label. Both kinds may go
 * below zero. Each test changes prefs directly, calls a calc method, then reads back the stored
 * value, the dirty flag and the label texts.
 */
#include "game/core/goodsManager.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/engine.hpp"

using game::goodsManager;

namespace {

// Builds a fresh engine, manager and shop line for each test. prefs is a reference into eng, so
// eng has to be declared first.
class GoodsManagerTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Prefs& prefs = eng.prefs;
    goodsManager* goods = nullptr;
    engine::GameObject* shop_line = nullptr;

    GoodsManagerTest() {
        // The three currencies need a readable number from the outset, because a calc call on a
        // missing text does nothing.
        for (const char* k : {"gold", "ruby", "mile"}) prefs.set_text(k, "0");
        goods = &goodsManager::create(eng.scenes.root());
        shop_line = &eng.scenes.root().add_child("shop").add_child("txt_mile");
        shop_line->add_text("마일리지 : 0");
        goods->txt_mile = shop_line;
        eng.step_frame();  // start: the counters are drawn
        // Drops the dirty mark left by the setup, so that a later dirty() reports only what the
        // test itself did.
        prefs.clear_dirty();
    }

    static std::string shown(const engine::GameObject* o) { return o->text()->text; }
};

TEST_F(GoodsManagerTest, TheSceneStartDrawsTheThreeCounters) {
    prefs.set_text("gold", "123456789");
    prefs.set_text("ruby", "5000");
    prefs.set_text("mile", "10005");
    goods->setGoods();
    // The label keeps the two highest units of ten thousand: 123456789 is 1억 (100000000) plus
    // 2345만 (23450000), and the remaining 6789 is left out. Likewise 10005 is 1만 and 5, while 5000
    // stays below the first unit and is printed as it is.
    EXPECT_EQ(shown(goods->txt_gold), "1억 2345만");
    EXPECT_EQ(shown(goods->txt_ruby), "5000");
    EXPECT_EQ(shown(goods->txt_mile_top), "1만 5");
    EXPECT_EQ(shown(shop_line), "마일리지 : 0");  // the shop draws its own line
}

TEST_F(GoodsManagerTest, SpendingPastTheBalanceGoesNegative) {
    prefs.set_text("ruby", "50");
    goods->calcRuby(-100);
    EXPECT_EQ(prefs.get_text("ruby"), "-50");
    EXPECT_EQ(shown(goods->txt_ruby), "-50");
    EXPECT_TRUE(prefs.dirty());
}

TEST_F(GoodsManagerTest, CurrenciesAddBigAmountsAndRedrawOnlyTheirOwnCounter) {
    // Twenty nines exceed the range of a 64-bit integer, so this passes only if the sum is done in
    // BigInt. Adding 1 carries through every digit to 10 to the 20th, which is 1해.
    prefs.set_text("gold", "99999999999999999999");
    goods->calcGold(*engine::BigInt::parse("1"));
    EXPECT_EQ(prefs.get_text("gold"), "100000000000000000000");
    EXPECT_EQ(shown(goods->txt_gold), "1해");
    EXPECT_EQ(shown(goods->txt_ruby), "0");
    goods->calcRuby(12345);
    EXPECT_EQ(shown(goods->txt_ruby), "1만 2345");
}

TEST_F(GoodsManagerTest, OnlySpentMileageRewritesTheShopLine) {
    prefs.set_text("mile", "1500");
    goods->calcMile(500);
    EXPECT_EQ(prefs.get_text("mile"), "2000");
    EXPECT_EQ(shown(goods->txt_mile_top), "2000");
    EXPECT_EQ(shown(shop_line), "마일리지 : 0");
    // A negative amount redraws both labels: 2000 - 1000 gives 1000 in the top counter and in the
    // shop line, which the earlier gain of 500 had left at 0.
    goods->calcMile(-1000);
    EXPECT_EQ(prefs.get_text("mile"), "1000");
    EXPECT_EQ(shown(goods->txt_mile_top), "1000");
    EXPECT_EQ(shown(shop_line), "마일리지 : 1000");
    goods->txt_mile = nullptr;  // a scene without the shop
    // The null label is skipped, but the spending still counts: 1000 - 1 is 999.
    goods->calcMile(-1);
    EXPECT_EQ(prefs.get_text("mile"), "999");
}

TEST_F(GoodsManagerTest, ABrokenStoredTextChangesNothing) {
    // The whole text has to be one integer with at most one sign; trailing letters, a leading
    // space, a fraction or an exponent make it unreadable.
    for (const char* bad : {"", "abc", "12a", " 5", "1.5", "+", "--3", "1e5"}) {
        SCOPED_TRACE(std::string("stored \"") + bad + "\"");
        for (const char* k : {"gold", "ruby", "mile"}) prefs.set_text(k, bad);
        // A marker no amount could produce, so even a redraw with an unchanged value would be
        // noticed.
        goods->txt_gold->text()->text = "old";
        goods->txt_ruby->text()->text = "old";
        goods->txt_mile_top->text()->text = "old";
        prefs.clear_dirty();
        goods->calcGold(10);
        goods->calcRuby(-10);
        goods->calcMile(-10);
        for (const char* k : {"gold", "ruby", "mile"}) EXPECT_EQ(prefs.get_text(k), bad) << k;
        EXPECT_FALSE(prefs.dirty());
        EXPECT_EQ(shown(goods->txt_gold), "old");
        EXPECT_EQ(shown(goods->txt_ruby), "old");
        EXPECT_EQ(shown(goods->txt_mile_top), "old");
        EXPECT_EQ(shown(shop_line), "마일리지 : 0");
    }
    // For a currency a missing key counts as unreadable, not as zero, and the call must not create
    // it. The int counters below differ: they start from 0.
    prefs.delete_key("gold");  // missing altogether
    goods->calcGold(10);
    EXPECT_FALSE(prefs.has_key("gold"));
}

TEST_F(GoodsManagerTest, EachCounterHasItsOwnKey) {
    using Op = void (goodsManager::*)(int);
    // Pairs each method with the pref it must write, so a new counter needs only another row.
    struct Case {
        Op op;
        const char* key;
    } cases[] = {
        {&goodsManager::calcDunKey, "dun_ticket"},
        {&goodsManager::calcRulletKey, "rullet_ticket"},
        {&goodsManager::calcDrink, "energy_drink"},
        {&goodsManager::calcJjambab, "jjambab"},
        {&goodsManager::calcAbility, "ability"},
        {&goodsManager::calcGarchar_point, "garchar_point"},
        {&goodsManager::calcGarchar_count, "garchar_count"},
        {&goodsManager::calcEnhence_stone_count, "enhence_stone"},
        {&goodsManager::calcSpecial_Enhence_stone_count, "spl_enhence_stone"},
        {&goodsManager::calcEnhence_Pieace_count, "enhence_pieace"},
        {&goodsManager::calcEnhence_jr_stone, "jr_ticket"},
        {&goodsManager::calcEnhence_Iron, "iron_cnt"},
        {&goodsManager::calcJr_point, "jr_point"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Starts each row with empty prefs; otherwise the entry count at the end of the loop would
        // include keys of earlier rows.
        prefs.delete_all();
        prefs.clear_dirty();
        (goods->*c.op)(7);  // an absent key counts from 0
        EXPECT_EQ(prefs.get_int(c.key), 7);
        EXPECT_TRUE(prefs.dirty());
        (goods->*c.op)(-10);  // no lower bound
        // Continues from the stored 7: 7 - 10 is -3.
        EXPECT_EQ(prefs.get_int(c.key), -3);
        EXPECT_EQ(prefs.entries().size(), 1u);  // nothing else written
    }
    EXPECT_EQ(shown(goods->txt_gold), "0");  // counters redraw no text
}

TEST_F(GoodsManagerTest, CountersStopAtTheEndsOfTheir32BitRange) {
    // INT_MAX - 1 plus 5 would pass the top, so it stops at INT_MAX; INT_MAX plus INT_MIN is
    // exactly -1 and must not be clamped. Signed overflow is undefined in C++, so the limit has to
    // be applied without first overflowing an int.
    struct Case {
        int stored, amount, expected;
    } cases[] = {
        {INT_MAX - 1, 1, INT_MAX},  {INT_MAX - 1, 5, INT_MAX},   {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN + 1, -5, INT_MIN}, {INT_MIN, INT_MIN, INT_MIN}, {INT_MAX, INT_MIN, -1},
        {0, INT_MIN, INT_MIN},      {-5, INT_MAX, INT_MAX - 5},
    };
    for (const auto& c : cases) {
        prefs.set_int("dun_ticket", c.stored);
        goods->calcDunKey(c.amount);
        EXPECT_EQ(prefs.get_int("dun_ticket"), c.expected) << c.stored << " + " << c.amount;
    }
}

}  // namespace
