/*
 * Pins the dot-separated login record: the layout table of its 79 fields, the composer that builds
 * the text from a map of keys to values, and the checker that accepts or refuses a finished text.
 * The composer answers with an optional that is empty on refusal and puts the reason into the
 * error string, while the checker answers with a bool. One record composed from the fixture values
 * is the base of the checker tests, which cut it, lengthen it or replace one field at a time.
 */
#include "common/account/login_record.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using rules::LoginParse;

// A failed compose is reported here but does not stop the calling test, which then goes on with an
// empty record. The 45 comes back as field 61 of the record.
std::string fixture_record() {
    std::string error;
    auto record = rules::compose_login_record(rules::login_fixture_values(), 45, &error);
    EXPECT_TRUE(record) << error;
    return record.value_or("");
}

TEST(SharedLoginRecord, LayoutMatchesTheClientsKeys) {
    const auto& f = rules::login_fields();
    // Must stop the test on a mismatch, because the lines below index up to field 78.
    ASSERT_EQ(f.size(), rules::kLoginFieldCount);
    EXPECT_EQ(f[0].keys, std::vector<std::string>{"gold"});
    EXPECT_EQ(f[4].keys.size(), 40u);
    EXPECT_EQ(f[4].keys.back(), "cnt_gun40");
    // The group sizes cut the flat key list into runs: the first two take 30 + 30 keys, so
    // keys[60] opens the third, "has_gun1". That run holds 40 keys, and field 51 goes on from 41.
    EXPECT_EQ(f[11].groups, (std::vector<std::size_t>{30, 30, 40, 30, 30, 30, 30}));
    EXPECT_EQ(f[11].keys[60], "has_gun1");
    EXPECT_EQ(f[24].keys, std::vector<std::string>{"login_code"});
    EXPECT_EQ(f[42].keys[4], "jjambab_lv");
    EXPECT_TRUE(f[49].raise_zero_to_one);
    EXPECT_EQ(f[51].keys.front(), "has_gun41");
    EXPECT_EQ(f[51].keys.back(), "has_gun80");
    EXPECT_EQ(f[61].parse, LoginParse::unstored);
    EXPECT_EQ(f[75].keys.front(), "order_num16");
    EXPECT_EQ(f[77].prefix, "jr_level");
    EXPECT_EQ(f[78].keys.back(), "has_small_gun70");
    // Progress steps run 1 to 61 without a gap.
    int expect = 1;
    for (const auto& field : f) {
        if (field.progress) {
            // The expected number moves on only at fields with a nonzero step, so a repeated,
            // skipped or misplaced step fails here.
            EXPECT_EQ(field.progress, expect++);
        }
    }
    EXPECT_EQ(expect, 62);
}

TEST(SharedLoginRecord, FixtureComposesToACheckedRecord) {
    std::string record = fixture_record();
    std::string error;
    EXPECT_TRUE(rules::check_login_record(record, &error)) << error;
    auto fields = rules::split(record, ".");
    ASSERT_EQ(fields.size(), 79u);
    EXPECT_EQ(fields[0], "123456789012345678901234567890");
    EXPECT_EQ(fields[12], "테스트용사");
    EXPECT_EQ(fields[15], "137");
    EXPECT_EQ(rules::split(fields[11], "/").size(), 7u);
    EXPECT_EQ(rules::split(fields[16], ",").size(), 90u);
    EXPECT_EQ(fields[61], "45");
    EXPECT_EQ(rules::split(fields[14], "/").size(), 3u);
}

TEST(SharedLoginRecord, FirstRunValuesFollowAFreshInstallation) {
    const auto& v = rules::first_run_login_values();
    // The composer refuses a map that lacks a key, so a new layout key also needs a first-run
    // value.
    for (const auto& key : rules::login_keys()) EXPECT_TRUE(v.count(key)) << key;
    EXPECT_EQ(v.at("step"), "1");
    EXPECT_EQ(v.at("cnt_gun1"), "1");
    EXPECT_EQ(v.at("has_knife1"), "1");
    EXPECT_EQ(v.at("cnt_gun2"), "0");
    EXPECT_EQ(v.at("e_small_gun"), "0");
    EXPECT_EQ(v.at("gold"), "0");
    EXPECT_EQ(v.at("enhence7_lv"), "1");
    EXPECT_EQ(v.at("enhence9_lv"), "1");
    EXPECT_EQ(v.at("nickname"), "");
    EXPECT_EQ(v.at("has_gun80"), "0");
    std::string error;
    auto record = rules::compose_login_record(v, 0, &error);
    ASSERT_TRUE(record) << error;
    EXPECT_TRUE(rules::check_login_record(*record, &error)) << error;
}

TEST(SharedLoginRecord, ComposerRefusesValuesThatBreakTheGrammar) {
    struct Case {
        const char* key;
        const char* value;
    };
    // Each case spoils one key in a fresh copy of the fixture. A dot would split the nickname into
    // two fields, and 99999999999 is beyond a 32-bit integer.
    const Case cases[] = {
        {"nickname", "a.b"}, {"gold", "12a"},          {"gold", ""},         {"step", "1.5"},
        {"cnt_gun3", "1,2"}, {"kills", "99999999999"}, {"total_kills", "-"},
    };
    for (const auto& c : cases) {
        auto v = rules::login_fixture_values();
        v[c.key] = c.value;
        std::string error;
        EXPECT_FALSE(rules::compose_login_record(v, 0, &error)) << c.key << "=" << c.value;
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
    }
    auto v = rules::login_fixture_values();
    v.erase("jr_point");
    EXPECT_FALSE(rules::compose_login_record(v, 0));
}

TEST(SharedLoginRecord, CheckRefusesMalformedRecords) {
    std::string good = fixture_record();
    auto fields = rules::split(good, ".");
    // Rebuilds the record with field i replaced. The text goes in as it is, so a dot inside it
    // would also change the field count.
    auto with = [&](std::size_t i, std::string text) {
        std::string out;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (k) out += ".";
            out += k == i ? text : std::string(fields[k]);
        }
        return out;
    };
    EXPECT_FALSE(rules::check_login_record(good.substr(0, good.rfind('.'))));  // 78 fields
    EXPECT_FALSE(rules::check_login_record(good + ".0"));                      // 80 fields
    EXPECT_FALSE(rules::check_login_record(""));
    EXPECT_FALSE(rules::check_login_record(with(2, "1,2,3")));  // 3 of 30 counts
    EXPECT_FALSE(rules::check_login_record(with(15, "x")));
    EXPECT_FALSE(rules::check_login_record(with(0, "1e5")));
    EXPECT_FALSE(rules::check_login_record(with(10, "0,0,0,0")));  // fewer than 5 equipped
    EXPECT_FALSE(rules::check_login_record(with(11, "0/0")));
    // A gap between commas is refused, although a wholly empty list passes below.
    EXPECT_FALSE(rules::check_login_record(with(7, "1,,2")));
    // What the client tolerates.
    EXPECT_TRUE(rules::check_login_record(with(7, "")));  // an open list with no entries
    EXPECT_TRUE(rules::check_login_record(with(7, "1,2,3,4")));
    EXPECT_TRUE(rules::check_login_record(with(10, "0,1,2,3,4")));
    EXPECT_TRUE(rules::check_login_record(with(15, " 12 ")));
    EXPECT_TRUE(rules::check_login_record(with(17, "1,2,3,4,5,6,7,8,9")));  // extra entries ignored
}

}  // namespace
