#include "server/convention.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/base/md5.hpp"
#include "server/query.hpp"
#include "server/settings.hpp"

namespace {

using server::KeyRecipe;
using server::Query;

TEST(ServerQuery, DecodesPercentEscapesAndKeepsTheOrder) {
    auto q = server::parse_query("gid=g%20123&nickname=%ED%85%8C%EC%8A%A4%ED%8A%B8&a=1%2B2&b=x+y&empty=");
    // A refused query yields no value, so this has to stop the test before q is used.
    ASSERT_TRUE(q);
    ASSERT_EQ(q->pairs().size(), 5u);
    EXPECT_EQ(q->pairs()[0].first, "gid");
    EXPECT_EQ(q->value("gid"), "g 123");
    EXPECT_EQ(q->value("nickname"), "테스트");
    EXPECT_EQ(q->value("a"), "1+2");
    EXPECT_EQ(q->value("b"), "x+y");  // "+" is data; a blank travels as %20
    EXPECT_TRUE(q->has("empty"));
    // A missing name and an empty value both read as empty text; has is what tells them apart.
    EXPECT_EQ(q->value("missing"), "");
    EXPECT_EQ(server::parse_query("", {})->pairs().size(), 0u);
    // Empty stretches between or after "&" are skipped, not treated as malformed, so two pairs
    // remain.
    EXPECT_EQ(server::parse_query("a=1&&b=2&", {})->pairs().size(), 2u);
    // The last argument turns on form reading, where "+" becomes a blank. Chat messages rely on
    // that reading.
    EXPECT_EQ(server::parse_query("m=a+b", {}, nullptr, true)->value("m"), "a b");
    // The length is given because a plain literal would end at the zero byte. The parser keeps
    // that byte, and valid_gid below refuses it in a gid.
    EXPECT_EQ(server::parse_query("g=%00x")->value("g"), std::string("\0x", 2));
}

TEST(ServerQuery, RefusesMalformedForms) {
    // In turn: no "=", a second pair without one, an empty name, escapes cut short or not hex, a
    // name given twice, and a broken escape inside a name.
    const char* bad[] = {"a", "a=1&b", "=1", "a=%4", "a=%zz", "a=%", "a=1&a=2", "%4=1"};
    for (const char* raw : bad) {
        std::string error;
        EXPECT_FALSE(server::parse_query(raw, {}, &error)) << raw;
        EXPECT_FALSE(error.empty());
    }
    server::QueryLimits limits;
    limits.max_pairs = 3;
    // The limit is inclusive: with max_pairs at 3, three pairs pass and a fourth is refused.
    EXPECT_TRUE(server::parse_query("a=1&b=2&c=3", limits));
    EXPECT_FALSE(server::parse_query("a=1&b=2&c=3&d=4", limits));
    limits.max_length = 10;
    // A single pair, so the pair limit cannot be the cause; the text is 13 characters long against
    // a limit of 10.
    EXPECT_FALSE(server::parse_query("a=12345678901", limits));
}

TEST(ServerConvention, EveryKeyRecipe) {
    auto q = [](std::initializer_list<Query::Pair> p) { return Query(std::vector<Query::Pair>(p)); };
    struct Case {
        KeyRecipe recipe;
        Query query;
        // The joined text before hashing, written out by hand so that the order of the fields is
        // tested too.
        std::string digest_of;
    };
    // Order and choice of fields differ by recipe. Ruby comes before gid, so "0" and "g123" give
    // "0g123"; a nickname change signs the old name, not the new one; gacha joins count and keynum
    // and leaves tab out.
    const Case cases[] = {
        {KeyRecipe::standard, q({{"gid", "g123"}, {"ruby", "0"}}), "0g123"},
        {KeyRecipe::standard, q({{"gid", "g123"}}), "g123"},  // a missing ruby is the empty text
        {KeyRecipe::nickname, q({{"gid", "g1"}, {"nickname", "용사"}}), "g1용사"},
        {KeyRecipe::nickname_change, q({{"gid", "g1"}, {"chg_nickname", "새"}, {"nickname", "옛"}}), "g1옛"},
        {KeyRecipe::notice, q({{"keynum", "321"}, {"estrRuby", "50"}}), "50321"},
        {KeyRecipe::gacha, q({{"count", "10"}, {"tab", "3"}, {"keynum", "777"}}), "10777"},
        {KeyRecipe::signed_form, q({{"gid", "g1"}, {"ruby", "5"}, {"strSubKey", "g1ab12"}}), "5g1ab12"},
    };
    for (const auto& c : cases) {
        std::string want = engine::md5_hex(c.digest_of);
        EXPECT_EQ(server::expected_key(c.recipe, c.query), want) << c.digest_of;
        auto pairs = c.query.pairs();
        pairs.emplace_back("Key", want);
        EXPECT_TRUE(server::key_matches(c.recipe, Query(pairs))) << c.digest_of;
        // The same query with a digest of slightly different text, so a mere presence check on Key
        // would fail here.
        pairs.back().second = engine::md5_hex(c.digest_of + "x");
        EXPECT_FALSE(server::key_matches(c.recipe, Query(pairs))) << c.digest_of;
        EXPECT_FALSE(server::key_matches(c.recipe, c.query)) << "no Key at all";
    }
    EXPECT_TRUE(server::key_matches(KeyRecipe::none, Query()));
    // The signed form's strSubKey must start with the gid, even with a matching digest.
    Query other({{"gid", "g1"}, {"ruby", "5"}, {"strSubKey", "g2ab"}, {"Key", engine::md5_hex("5g2ab")}});
    EXPECT_FALSE(server::key_matches(KeyRecipe::signed_form, other));
}

TEST(ServerConvention, LoginCodesAreFreshHexWithoutADot) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string code = server::new_login_code();
        ASSERT_EQ(code.size(), 32u);
        // The login record is split on "." to find the code, as the crash test does, so a dot
        // inside a code would shift the fields after it.
        EXPECT_EQ(code.find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(code);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_TRUE(server::same_secret("abc", "abc"));
    EXPECT_FALSE(server::same_secret("abc", "abd"));
    // A correct beginning is not enough: the lengths must match as well.
    EXPECT_FALSE(server::same_secret("abc", "ab"));
}

TEST(ServerConvention, GidRule) {
    EXPECT_TRUE(server::valid_gid("g123"));
    // Quotes and SQL text are allowed in a gid. What is refused is an empty gid, a zero byte, a
    // line break and a length of 129.
    EXPECT_TRUE(server::valid_gid("a'b\";DROP TABLE accounts;--"));
    EXPECT_FALSE(server::valid_gid(""));
    EXPECT_FALSE(server::valid_gid(std::string("a\0b", 3)));
    EXPECT_FALSE(server::valid_gid("a\nb"));
    EXPECT_FALSE(server::valid_gid(std::string(129, 'g')));
}

TEST(ServerSettings, EnvironmentThenCommandLine) {
    std::map<std::string, std::string> env = {
        {"IDLEFIRE_SERVER_PORT", "9000"},
        {"IDLEFIRE_SERVER_MAINTENANCE_MESSAGE", "점검 중<br>곧 돌아옵니다"}};
    // Stands in for the system call and returns null for an unset name. The pointer leads into
    // env, so env has to outlive the parsing.
    auto getenv = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    server::Settings s;
    std::string error;
    // Covers both ways of giving a value, "--db=x.db" and "--version-code 316", and the bare
    // "--maintenance", which takes no value and sets 1.
    ASSERT_TRUE(server::parse_settings(
        {"--db=x.db", "--version-code", "316", "--maintenance", "--maintenance-time", "오후 3시"}, getenv, s,
        error))
        << error;
    EXPECT_EQ(s.port, 9000);
    EXPECT_EQ(s.db_path, "x.db");
    EXPECT_EQ(s.version_code, 316);
    EXPECT_EQ(s.maintenance, 1);
    EXPECT_EQ(s.maintenance_message, "점검 중<br>곧 돌아옵니다");
    EXPECT_EQ(s.maintenance_time, "오후 3시");
    EXPECT_EQ(s.address, "127.0.0.1");

    server::Settings t;
    ASSERT_TRUE(server::parse_settings(
        {"--port", "1234", "--threads=3", "--max-per-address=0", "--request-deadline=4"}, getenv, t, error));
    // The environment still says 9000; the command line wins.
    EXPECT_EQ(t.port, 1234);
    EXPECT_EQ(t.threads, 3);
    // 0 is a valid value for this setting, while idle-timeout refuses it in the list below.
    EXPECT_EQ(t.max_per_address, 0);
    EXPECT_EQ(t.request_deadline, 4);

    // One fault for each entry, such as a port above 65535, digits followed by a letter, an
    // unknown name, a missing value or a comma in the message.
    const std::vector<std::string> bad[] = {
        {"--port=70000"}, {"--port=12x"},       {"--nope=1"},    {"--db"}, {"--maintenance-message=a,b"},
        {"stray"},        {"--idle-timeout=0"}, {"--threads=-1"}};
    for (const auto& args : bad) {
        server::Settings u;
        // A null getenv is accepted and means no environment, so the refusal comes from the
        // arguments alone.
        EXPECT_FALSE(server::parse_settings(args, nullptr, u, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
