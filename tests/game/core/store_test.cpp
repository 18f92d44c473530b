/*
 * Checks the typed layer over the preferences: a key carries its value type, so a wrong type is
 * stopped at compile time for fixed keys and by a false result for keys named at run time. The
 * static assertions cover the first half, and the tests the second, together with what lands in
 * the raw store. Big integers are kept there as decimal text, which is why reading one can fail.
 */
#include "game/core/store.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/base/bigint.hpp"
#include "engine/engine.hpp"

namespace store = game::store;
using engine::BigInt;
using keys::Kind;

namespace {

// What the compiler lets through: a value of the key's type, or one that converts without narrowing.
template <class K, class V>
concept Settable = requires(const K& k, V v) {
    // A call that does not fit makes the concept false instead of breaking the build, which holds
    // as long as set() rejects the type in its declaration and not inside its body.
    store::set(k, v);
};
static_assert(Settable<keys::Key<std::int32_t>, int>);
static_assert(Settable<keys::Key<std::int32_t>, bool>);
// A wider type is refused even when the value would fit, because the check sees types and not
// values.
static_assert(!Settable<keys::Key<std::int32_t>, std::int64_t>);
static_assert(!Settable<keys::Key<std::int32_t>, std::size_t>);
static_assert(!Settable<keys::Key<std::int32_t>, std::string>);
// A signed value is refused as well: a negative one would wrap to a huge number.
static_assert(!Settable<keys::Key<std::uint64_t>, int>);
static_assert(Settable<keys::Key<engine::BigInt>, std::int64_t>);
static_assert(!Settable<keys::Key<engine::BigInt>, std::string>);
static_assert(!Settable<keys::Key<engine::BigInt>, double>);
static_assert(Settable<keys::Key<std::string>, const char*>);
static_assert(!Settable<keys::Key<std::string>, int>);
static_assert(std::is_same_v<decltype(store::get(keys::step)), std::int32_t>);
static_assert(std::is_same_v<decltype(store::get(keys::gold)), BigInt>);
static_assert(std::is_same_v<decltype(store::get(keys::chatting_idx)), std::uint64_t>);

class StoreTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::Prefs& prefs = eng.prefs;
};

TEST_F(StoreTest, EachKeyIsWrittenWithItsType) {
    store::set(keys::step, 12);
    store::set(keys::chatting_idx, std::uint64_t{1} << 40);
    store::set(keys::nickname, "용사");
    // Thirty digits are far beyond 64 bits, so the exact text below shows that nothing was rounded
    // on the way.
    store::set(keys::gold, BigInt::parse("123456789012345678901234567890").value());
    store::set(keys::cnt(Kind::small_gun, 7), 3);
    EXPECT_EQ(prefs.entries().at("step"), engine::Prefs::Value(std::int32_t{12}));
    EXPECT_EQ(prefs.entries().at("chatting_idx"), engine::Prefs::Value(std::uint64_t{1} << 40));
    EXPECT_EQ(prefs.get_text("nickname"), "용사");
    EXPECT_EQ(prefs.get_text("gold"), "123456789012345678901234567890");
    EXPECT_EQ(prefs.get_int("cnt_small_gun7"), 3);
    EXPECT_FALSE(prefs.dirty());  // set() does not save
    // save() writes like set() and also marks the store dirty; dirty thus means that saving was
    // asked for, not that a value changed.
    store::save(keys::kills, 4);
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(store::get(keys::kills), 4);
    store::erase(keys::kills);
    EXPECT_FALSE(store::has(keys::kills));
}

TEST_F(StoreTest, ABrokenBigIntegerReadsZeroAndIsLeftAsItIs) {
    for (const char* bad : {"abc", "12a", " 5", "1.5", "--3"}) {
        prefs.set_text("gold", bad);
        // Three ways to read the same text: get() falls back to zero, parsed() reports that there
        // is no number, and text() returns it raw. Code that adds to a value needs parsed(), or it
        // would overwrite the broken text with a fresh sum.
        EXPECT_EQ(store::get(keys::gold), BigInt()) << bad;
        EXPECT_EQ(store::parsed(keys::gold), std::nullopt) << bad;
        EXPECT_EQ(store::text(keys::gold), bad);  // the text as stored
        EXPECT_EQ(prefs.get_text("gold"), bad);
    }
    prefs.delete_key("gold");
    EXPECT_EQ(store::get(keys::gold), BigInt());
    EXPECT_EQ(store::parsed(keys::gold), std::nullopt);  // nothing to add to
    prefs.set_text("gold", "-42");
    EXPECT_EQ(store::parsed(keys::gold), BigInt(-42));
}

TEST_F(StoreTest, ACounterAddIsHeldToTheRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    EXPECT_TRUE(store::add(keys::dun_ticket, 5));  // missing counts as 0
    EXPECT_EQ(prefs.get_int("dun_ticket"), 5);
    EXPECT_TRUE(store::add(keys::dun_ticket, -8));
    EXPECT_EQ(prefs.get_int("dun_ticket"), -3);
    prefs.set_int("dun_ticket", kMax - 1);
    // One past the maximum: the value is held at the limit and still written, and false tells that
    // part of the amount was lost.
    EXPECT_FALSE(store::add(keys::dun_ticket, 2));
    EXPECT_EQ(prefs.get_int("dun_ticket"), kMax);
    // The most negative 64-bit amount must be clamped without the sum overflowing first.
    EXPECT_FALSE(store::add(keys::dun_ticket, std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(prefs.get_int("dun_ticket"), kMin);
    // The full width of the range, 4294967295, needs 64 bits. Added to the minimum it lands
    // exactly on the maximum, so nothing is cut and the result is true.
    EXPECT_TRUE(store::add(keys::dun_ticket, std::int64_t{kMax} - kMin));
    EXPECT_EQ(prefs.get_int("dun_ticket"), kMax);
}

TEST_F(StoreTest, AMixedTableValueIsWrittenOnlyWithItsKeysType) {
    EXPECT_TRUE(store::put(prefs, "has_gun41", std::int32_t{1}));
    EXPECT_TRUE(store::put(prefs, "total_kills", std::string("900000000000000000001")));
    EXPECT_TRUE(store::put(prefs, keys::AnyKey(keys::chatting_idx), std::uint64_t{7}));
    EXPECT_EQ(prefs.get_int("has_gun41"), 1);
    EXPECT_EQ(prefs.get_text("total_kills"), "900000000000000000001");
    EXPECT_EQ(prefs.get_u64("chatting_idx"), 7u);

    EXPECT_FALSE(store::put(prefs, "step", std::string("5")));         // an int key
    // Text for a big-integer key is parsed before it is written, unlike the direct set_text calls
    // above, which can store anything.
    EXPECT_FALSE(store::put(prefs, "gold", std::string("five")));      // not a decimal integer
    EXPECT_FALSE(store::put(prefs, "chatting_idx", std::int32_t{1}));  // the 64-bit kind
    EXPECT_FALSE(store::put(prefs, "stpe", std::int32_t{1}));          // no such key
    EXPECT_FALSE(prefs.has_key("step"));
    EXPECT_FALSE(prefs.has_key("gold"));
    EXPECT_FALSE(prefs.has_key("stpe"));
    // A refused write leaves the earlier value in place.
    EXPECT_EQ(prefs.get_u64("chatting_idx"), 7u);
}

}  // namespace
