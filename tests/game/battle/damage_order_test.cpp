// The damage model's order on one account in which every bonus of every chain is non-zero and
// distinct, on the game's own tables and the damage model "MainScene" builds: the expected hits
// are the chains as the game's rules list them, and the fixture is checked to tell apart any two
// steps swapped, so a step out of place anywhere in the model changes a hit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "engine/engine.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/scenes/scenes.hpp"

namespace {

using engine::BigInt;
namespace data = game::data;
namespace row = data::row;

// One step of a chain: a percent step v + v * p / 100, or a tier multiplier v * n / 10 by its
// numerator n.
struct Step {
    std::string what;
    BigInt value;
    bool multiplier = false;
};
using Steps = std::vector<Step>;

BigInt apply(BigInt v, const Step& s) {
    return s.multiplier ? v * s.value / BigInt(10) : v.percent_step(s.value);
}

BigInt run(BigInt v, const Steps& steps) {
    for (const Step& s : steps) v = apply(std::move(v), s);
    return v;
}

Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The account: every count above 0, the levels and grades on rows of their own, all picked so that
// the swap test below holds on the game's tables.
struct Count {
    const char* key;
    int value;
};
// clang-format off
constexpr Count kCounts[] = {
    {"supply4_cnt", 9}, {"food1_cnt", 37}, {"food5_cnt", 5}, {"ability_atk", 34},
    {"ability_atk2", 8}, {"gun_enhence", 32}, {"gun_enhence2", 29}, {"gun_enhence3", 31},
    {"gun_enhence4", 25}, {"supply5_cnt", 14}, {"food2_cnt", 7}, {"food6_cnt", 60},
    {"ability_cri", 2}, {"ability_cri2", 28}, {"jjokki_enhence", 28}, {"jjokki_enhence2", 39},
    {"jjokki_enhence3", 7}, {"jjokki_enhence4", 29}, {"supply6_cnt", 18}, {"food3_cnt", 33},
    {"food7_cnt", 29}, {"ability_pass", 7}, {"ability_pass2", 12}, {"helmet_enhence", 6},
    {"helmet_enhence2", 2}, {"helmet_enhence3", 45}, {"helmet_enhence4", 35},
    {"supply7_cnt", 45}, {"food4_cnt", 25}, {"food8_cnt", 14}, {"ability_head", 55},
    {"ability_head2", 41}, {"small_gun_enhence", 54}, {"small_gun_enhence2", 4},
    {"small_gun_enhence3", 40}, {"small_gun_enhence4", 53}, {"food9_cnt", 55},
    {"ability_super", 3}, {"ability_super2", 45}, {"knife_enhence", 13},
    {"knife_enhence2", 44}, {"knife_enhence3", 60}, {"knife_enhence4", 16}, {"jjambab_lv", 39},
    {"jjam_tiger", 37}, {"jjam_tiger2", 18}, {"jjam_tiger3", 49}, {"jjam_tiger4", 14},
    {"jr_level1", 41}, {"jr_level2", 39}, {"jr_level3", 55},
    // Gold stat levels: the base attack, the four multipliers and the four chances each on a row
    // of its own.
    {"enhence1_lv", 137}, {"enhence2_lv", 23}, {"enhence3_lv", 140}, {"enhence4_lv", 948},
    {"enhence5_lv", 210}, {"enhence6_lv", 330}, {"enhence7_lv", 450}, {"enhence8_lv", 40},
    {"enhence9_lv", 170},
    // Equipped grades - 1, the package and final-equipment rows, the growth level (its band takes
    // the milestones 20 and 40 and its own row) and the bought ad-buff level.
    {"e_gun", 12}, {"e_jjokki", 3}, {"e_helmet", 2}, {"e_small_gun", 7}, {"e_knife", 0},
    {"package_step", 20}, {"item_enhence3", 43}, {"char_lv", 53}, {"item_advertise", 2}
};
// clang-format on

// Weighted groups: distinct counts inside each, so a weight on the wrong count shows too.
struct Group {
    const char* prefix;
    int first;
    std::vector<int> counts;
    std::vector<int> weights;
};
const Group kGroups[] = {
    {"order_num", 1, {9, 8, 1, 2, 6}, {10, 20, 30, 40, 50}},
    {"order_num", 6, {9, 7, 3, 1, 8}, {10, 20, 30, 40, 50}},
    {"order_num", 11, {9, 8, 1, 4, 3}, {10, 20, 30, 40, 50}},
    {"order_num", 16, {9, 5, 1, 6, 2}, {1, 2, 3, 4, 5}},
    {"cnt_bullet", 1, {6, 9, 1, 7, 8}, {10, 20, 30, 40, 50}},
    {"cnt_parch", 1, {3, 5, 6, 1, 4}, {200, 400, 600, 800, 1000}},
    {"cnt_parch", 6, {4, 6, 3, 2, 1}, {200, 400, 600, 800, 1000}},
    {"cnt_parch", 11, {5, 4, 1, 2}, {200, 400, 600, 800}},
    {"cnt_parch", 15, {9, 3, 2, 7, 6}, {200, 400, 600, 800, 1000}},
};

class DamageOrder : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Prefs& prefs = eng.prefs;
    const data::Tables& t = data::tables();
    game::spec_manager* sm = nullptr;

    DamageOrder() {
        EXPECT_FALSE(data::ensure_tables().has_value());
        for (const Count& c : kCounts) prefs.set_int(c.key, c.value);
        for (const Group& g : kGroups)
            for (std::size_t i = 0; i < g.counts.size(); ++i)
                prefs.set_int(g.prefix + std::to_string(g.first + static_cast<int>(i)), g.counts[i]);
        // The first three gun sets, two helmet sets and one knife set complete.
        for (int g = 1; g <= 3; ++g) prefs.set_int("has_gun" + std::to_string(g), 1);
        for (int g = 1; g <= 2; ++g) prefs.set_int("has_helmet" + std::to_string(g), 1);
        prefs.set_int("has_knife1", 1);
        eng.scenes.register_scene("MainScene", game::build_main_scene);
        eng.scenes.load("MainScene");  // loaded, not started: nothing fires
        sm = game::spec_manager::Instance();
    }

    int key(const std::string& k) const { return prefs.get_int(k); }
    const row::enhence& stat(int k) const {
        return t.enhence.row(key("enhence" + std::to_string(k) + "_lv") - 1);
    }

    Step count(const char* k, int weight) const { return {k, BigInt(key(k)) * BigInt(weight)}; }
    Step food(const char* k) const { return count(k, 30); }
    Step supply(const char* k, int supply_row) const {
        return {k, BigInt(key(k)) * BigInt(data::to_int(t.item_supply.row(0, supply_row).effect))};
    }
    Step item(const char* k, double row::item_table_edit::*column) const {
        return {k, data::to_big(t.item_table_edit.row(key(k)).*column)};
    }
    Step multiplier(const char* what, double cell) const { return {what, data::to_big(cell * 10.0), true}; }
    Step group(const Group& g) const {
        BigInt p;
        for (std::size_t i = 0; i < g.weights.size(); ++i)
            p += BigInt(key(g.prefix + std::to_string(g.first + static_cast<int>(i)))) * BigInt(g.weights[i]);
        return {std::string(g.prefix) + std::to_string(g.first) + "..", p};
    }
    Step tiers(const char* prefix,
               int k) const {  // "gun_enhence" x 30, "..2" x 750, "..3" x 1500, "..4" x 1000
        static constexpr int kWeights[] = {30, 750, 1500, 1000};
        std::string name = std::string(prefix) + (k == 1 ? "" : std::to_string(k));
        return {name, BigInt(key(name)) * BigInt(kWeights[k - 1])};
    }

    BigInt base() const { return data::to_big(stat(1).atk); }

    Steps attack() const {
        return {item("e_gun", &row::item_table_edit::gun),
                supply("supply4_cnt", 3),
                food("food1_cnt"),
                food("food5_cnt"),
                count("ability_atk", 10),
                count("ability_atk2", 10),
                tiers("gun_enhence", 1),
                tiers("gun_enhence", 2),
                tiers("gun_enhence", 3),
                tiers("gun_enhence", 4)};
    }
    Steps critical() const {
        return {multiplier("cri of enhence2_lv", static_cast<double>(stat(2).cri)),
                item("e_jjokki", &row::item_table_edit::jjokki),
                supply("supply5_cnt", 4),
                food("food2_cnt"),
                food("food6_cnt"),
                count("ability_cri", 10),
                count("ability_cri2", 10),
                tiers("jjokki_enhence", 1),
                tiers("jjokki_enhence", 2),
                tiers("jjokki_enhence", 3),
                tiers("jjokki_enhence", 4)};
    }
    Steps penetration(bool pistol) const {
        Steps s = {multiplier("pass of enhence3_lv", stat(3).pass),
                   item("e_helmet", &row::item_table_edit::helmet)};
        if (pistol) s.push_back(item("e_small_gun", &row::item_table_edit::small_gun));
        return s + Steps{supply("supply6_cnt", 5),   food("food3_cnt"),          food("food7_cnt"),
                         count("ability_pass", 10),  count("ability_pass2", 10), tiers("helmet_enhence", 1),
                         tiers("helmet_enhence", 2), tiers("helmet_enhence", 3), tiers("helmet_enhence", 4)};
    }
    Steps head_shot() const {
        return {multiplier("head of enhence4_lv", stat(4).head),
                supply("supply7_cnt", 6),
                food("food4_cnt"),
                food("food8_cnt"),
                count("ability_head", 10),
                count("ability_head2", 10),
                tiers("small_gun_enhence", 1),
                tiers("small_gun_enhence", 2),
                tiers("small_gun_enhence", 3),
                tiers("small_gun_enhence", 4)};
    }
    Steps super_attack() const {
        return {multiplier("super of enhence8_lv", stat(8).super),
                item("e_knife", &row::item_table_edit::knife),
                food("food9_cnt"),
                count("ability_super", 10),
                count("ability_super2", 10),
                tiers("knife_enhence", 1),
                tiers("knife_enhence", 2),
                tiers("knife_enhence", 3),
                tiers("knife_enhence", 4)};
    }
    // The chains a hit of tier `tier` takes after the attack chain.
    Steps tier_chains(int tier) const {
        Steps s;
        if (tier >= 1) s = s + critical();
        if (tier >= 2) s = s + penetration(tier >= 3);
        if (tier >= 3) s = s + head_shot();
        if (tier >= 4) s = s + super_attack();
        return s;
    }
    Steps final_chain() const {
        Steps s = {{"package", data::to_big(t.exl_package.row(key("package_step") - 1).effect_atk)}};
        for (int g = 0; g < 5; ++g) s.push_back(group(kGroups[g]));
        s.push_back({"ad buff of item_advertise 2", BigInt(2500)});
        s.push_back(count("jjambab_lv", 200));
        s.push_back(count("jjam_tiger", 1500));
        s.push_back(count("jjam_tiger2", 4000));
        s.push_back(count("jjam_tiger3", 200));
        s.push_back(count("jjam_tiger4", 2000));
        for (int g = 5; g < 9; ++g) s.push_back(group(kGroups[g]));
        s.push_back({"final equipment", data::to_big(t.item_lv3.row(key("item_enhence3") - 1).atk)});
        const int level = key("char_lv");  // 41 to 60: the milestones 20 and 40, then its own row
        for (int r : {19, 39, level - 1})
            s.push_back({"growth row " + std::to_string(r), data::to_big(t.exl_level.row(r).effect)});
        // The complete sets: guns 1 to 3, helmets 1 and 2, knife 1.
        auto sets = [&](int sheet, int complete) {
            BigInt p;
            for (int r = 0; r < complete; ++r) p += BigInt(data::to_int(t.item_collect.row(sheet, r).effect));
            return p;
        };
        s.push_back({"gun sets", sets(0, 3)});
        s.push_back({"helmet sets", sets(1, 2)});
        s.push_back({"knife sets", sets(2, 1)});
        s.push_back(count("jr_level1", 1000));
        s.push_back(count("jr_level2", 5000));
        s.push_back(count("jr_level3", 10000));
        return s;
    }

    // The chance of tier 1 to 4 on its gold stat's row.
    float chance(int tier) const {
        switch (tier) {
            case 4:
                return data::to_float(stat(9).super_pro);
            case 3:
                return data::to_float(stat(7).head_pro);
            case 2:
                return data::to_float(stat(6).pass_pro);
            default:
                return data::to_float(stat(5).cri_pro);
        }
    }
};

// If swapping two steps left a hit unchanged, a fault that swaps them would go unnoticed: on this
// account no two steps of the longest hit (the super hit runs through every step there is) can
// change places without changing it. Two steps that multiply by whole numbers (+300 %, x 2.0)
// truncate nothing and give the same hit in either order on every account; only they may pass.
TEST_F(DamageOrder, TheAccountTellsEverySwapOfTwoStepsApart) {
    const Steps all = attack() + tier_chains(4) + final_chain();
    auto whole = [](const Step& s) { return (s.value % BigInt(s.multiplier ? 10 : 100)).is_zero(); };
    std::vector<BigInt> before(all.size() + 1);  // before[i]: the value entering step i
    before[0] = base();
    for (std::size_t i = 0; i < all.size(); ++i) before[i + 1] = apply(before[i], all[i]);
    const BigInt& want = before.back();
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (whole(all[i]) && whole(all[j])) continue;
            BigInt v = apply(before[i], all[j]);
            for (std::size_t k = i + 1; k < j; ++k) v = apply(std::move(v), all[k]);
            v = apply(std::move(v), all[i]);
            for (std::size_t k = j + 1; k < all.size(); ++k) v = apply(std::move(v), all[k]);
            EXPECT_NE(v, want) << all[i].what << " and " << all[j].what;
        }
    }
}

TEST_F(DamageOrder, EveryChainTakesItsStepsInOrder) {
    const BigInt a = run(base(), attack());
    EXPECT_EQ(sm->getDamage(), a);
    EXPECT_EQ(sm->getCriDamage(a), run(a, critical()));
    EXPECT_EQ(sm->getPassDamage(a), run(a, critical() + penetration(false)));
    EXPECT_EQ(sm->getHeadDamage(a), run(a, critical() + penetration(true) + head_shot()));
    EXPECT_EQ(sm->getSuperDamage(a), run(a, tier_chains(4)));
    EXPECT_EQ(sm->finalDamage(a), run(a, final_chain()));
}

// Each tier succeeds on a draw at its own chance (its own gold stat's row) and fails just above it,
// the stronger tiers failing first; the hit takes that tier's chains.
TEST_F(DamageOrder, EachTierRollsOnItsOwnChanceAndHitsThroughItsChains) {
    for (int tier = 4; tier >= 1; --tier) {
        SCOPED_TRACE("tier " + std::to_string(tier));
        const float c = chance(tier);
        ASSERT_LT(c, 100.0f);
        for (bool hit : {true, false}) {
            eng.random.clear_script();
            for (int stronger = 4; stronger > tier; --stronger) eng.random.script_floats({100.0f});
            eng.random.script_floats({hit ? c : c + 0.05f});
            for (int weaker = tier - 1; weaker >= 1; --weaker) eng.random.script_floats({100.0f});
            sm->setSpec();
            const int step = hit ? tier : 0;
            EXPECT_EQ(sm->criticalStep, step) << (hit ? "at" : "just above") << " its chance " << c;
            EXPECT_EQ(sm->isCritical, step != 0);
            EXPECT_EQ(sm->power, run(base(), attack() + tier_chains(step) + final_chain()));
        }
    }
}

}  // namespace
