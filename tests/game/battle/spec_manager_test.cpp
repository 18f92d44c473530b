#include "game/battle/spec_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "game/collection/collection.hpp"
#include "game/growth/game_enhence.hpp"
#include "game/scenes/scenes.hpp"
#include "game/shop/game_package.hpp"

using engine::BigInt;
using game::spec_manager;
namespace data = game::data;

namespace {

BigInt big(long v) { return BigInt(v); }

data::row::enhence stat_row(double atk, float cri, double pass, double head, double super) {
    data::row::enhence r;
    r.atk = atk;
    r.cri = cri;
    r.pass = pass;
    r.head = head;
    r.super = super;
    return r;
}

// A small world: the worked fixture of the model (attack 100, multipliers 1.5 / 2 / 3 / 4, item
// powers 10 / 20 / 30 / 40 / 50), every level 1, every count 0, every chance 0. The model and the
// holders of its tables are those "MainScene" builds, given this world's tables.
class SpecTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Prefs& prefs = eng.prefs;
    data::enhence en;
    data::item_table_edit items;
    data::item_supply supply;
    data::item_collect sets;
    data::exl_level levels;
    data::exl_package pack;
    data::item_lv3 lv3;
    spec_manager* sm = nullptr;
    game::collection* reg = nullptr;

    SpecTest() {
        en.sheets.push_back({"enhence", {stat_row(100, 1.5f, 2, 3, 4)}});
        data::row::item_table_edit it;
        it.gun = 10;
        it.jjokki = 20;
        it.helmet = 30;
        it.small_gun = 40;
        it.knife = 50;
        items.sheets.push_back({"item", {it}});
        supply.sheets.push_back({"supply", {}});
        for (int t = 1; t <= 10; ++t) {
            data::row::item_supply s;
            s.effect = 100 * t;  // supply type t: +100 t % per item
            supply.sheets[0].list.push_back(s);
        }
        levels.sheets.push_back({"level", {}});
        for (int l = 1; l <= 80; ++l) {
            data::row::exl_level r;
            r.effect = l;  // level l: +l %
            levels.sheets[0].list.push_back(r);
        }
        pack.sheets.push_back({"package", {}});
        for (double atk : {100.0, 250.0, 1.0}) {
            data::row::exl_package r;
            r.effect_atk = atk;
            r.effect_gold = 7;
            pack.sheets[0].list.push_back(r);
        }
        lv3.sheets.push_back({"lv3", {}});
        for (double atk : {50.0, 75.5}) {
            data::row::item_lv3 r;
            r.atk = atk;
            lv3.sheets[0].list.push_back(r);
        }
        for (int s = 0; s < 3; ++s) sets.sheets.push_back({"sets", {}});
        for (int k = 1; k <= 9; ++k) prefs.set_int("enhence" + std::to_string(k) + "_lv", 1);
        EXPECT_FALSE(data::ensure_tables().has_value());
        eng.scenes.register_scene("MainScene", game::build_main_scene);
    }

    // The scene is loaded, not started: nothing fires, the test calls the model.
    spec_manager& make() {
        eng.scenes.load("MainScene");
        sm = spec_manager::Instance();
        sm->itemTb_edit = &items;
        sm->en_table = &en;
        sm->exl_supply = &supply;
        sm->item_collect = &sets;
        sm->exl_level = &levels;
        for (int idx = 0; idx < 3; ++idx) sm->setItemCollect(idx);  // over this world's sets
        game::game_package::Instance()->exl_pack = &pack;
        game::game_enhence::Instance()->exl_item_lv3 = &lv3;
        reg = game::collection::Instance();
        return *sm;
    }

    // The chances of the four tiers, on row 0.
    void chances(float cri, float pass, float head, double super) {
        auto& r = en.sheets[0].list[0];
        r.cri_pro = cri;
        r.pass_pro = pass;
        r.head_pro = head;
        r.super_pro = super;
    }
};

TEST_F(SpecTest, WorkedFixture) {
    auto& s = make();
    BigInt a = s.getDamage();
    EXPECT_EQ(a, big(110));
    EXPECT_EQ(s.getCriDamage(a), big(198));
    EXPECT_EQ(s.getPassDamage(a), big(514));
    EXPECT_EQ(s.getHeadDamage(a), big(2157));
    EXPECT_EQ(s.getSuperDamage(a), big(12942));
    EXPECT_EQ(s.finalDamage(a), big(110));  // nothing in the final chain yet

    prefs.set_int("package_step", 1);
    prefs.set_int("order_num1", 1);
    prefs.set_int("item_advertise", 2);
    EXPECT_EQ(s.finalDamage(a), big(6292));  // 110 -> 220 -> 242 -> 6292
}

TEST_F(SpecTest, RollWithoutCriticalIsTheAttackThroughTheFinalChain) {
    auto& s = make();
    prefs.set_int("order_num2", 3);  // +60 %
    s.setSpec();
    EXPECT_EQ(s.criticalStep, 0);
    EXPECT_FALSE(s.isCritical);
    EXPECT_EQ(s.power, big(176));
    EXPECT_EQ(s.power, s.finalDamage(s.getDamage()));
    // A change in the store counts from the next hit on.
    prefs.set_int("order_num2", 0);
    s.setSpec();
    EXPECT_EQ(s.power, big(110));
}

// Each scripted draw list forces one tier; a tier is drawn only after every stronger one failed.
TEST_F(SpecTest, TiersTriedFromSuperDownEachWithItsOwnDraw) {
    chances(40, 30, 20, 10);
    auto& s = make();
    struct Case {
        std::initializer_list<float> draws;
        int step;
        long power;
    } cases[] = {
        {{10.0f}, 4, 12942},              // super on the first draw
        {{10.5f, 20.0f}, 3, 2157},        // head-shot
        {{50, 50, 30.0f}, 2, 514},        // penetration
        {{50, 50, 50, 40.0f}, 1, 198},    // critical after three failed draws
        {{50, 50, 50, 40.001f}, 0, 110},  // nothing
    };
    for (const auto& c : cases) {
        eng.random.clear_script();
        eng.random.script_floats(c.draws);
        eng.random.script_floats({77.0f});  // the draw after the roll's own
        s.setSpec();
        EXPECT_EQ(s.criticalStep, c.step) << "draws " << c.draws.size();
        EXPECT_EQ(s.isCritical, c.step != 0);
        EXPECT_EQ(s.power, big(c.power));
        EXPECT_EQ(eng.random.range_float(0.1f, 100.0f), 77.0f) << "the roll took more draws than it needed";
    }
}

TEST_F(SpecTest, ChanceEnds) {
    auto& s = make();
    // Chance 0 never succeeds, not even on the lowest draw.
    eng.random.script_floats({0.1f, 0.1f, 0.1f, 0.1f});
    s.setSpec();
    EXPECT_EQ(s.criticalStep, 0);
    // Chance 100 always does, even on the highest.
    chances(0, 0, 0, 100);
    eng.random.script_floats({100.0f});
    s.setSpec();
    EXPECT_EQ(s.criticalStep, 4);
    // A double chance is compared as single precision.
    chances(0, 0, 0, 0.1);
    eng.random.script_floats({0.1f});
    s.setSpec();
    EXPECT_EQ(s.criticalStep, 4);
}

TEST_F(SpecTest, TierMultiplierIsRoundedNotTruncated) {
    items.sheets[0].list[0].jjokki = 0;
    auto& s = make();
    struct Case {
        float cri;
        long want;
    } cases[] = {{1.3f, 130}, {1.9f, 190}, {0.7f, 70}, {2.0f, 200}, {1.1f, 110}};
    for (const auto& c : cases) {
        en.sheets[0].list[0].cri = c.cri;
        EXPECT_EQ(s.getCriDamage(big(100)), big(c.want)) << c.cri;
    }
}

// The pistol's item power enters head-shot and super hits right after the helmet step, and
// never the penetration hit.
TEST_F(SpecTest, PistolStepOnlyInsideHeadShotAndSuper) {
    auto& s = make();
    items.sheets[0].list[0].small_gun = 0;
    EXPECT_EQ(s.getPassDamage(big(110)), big(514));
    EXPECT_EQ(s.getHeadDamage(big(110)), big(514 * 3));
    items.sheets[0].list[0].small_gun = 40;
    EXPECT_EQ(s.getPassDamage(big(110)), big(514));
    EXPECT_EQ(s.getHeadDamage(big(110)), big(2157));
}

// Base 9, then gun +10 % and food 1 +30 %: in this order 9 -> 9 -> 11; the other way round it
// would be 9 -> 11 -> 12.
TEST_F(SpecTest, StepsTruncateOneByOneInTheirOrder) {
    en.sheets[0].list.push_back(stat_row(9, 1, 1, 1, 1));
    prefs.set_int("enhence1_lv", 2);
    prefs.set_int("food1_cnt", 1);
    auto& s = make();
    EXPECT_EQ(s.getDamage(), big(11));
    // 99 with two 1 % steps (package row 2 and one medal 16) stays 99.
    prefs.set_int("package_step", 3);
    prefs.set_int("order_num16", 1);
    EXPECT_EQ(s.finalDamage(big(99)), big(99));
}

// Every term of the attack chain and the tier chains on its own, from 1000.
TEST_F(SpecTest, EachChainStep) {
    auto& s = make();
    items.sheets[0].list[0] = {};  // no item powers
    en.sheets[0].list[0] = stat_row(1000, 1, 1, 1, 1);
    struct Case {
        const char* key;
        int value;
        int chain;  // 0 attack, 1 critical, 2 penetration, 3 head-shot, 4 super
        long want;
    } cases[] = {
        {"supply4_cnt", 2, 0, 1000 + 1000 * 800 / 100},
        {"food1_cnt", 1, 0, 1300},
        {"food5_cnt", 2, 0, 1600},
        {"ability_atk", 3, 0, 1300},
        {"ability_atk2", 1, 0, 1100},
        {"gun_enhence", 1, 0, 1300},
        {"gun_enhence2", 1, 0, 8500},
        {"gun_enhence3", 1, 0, 16000},
        {"gun_enhence4", 1, 0, 11000},
        {"supply5_cnt", 1, 1, 6000},
        {"food2_cnt", 1, 1, 1300},
        {"food6_cnt", 1, 1, 1300},
        {"ability_cri", 1, 1, 1100},
        {"ability_cri2", 1, 1, 1100},
        {"jjokki_enhence", 1, 1, 1300},
        {"jjokki_enhence2", 1, 1, 8500},
        {"jjokki_enhence3", 1, 1, 16000},
        {"jjokki_enhence4", 1, 1, 11000},
        {"supply6_cnt", 1, 2, 7000},
        {"food3_cnt", 1, 2, 1300},
        {"food7_cnt", 1, 2, 1300},
        {"ability_pass", 1, 2, 1100},
        {"ability_pass2", 1, 2, 1100},
        {"helmet_enhence", 1, 2, 1300},
        {"helmet_enhence2", 1, 2, 8500},
        {"helmet_enhence3", 1, 2, 16000},
        {"helmet_enhence4", 1, 2, 11000},
        {"supply7_cnt", 1, 3, 8000},
        {"food4_cnt", 1, 3, 1300},
        {"food8_cnt", 1, 3, 1300},
        {"ability_head", 1, 3, 1100},
        {"ability_head2", 1, 3, 1100},
        {"small_gun_enhence", 1, 3, 1300},
        {"small_gun_enhence2", 1, 3, 8500},
        {"small_gun_enhence3", 1, 3, 16000},
        {"small_gun_enhence4", 1, 3, 11000},
        {"food9_cnt", 1, 4, 1300},
        {"ability_super", 1, 4, 1100},
        {"ability_super2", 1, 4, 1100},
        {"knife_enhence", 1, 4, 1300},
        {"knife_enhence2", 1, 4, 8500},
        {"knife_enhence3", 1, 4, 16000},
        {"knife_enhence4", 1, 4, 11000},
    };
    for (const auto& c : cases) {
        prefs.set_int(c.key, c.value);
        BigInt got;
        switch (c.chain) {
            case 0:
                got = s.getDamage();
                break;
            case 1:
                got = s.getCriDamage(big(1000));
                break;
            case 2:
                got = s.getPassDamage(big(1000));
                break;
            case 3:
                got = s.getHeadDamage(big(1000));
                break;
            default:
                got = s.getSuperDamage(big(1000));
                break;
        }
        EXPECT_EQ(got, big(c.want)) << c.key;
        prefs.set_int(c.key, 0);
    }
    // A later tier works on the earlier one's result: a critical term shows in every stronger hit.
    prefs.set_int("food2_cnt", 1);
    EXPECT_EQ(s.getSuperDamage(big(1000)), big(1300));
}

TEST_F(SpecTest, EachFinalChainGroup) {
    auto& s = make();
    struct Case {
        const char* key;
        int value;
        long pct;
    } cases[] = {
        {"order_num5", 1, 50},    {"order_num6", 2, 20},    {"order_num15", 1, 50},
        {"order_num20", 3, 15},   {"cnt_bullet3", 1, 30},   {"jjambab_lv", 2, 400},
        {"jjam_tiger", 1, 1500},  {"jjam_tiger2", 1, 4000}, {"jjam_tiger3", 1, 200},
        {"jjam_tiger4", 1, 2000}, {"cnt_parch1", 1, 200},   {"cnt_parch10", 1, 1000},
        {"cnt_parch14", 1, 800},  {"cnt_parch19", 1, 1000}, {"jr_level1", 1, 1000},
        {"jr_level2", 1, 5000},   {"jr_level3", 1, 10000},  {"item_enhence3", 1, 50},
        {"item_enhence3", 2, 76},  // 75.5 rounds half away from zero
        {"item_enhence3", 9, 76},  // past the table: the last row
    };
    for (const auto& c : cases) {
        prefs.set_int(c.key, c.value);
        EXPECT_EQ(s.finalDamage(big(1000)), big(1000 + 10 * c.pct)) << c.key << " " << c.value;
        prefs.set_int(c.key, 0);
    }
    // A weighted group is one step: medals 1 and 2 give 10 + 20 = 30 % at once.
    prefs.set_int("order_num1", 1);
    prefs.set_int("order_num2", 1);
    EXPECT_EQ(s.finalDamage(big(1000)), big(1300));
}

TEST_F(SpecTest, AdBuffRule) {
    struct Case {
        int flag, level;
        std::optional<int> pct;
    } cases[] = {
        {1, 0, 500},   {0, 0, std::nullopt}, {1, -1, 500},         {0, 1, 500},
        {1, 1, 500},   {0, 2, 2500},         {1, 2, 2500},         {0, 3, 25000},
        {1, 3, 25000}, {1, 4, std::nullopt}, {2, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spec_manager::ad_buff_percent(c.flag, c.level), c.pct) << c.flag << " " << c.level;
    }
    auto& s = make();
    prefs.set_int("ad1On", 1);
    EXPECT_EQ(s.finalDamage(big(100)), big(600));
    prefs.set_int("item_advertise", 3);
    EXPECT_EQ(s.finalDamage(big(100)), big(25100));
    prefs.set_int("item_advertise", 4);
    EXPECT_EQ(s.finalDamage(big(100)), big(100));
    // Buff 2 is the kill gold's, never the attack's.
    prefs.set_int("ad1On", 0);
    prefs.set_int("item_advertise", 0);
    prefs.set_int("ad2On", 1);
    EXPECT_EQ(s.finalDamage(big(100)), big(100));
}

TEST_F(SpecTest, PackageRow) {
    auto& s = make();
    struct Case {
        int step;
        long want;
    } cases[] = {{0, 100}, {-2, 100}, {1, 200}, {2, 350}, {3, 101}, {21, 101}};
    for (const auto& c : cases) {
        prefs.set_int("package_step", c.step);
        EXPECT_EQ(s.finalDamage(big(100)), big(c.want)) << c.step;
    }
    prefs.set_int("package_step", 2);
    EXPECT_EQ(spec_manager::package_percent(&data::row::exl_package::effect_atk), big(250));
    EXPECT_EQ(spec_manager::package_percent(&data::row::exl_package::effect_gold), big(7));
    prefs.set_int("package_step", 0);
    EXPECT_EQ(spec_manager::package_percent(&data::row::exl_package::effect_gold), big(0));
}

// Level l's row gives +l %: the bands take the milestones 20, 40 and 60 below them, then their own.
TEST_F(SpecTest, GrowthBands) {
    auto& s = make();
    auto chain = [](std::initializer_list<int> pcts) {
        BigInt v = big(100000);
        for (int p : pcts) v = v.percent_step(big(p));
        return v;
    };
    struct Case {
        int level;
        BigInt want;
    } cases[] = {
        {0, chain({})},
        {1, chain({1})},
        {20, chain({20})},
        {21, chain({20, 21})},
        {40, chain({20, 40})},
        {41, chain({20, 40, 41})},
        {60, chain({20, 40, 60})},
        {61, chain({20, 40, 60, 61})},
        {80, chain({20, 40, 60, 80})},
        {81, chain({})},
        {-5, chain({})},
    };
    for (const auto& c : cases) {
        prefs.set_int("char_lv", c.level);
        EXPECT_EQ(s.finalDamage(big(100000)), c.want) << c.level;
    }
}

TEST_F(SpecTest, ItemCollectionSets) {
    auto set_row = [](std::initializer_list<double> grades, double need, double effect) {
        data::row::item_collect r;
        double* slots[] = {&r.item1, &r.item2, &r.item3, &r.item4, &r.item5, &r.item6};
        int i = 0;
        for (double g : grades) *slots[i++] = g;
        r.item_need_cnt = need;
        r.effect = effect;
        return r;
    };
    sets.sheets[0].list = {set_row({1, 2, 3}, 3, 10), set_row({1, 2, 3, 4}, 3, 1000)};
    sets.sheets[1].list = {set_row({5, 6}, 2, 20.9)};  // effect truncates to 20
    sets.sheets[2].list = {set_row({7}, 1, 30)};
    for (int g : {1, 2, 3, 4}) prefs.set_int("has_gun" + std::to_string(g), 1);
    prefs.set_int("has_helmet5", 1);
    prefs.set_int("has_knife7", 1);
    auto& s = make();
    ASSERT_EQ(s.arr_item_collect1.size(), 48u);
    ASSERT_EQ(s.arr_item_collect2.size(), 38u);
    ASSERT_EQ(s.arr_item_collect3.size(), 38u);
    // Three of three is complete; four owned against three needed is not.
    EXPECT_EQ(s.arr_item_collect1[0], 1);
    EXPECT_EQ(s.arr_item_collect1[1], 0);
    EXPECT_EQ(s.getItemCollectDamage1(), 10);
    // One short of the helmet set.
    EXPECT_EQ(s.getItemCollectDamage2(), 0);
    EXPECT_EQ(s.getItemCollectDamage3(), 30);
    // The flags move only when asked to.
    prefs.set_int("has_helmet6", 1);
    EXPECT_EQ(s.getItemCollectDamage2(), 0);
    s.setItemCollect(7);
    EXPECT_EQ(s.getItemCollectDamage2(), 0);
    s.setItemCollect(1);
    EXPECT_EQ(s.getItemCollectDamage2(), 20);
    // Three steps, guns then helmets then knives, each truncating.
    EXPECT_EQ(s.finalDamage(big(100)),
              big(100).percent_step(big(10)).percent_step(big(20)).percent_step(big(30)));
}

TEST_F(SpecTest, ShotInterval) {
    auto& s = make();
    struct Case {
        int hand, ad3, advertise;
        float want;
    } cases[] = {
        {0, 0, 0, 0.75f},    {0, 1, 0, 0.375f},  {29, 0, 0, 0.119f}, {29, 1, 0, 0.0595f},
        {29, 0, 4, 0.0595f}, {29, 2, 0, 0.119f}, {12, 0, 1, 0.15f},  {28, 0, 0, 0.125f},
        {45, 0, 0, 0.119f},  {-3, 0, 0, 0.75f},  // a broken key is held to the table
    };
    for (const auto& c : cases) {
        prefs.set_int("e_hand", c.hand);
        prefs.set_int("ad3On", c.ad3);
        prefs.set_int("item_advertise", c.advertise);
        s.setSpeed();
        EXPECT_FLOAT_EQ(s.speed, c.want) << c.hand << " " << c.ad3 << " " << c.advertise;
    }
    EXPECT_EQ(s.itme4_speed_float[0], 0.75f);
    EXPECT_EQ(s.itme4_speed_float[29], 0.119f);
    // setSpec refreshes the interval first.
    prefs.set_int("e_hand", 5);
    prefs.set_int("item_advertise", 0);
    s.setSpec();
    EXPECT_FLOAT_EQ(s.speed, 0.5f);
}

// Rolls over unchanged inputs give the same hit; any input that moves shows in the next roll,
// whichever way the store was changed.
TEST_F(SpecTest, EveryInputCountsFromTheNextRoll) {
    auto& s = make();
    s.setSpec();
    EXPECT_EQ(s.power, big(110));
    prefs.set_int("food1_cnt", 1);
    s.setSpec();
    EXPECT_EQ(s.power, big(143));
    s.foodbf = 50;
    s.setSpec();
    EXPECT_EQ(s.power, big(165));
    en.sheets[0].list[0].atk = 200;
    s.setSpec();
    EXPECT_EQ(s.power, big(330));
    prefs.delete_key("food1_cnt");
    s.setSpec();
    EXPECT_EQ(s.power, big(220));
    engine::Prefs::Map restored;
    restored["enhence1_lv"] = std::int32_t{1};
    restored["order_num1"] = std::int32_t{10};
    prefs.replace_all(restored);
    s.setSpec();
    EXPECT_EQ(s.power, big(440));
    prefs.delete_all();  // level 0 is held to row 0
    s.setSpec();
    EXPECT_EQ(s.power, big(220));
    // A key of another type reads as never written.
    prefs.set_text("order_num2", "5");
    s.setSpec();
    EXPECT_EQ(s.power, big(220));
    sets.sheets[0].list = {data::row::item_collect{}};
    sets.sheets[0].list[0].item1 = 1;
    sets.sheets[0].list[0].item_need_cnt = 1;
    sets.sheets[0].list[0].effect = 50;
    prefs.set_int("has_gun1", 1);
    s.setSpec();
    EXPECT_EQ(s.power, big(220));  // the set flags move only when asked to
    s.setItemCollect(0);
    s.setSpec();
    EXPECT_EQ(s.power, big(330));
}

// A broken store reads inside the tables, never past them.
TEST_F(SpecTest, OutOfRangeKeysAreHeldToTheTable) {
    en.sheets[0].list.push_back(stat_row(200, 2, 2, 2, 2));
    auto& s = make();
    prefs.set_int("enhence1_lv", 0);
    EXPECT_EQ(s.getDamage(), big(110));  // row 0
    prefs.set_int("enhence1_lv", 5000);
    EXPECT_EQ(s.getDamage(), big(220));  // the last row
    prefs.set_int("enhence1_lv", 1);
    prefs.set_int("e_gun", 99);
    EXPECT_EQ(s.getDamage(), big(110));
    prefs.set_int("e_gun", -7);
    EXPECT_EQ(s.getDamage(), big(110));
    prefs.set_int("char_lv", 80);
    levels.sheets[0].list.resize(30);  // milestones 40 and 60 missing, level 80 held to row 29
    EXPECT_EQ(s.finalDamage(big(1000)), big(1000).percent_step(big(20)).percent_step(big(30)));
    // Absurd counts saturate instead of wrapping into a negative bonus.
    prefs.set_int("char_lv", 0);
    prefs.set_int("jr_level3", 2000000000);
    EXPECT_GT(s.finalDamage(big(1)), big(0));
    // A roll on empty tables gives a blank hit instead of a crash.
    data::enhence empty;
    s.en_table = &empty;
    s.itemTb_edit = nullptr;
    s.setSpec();
    EXPECT_EQ(s.power, big(0));
}

// A corrupt or hostile store holds negative counts: each one counts as none, in every chain, so a
// hit never heals its target and a weighted group keeps its sound counts.
TEST_F(SpecTest, NegativeCountsAndCellsNeverTurnABonusIntoALoss) {
    auto& s = make();
    reg->collect_attr[0] = big(7);
    const BigInt a = s.getDamage();
    auto hits = [&] {
        return std::vector<BigInt>{s.getDamage(),         s.getCriDamage(a),   s.getPassDamage(a),
                                   s.getHeadDamage(a),    s.getSuperDamage(a), s.finalDamage(a),
                                   s.finalDamage(big(1000))};
    };
    const auto clean = hits();
    std::vector<std::string> corrupt = {"collect_1"};
    auto numbered = [&](const std::string& prefix, int from, int to, const std::string& suffix = "") {
        for (int n = from; n <= to; ++n) corrupt.push_back(prefix + std::to_string(n) + suffix);
    };
    numbered("supply", 4, 7, "_cnt");
    numbered("food", 1, 9, "_cnt");
    numbered("order_num", 1, 20);
    numbered("cnt_bullet", 1, 5);
    numbered("cnt_parch", 1, 19);
    numbered("jr_level", 1, 3);
    for (const char* kind : {"gun", "jjokki", "helmet", "small_gun", "knife"}) {
        corrupt.push_back(std::string(kind) + "_enhence");
        numbered(std::string(kind) + "_enhence", 2, 4);
    }
    for (const char* stat : {"atk", "cri", "pass", "head", "super"}) {
        corrupt.push_back(std::string("ability_") + stat);
        corrupt.push_back(std::string("ability_") + stat + "2");
    }
    for (const char* key : {"jjambab_lv", "jjam_tiger", "jjam_tiger2", "jjam_tiger3", "jjam_tiger4"})
        corrupt.push_back(key);
    for (const auto& key : corrupt) {
        prefs.set_int(key, -10);
        EXPECT_EQ(hits(), clean) << key;
        prefs.set_int(key, -2000000000);
        EXPECT_EQ(hits(), clean) << key;
        prefs.set_int(key, 0);
    }
    // All at once, and the roll as well.
    for (const auto& key : corrupt) prefs.set_int(key, -10);
    EXPECT_EQ(hits(), clean);
    chances(0, 0, 0, 100);
    eng.random.script_floats({1.0f});
    s.setSpec();
    EXPECT_EQ(s.power, s.finalDamage(s.getSuperDamage(s.getDamage())));
    EXPECT_GT(s.power, big(0));
    // A weighted group keeps its sound counts: medal 2 still gives +20 % beside a broken medal 1.
    prefs.set_int("order_num2", 1);
    EXPECT_EQ(s.finalDamage(big(1000)), big(1200));

    // Negative cells of a broken table give no bonus; a negative multiplier gives no damage.
    for (auto& key : corrupt) prefs.set_int(key, 0);
    prefs.set_int("supply4_cnt", 1);
    supply.sheets[0].list[3].effect = -100;
    items.sheets[0].list[0].gun = -50;
    EXPECT_EQ(s.getDamage(), big(100));
    en.sheets[0].list[0].cri = -1.5f;
    EXPECT_EQ(s.getCriDamage(big(110)), big(0));
    EXPECT_EQ(s.getSuperDamage(big(110)), big(0));
    EXPECT_EQ(s.getCriDamage(big(-110)), big(0));
}

// The stat sheet's attack adds one register value per registration of entries 1 to 40; the
// rolled hit never does.
TEST_F(SpecTest, DisplayAttackCarriesTheRegister) {
    auto& s = make();
    prefs.set_int("collect_1", 2);
    prefs.set_int("collect_40", 1);
    prefs.set_int("collect_41", 5);
    EXPECT_EQ(s.getDamage(), big(110));  // the register's values are not filled yet
    reg->collect_attr[0] = big(7);
    reg->collect_attr[39] = big(6);
    reg->collect_attr[40] = big(1000);
    EXPECT_EQ(s.getDamage(), big((100 + 14 + 6) * 110 / 100));
    s.setSpec();
    EXPECT_EQ(s.power, big(110));
}

}  // namespace
