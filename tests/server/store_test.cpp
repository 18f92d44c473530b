#include "server/store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "support.hpp"

namespace {

using server::Store;
using server::Tx;
using server_test::TempDir;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void sql(const std::string& path, const char* text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, text, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(ServerStore, MigratesAFreshFileAndReopensIt) {
    TempDir dir;
    std::string error;
    {
        auto store = Store::open(dir.file("s.db"), error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->schema_version(), Store::latest_schema_version());
        ASSERT_TRUE(store->write(
            [](Tx& tx) { tx.create_account("g1", "dev", "code1", rules::first_run_login_values()); }));
    }
    auto again = Store::open(dir.file("s.db"), error);
    ASSERT_TRUE(again) << error;
    std::int64_t count = 0;
    ASSERT_TRUE(again->read([&](Tx& tx) { count = tx.account_count(); }));
    EXPECT_EQ(count, 1);
}

TEST(ServerStore, RefusesFilesItDoesNotOwnAndLeavesThemAlone) {
    TempDir dir;
    std::string error;
    {
        std::ofstream(dir.file("junk.db"), std::ios::binary) << std::string(5000, 'x');
        std::string before = read_file(dir.file("junk.db"));
        EXPECT_FALSE(Store::open(dir.file("junk.db"), error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(read_file(dir.file("junk.db")), before);
    }
    sql(dir.file("other.db"), "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
    EXPECT_FALSE(Store::open(dir.file("other.db"), error));
    EXPECT_NE(error.find("not this server"), std::string::npos) << error;

    {
        auto s = Store::open(dir.file("newer.db"), error);
        ASSERT_TRUE(s);
    }
    sql(dir.file("newer.db"), "UPDATE schema_version SET version = 99;");
    EXPECT_FALSE(Store::open(dir.file("newer.db"), error));
    EXPECT_NE(error.find("99"), std::string::npos) << error;
}

TEST(ServerStore, ValuesRoundTripAndServerKeysStayServers) {
    TempDir dir;
    std::string error;
    auto store = Store::open(dir.file("s.db"), error);
    ASSERT_TRUE(store) << error;
    server::Values got;
    ASSERT_TRUE(store->write([&](Tx& tx) {
        auto a = tx.create_account("g1", "dev", "code1", rules::first_run_login_values());
        tx.put_values(a.id, {{"gold", "123456789012345678901"},
                             {"step", "77"},
                             {"nickname", "해커"},
                             {"black", "0"},
                             {"login_code", "mine"},
                             {"odd'key;", "v\"al'ue"}});
        got = tx.load_values(*tx.find_account("g1"));
    }));
    EXPECT_EQ(got.at("gold"), "123456789012345678901");
    EXPECT_EQ(got.at("step"), "77");
    EXPECT_EQ(got.at("nickname"), "");         // only the nickname script sets it
    EXPECT_EQ(got.at("login_code"), "code1");  // only the login sets it
    EXPECT_EQ(got.at("odd'key;"), "v\"al'ue");
    EXPECT_EQ(got.at("cnt_helmet1"), "1");

    // A failing transaction leaves nothing behind.
    EXPECT_FALSE(store->write(
        [&](Tx& tx) {
            tx.put_values(tx.find_account("g1")->id, {{"gold", "5"}});
            tx.put_values(tx.find_account("g1")->id, {{"step", "not a number"}});
        },
        &error));
    ASSERT_TRUE(store->read([&](Tx& tx) { got = tx.load_values(*tx.find_account("g1")); }));
    EXPECT_EQ(got.at("gold"), "123456789012345678901");
}

TEST(ServerStore, RanksByStepTiesToTheOlderAccount) {
    TempDir dir;
    std::string error;
    auto store = Store::open(dir.file("s.db"), error);
    ASSERT_TRUE(store);
    std::map<std::string, std::int64_t> rank;
    ASSERT_TRUE(store->write([&](Tx& tx) {
        const std::pair<const char*, const char*> steps[] = {
            {"a", "10"}, {"b", "30"}, {"c", "10"}, {"d", "5"}};
        for (auto [gid, step] : steps) {
            auto values = rules::first_run_login_values();
            values["step"] = step;
            tx.create_account(gid, "", "", values);
        }
        for (const char* gid : {"a", "b", "c", "d"}) rank[gid] = tx.rank_of(*tx.find_account(gid));
    }));
    EXPECT_EQ(rank["b"], 1);
    EXPECT_EQ(rank["a"], 2);
    EXPECT_EQ(rank["c"], 3);
    EXPECT_EQ(rank["d"], 4);
}

}  // namespace
