#include "common/keys/all.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using keys::Kind;

// Spellings the tables must make exactly as the store and the server hold them.
static_assert(keys::cnt(Kind::small_gun, 30).name() == "cnt_small_gun30");
static_assert(keys::has(Kind::gun, 80).name() == "has_gun80");
static_assert(keys::equipped(Kind::jjokki).name() == "e_jjokki");
static_assert(keys::supply_cnt(10).name() == "supply10_cnt");
static_assert(keys::food_cnt(1).name() == "food1_cnt");
static_assert(keys::enhence_lv(9).name() == "enhence9_lv");
static_assert(keys::collect(90).name() == "collect_90");
static_assert(keys::order_num(16).name() == "order_num16");
static_assert(keys::mission(17).name() == "mission_17");
static_assert(keys::jr_level(3).name() == "jr_level3");
static_assert(keys::tier(Kind::gun, 1).name() == "gun_enhence");
static_assert(keys::tier(Kind::small_gun, 4).name() == "small_gun_enhence4");
static_assert(keys::slot(Kind::foot, 25).name() == "foot_slot25");
static_assert(keys::equipped_slot(Kind::hand).name() == "e_hand_slot");
static_assert(keys::cnt_parch(19).name() == "cnt_parch19");
static_assert(keys::declared<std::int32_t>("e_hand") == keys::equipped(Kind::hand));
static_assert(keys::declared<engine::BigInt>("total_kills") == keys::total_kills);

struct Declaration {
    std::string table, name;
    keys::Type type;
};

TEST(StoreKeys, NoSpellingIsDeclaredTwice) {
    // Two declarations of one spelling would let one feature read what another wrote with a
    // different type, or a family grow into a key of another table.
    std::map<std::string, Declaration, std::less<>> seen;
    std::size_t count = 0;
    keys::each_key([&](std::string_view table, std::string_view name, const keys::AnyKey& k) {
        ++count;
        Declaration here{std::string(table), std::string(name), k.type};
        auto [it, fresh] = seen.emplace(std::string(k.spelling()), here);
        if (fresh) return;
        const Declaration& first = it->second;
        ADD_FAILURE() << "\"" << k.spelling() << "\" is " << first.table << "::" << first.name << " ("
                      << keys::type_name(first.type) << ") and " << here.table << "::" << here.name << " ("
                      << keys::type_name(here.type) << ")";
    });
    EXPECT_GT(count, 1000u);  // every number of every family's range was visited
}

TEST(StoreKeys, EveryDeclaredSpellingIsFoundWithItsType) {
    // The lookup behind keys::declared, which lets code list keys by spelling.
    keys::each_key([](std::string_view, std::string_view, const keys::AnyKey& k) {
        EXPECT_EQ(keys::type_spelled(k.spelling()), k.type) << k.spelling();
    });
    for (const char* stray : {"cnt_gun0", "cnt_gun81", "cnt_gun01", "cnt_gun", "e_", "hand_enhence",
                              "supply11_cnt", "supply1", "ruby2", "", "order_num-1"})
        EXPECT_EQ(keys::type_spelled(stray), std::nullopt) << stray;
}

TEST(StoreKeys, AFamilyMakesAKeyForAnyNumber) {
    // A corrupt store or table may ask past a family's range; the key is made all the same and
    // reads as missing.
    EXPECT_EQ(keys::has(Kind::knife, 0).name(), "has_knife0");
    EXPECT_EQ(keys::has(Kind::small_gun, -2147483648LL).name(), "has_small_gun-2147483648");
    EXPECT_EQ(keys::supply_cnt(INT64_MIN).name(), "supply-9223372036854775808_cnt");
    EXPECT_EQ(keys::kind_named("small_gun"), Kind::small_gun);
    EXPECT_EQ(keys::kind_named("bullet"), std::nullopt);
}

}  // namespace
