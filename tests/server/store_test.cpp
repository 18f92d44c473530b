/*
 * Runs server::Store against real SQLite files in temporary folders: opening, migrating and
 * refusing files, storing values, ranking, staged writes, upload pairs, and commits from many
 * threads. The tests reach the data through read and write, which hand a Tx to a lambda and return
 * whether the transaction went through. Older layouts are built by running SQL text straight into
 * a file before Store opens it. Damage and odd version numbers are put in the same way, once the
 * store that made the file has gone out of scope. The last test covers ordering instead: when
 * answers may leave relative to the flush of a commit.
 */
#include "server/store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support.hpp"

namespace {

using server::Store;
using server::Tx;
using server_test::TempDir;

// Binary mode keeps the bytes as they are, so two reads can be compared for an untouched file. A
// file that cannot be opened reads as an empty string.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Works on the file through its own connection, past the store, and takes several statements in
// one text. A failed ASSERT returns from this helper only: the test is marked as failed, but its
// next lines still run.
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
        // The inner block lets go of this store before the file is opened a second time, so the
        // account counted below has to come from the file.
        auto store = Store::open(dir.file("s.db"), error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->schema_version(), Store::latest_schema_version());
        ASSERT_TRUE(store->write(
            [](Tx& tx) { tx.create_account("g1", "dev", "code1", rules::first_run_login_values()); }));
    }
    // Opening a file already at the latest schema must leave its rows as they are: still one
    // account, neither lost nor doubled.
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
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before read_file takes its copy. The content has no SQLite header.
        std::ofstream(dir.file("junk.db"), std::ios::binary) << std::string(5000, 'x');
        std::string before = read_file(dir.file("junk.db"));
        EXPECT_FALSE(Store::open(dir.file("junk.db"), error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(read_file(dir.file("junk.db")), before);
    }
    // Unlike the junk file this is a valid SQLite database, only with somebody else's table in it,
    // so the refusal has to come from looking at its schema.
    sql(dir.file("other.db"), "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
    EXPECT_FALSE(Store::open(dir.file("other.db"), error));
    EXPECT_NE(error.find("not this server"), std::string::npos) << error;

    {
        auto s = Store::open(dir.file("newer.db"), error);
        ASSERT_TRUE(s);
    }
    // The store itself made this file, so the version is the only thing wrong with it. The message
    // has to name the 99 it found, which tells this refusal from the one for a foreign file.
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
        // One put mixes ordinary keys with two the store keeps for itself, nickname and
        // login_code. Those two are passed over without failing the put: the transaction succeeds
        // and the rest is stored. The gold has 21 digits, more than a 64-bit integer holds, so it
        // must travel as text.
        tx.put_values(a.id, {{"gold", "123456789012345678901"},
                             {"step", "77"},
                             {"nickname", "해커"},
                             {"black", "0"},
                             {"login_code", "mine"},
                             {"odd'key;", "v\"al'ue"}});
        // Loaded inside the same write, so a transaction sees its own changes before they are
        // committed.
        got = tx.load_values(*tx.find_account("g1"));
    }));
    EXPECT_EQ(got.at("gold"), "123456789012345678901");
    EXPECT_EQ(got.at("step"), "77");
    EXPECT_EQ(got.at("nickname"), "");         // only the nickname script sets it
    EXPECT_EQ(got.at("login_code"), "code1");  // only the login sets it
    // The quotes and the semicolon would break a statement glued together from text; key and value
    // must come back character for character.
    EXPECT_EQ(got.at("odd'key;"), "v\"al'ue");
    // This key was not in the put: changing some values leaves the others readable.
    EXPECT_EQ(got.at("cnt_helmet1"), "1");

    // A failing transaction leaves nothing behind.
    EXPECT_FALSE(store->write(
        [&](Tx& tx) {
            // This put is valid by itself. The bad step in the next one fails the whole
            // transaction, so the gold must read as the 21 digits again and not as 5.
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
        // The accounts are created in this order, which makes a older than c. With steps 10, 30,
        // 10 and 5, b comes first, a and c tie behind it with a ahead, and d is last.
        for (auto [gid, step] : steps) {
            auto values = rules::first_run_login_values();
            values["step"] = step;
            tx.create_account(gid, "", "", values);
        }
        // Ranks are asked for before the commit, so whatever the ranking counts from must follow
        // each insert at once.
        for (const char* gid : {"a", "b", "c", "d"}) rank[gid] = tx.rank_of(*tx.find_account(gid));
    }));
    EXPECT_EQ(rank["b"], 1);
    EXPECT_EQ(rank["a"], 2);
    EXPECT_EQ(rank["c"], 3);
    EXPECT_EQ(rank["d"], 4);
}

// A database as the first version of this server left it in a player's data folder.
const char* const kVersionOne = R"sql(
CREATE TABLE schema_version (version INTEGER NOT NULL);
INSERT INTO schema_version VALUES (1);
CREATE TABLE accounts (
    id INTEGER PRIMARY KEY,
    gid TEXT NOT NULL UNIQUE,
    login_code TEXT NOT NULL DEFAULT '',
    device_id TEXT NOT NULL DEFAULT '',
    black INTEGER NOT NULL DEFAULT 0,
    black_code INTEGER NOT NULL DEFAULT 0,
    nickname TEXT NOT NULL DEFAULT '',
    usertag TEXT NOT NULL DEFAULT '',
    nick_tickets INTEGER NOT NULL DEFAULT 0,
    step INTEGER NOT NULL DEFAULT 1,
    created_at INTEGER NOT NULL DEFAULT 0,
    last_login_at INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX accounts_nickname ON accounts(nickname) WHERE nickname <> '';
CREATE UNIQUE INDEX accounts_usertag ON accounts(usertag) WHERE usertag <> '';
CREATE INDEX accounts_step ON accounts(step, id);
CREATE TABLE account_values (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (account_id, key)
) WITHOUT ROWID;
INSERT INTO accounts (id, gid, login_code, nickname, usertag, step) VALUES
    (1, 'g1', 'code1', '용사', '12345678', 137), (2, 'g2', 'code2', '', '', 5), (3, 'g3', '', '', '', 1);
INSERT INTO account_values VALUES
    (1, 'gold', '98765432109876543210'), (1, 'cnt_gun3', '4'), (1, 'has_gun3', '1'), (1, 'collect_90', '2'),
    (1, 'order_num16', '7'), (1, 'odd''key;', 'v"al''ue'), (2, 'ruby', '55'), (2, 'mission_1', '3');
)sql";

TEST(ServerStore, MigratesADatabaseOfTheFirstVersionKeepingEveryValue) {
    TempDir dir;
    const std::string path = dir.file("player.db");
    // The file is built at schema 1 without the store, so the open below has to do the whole
    // migration on real rows.
    sql(path, kVersionOne);
    std::string error;
    auto store = Store::open(path, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->schema_version(), Store::latest_schema_version());
    server::Values one, two, three;
    std::optional<server::Account> first;
    ASSERT_TRUE(store->read([&](Tx& tx) {
        first = tx.find_account("g1");
        one = tx.load_values(*first);
        two = tx.load_values(*tx.find_account("g2"));
        three = tx.load_values(*tx.find_account("g3"));
    }));
    // Twenty digits, again past 64 bits: a migration that went through an integer would change
    // this value.
    EXPECT_EQ(one.at("gold"), "98765432109876543210");
    EXPECT_EQ(one.at("cnt_gun3"), "4");
    EXPECT_EQ(one.at("has_gun3"), "1");
    EXPECT_EQ(one.at("collect_90"), "2");
    EXPECT_EQ(one.at("order_num16"), "7");
    EXPECT_EQ(one.at("odd'key;"), "v\"al'ue");
    // In the old layout step, nickname and login_code are columns of accounts, not rows of
    // account_values; load_values still returns them in the same map as the rest.
    EXPECT_EQ(one.at("step"), "137");
    EXPECT_EQ(one.at("nickname"), "용사");
    EXPECT_EQ(one.at("login_code"), "code1");
    EXPECT_EQ(one.at("cnt_helmet1"), "1") << "a key never stored reads as its first-run value";
    EXPECT_EQ(two.at("ruby"), "55");
    EXPECT_EQ(two.at("mission_1"), "3");
    // g3 had no rows in account_values at all, so an account without stored values must migrate
    // too and read as first-run values.
    EXPECT_EQ(three.at("gold"), "0");
    // The ranking's counts start from the accounts already there.
    ASSERT_TRUE(store->read([&](Tx& tx) {
        // The steps are 137, 5 and 1, so one account stands above g2. Asking for the top 5 of
        // three accounts gives three.
        EXPECT_EQ(tx.rank_of(*tx.find_account("g2")), 2);
        EXPECT_EQ(tx.top_ranked(5).size(), 3u);
    }));

    // Writable as any account, and the old rows are gone.
    ASSERT_TRUE(store->write([&](Tx& tx) { tx.put_values(first->id, {{"gold", "1"}, {"cnt_gun4", "2"}}); }));
    // A put after the migration replaces gold, adds cnt_gun4 and must keep the migrated cnt_gun3.
    ASSERT_TRUE(store->read([&](Tx& tx) { one = tx.load_values(*tx.find_account("g1")); }));
    EXPECT_EQ(one.at("gold"), "1");
    EXPECT_EQ(one.at("cnt_gun3"), "4");
    EXPECT_EQ(one.at("cnt_gun4"), "2");
    // Lets go of the store first, so the checks below look at the file as it was left, through a
    // connection with no settings of the store's.
    store.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Selecting from an empty table would still return SQLITE_OK; an error here means the table
    // itself is gone.
    EXPECT_NE(sqlite3_exec(db, "SELECT 1 FROM account_values", nullptr, nullptr, nullptr), SQLITE_OK);
    // Rewritten in the store's small pages (the file was made in SQLite's default ones), back
    // in the write-ahead log.
    auto pragma = [&](const char* text) {
        std::string got;
        sqlite3_exec(
            db, text,
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] ? values[0] : "";
                // Any other value would make sqlite3_exec stop with SQLITE_ABORT.
                return 0;
            },
            &got, nullptr);
        return got;
    };
    // Both the page size and the write-ahead mode are recorded in the database file, which is why
    // a fresh connection can report them.
    EXPECT_EQ(pragma("PRAGMA page_size"), "1024");
    EXPECT_EQ(pragma("PRAGMA journal_mode"), "wal");
    sqlite3_close(db);
}

// The steps of servers that took the notice, the coupons (2), the ranking (3) and the draw log (4)
// before they packed the values, as a game's data folder may keep them.
const char* const kUnpackedNotice = R"sql(
CREATE TABLE server_texts (name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE coupons (code TEXT PRIMARY KEY, kind INTEGER NOT NULL, name TEXT NOT NULL,
    amount INTEGER NOT NULL, grp INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE coupon_uses (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    code TEXT NOT NULL, grp INTEGER NOT NULL, used_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, code)) WITHOUT ROWID;
CREATE INDEX coupon_uses_group ON coupon_uses(account_id, grp);
INSERT INTO server_texts VALUES ('notice', '공지');
INSERT INTO coupons VALUES ('C1', 0, '루비', 100, 1);
INSERT INTO coupon_uses VALUES (1, 'C1', 1, 0);
UPDATE schema_version SET version = 2;
)sql";
// Runs on top of kUnpackedNotice. step_counts is filled from the accounts already there, here one
// each at 137, 5 and 1, and the triggers then keep it: a step going from 137 to 1 takes one off
// the first row and adds one to the other. A migration from here meets this table, its index and
// its triggers already in place.
const char* const kUnpackedRanking = R"sql(
CREATE INDEX accounts_rank ON accounts(step DESC, id);
CREATE TABLE step_counts (step INTEGER PRIMARY KEY, n INTEGER NOT NULL);
INSERT INTO step_counts (step, n) SELECT step, COUNT(*) FROM accounts GROUP BY step;
CREATE TRIGGER step_counts_insert AFTER INSERT ON accounts BEGIN
    INSERT INTO step_counts (step, n) VALUES (NEW.step, 1) ON CONFLICT(step) DO UPDATE SET n = n + 1;
END;
CREATE TRIGGER step_counts_delete AFTER DELETE ON accounts BEGIN
    UPDATE step_counts SET n = n - 1 WHERE step = OLD.step;
END;
CREATE TRIGGER step_counts_update AFTER UPDATE OF step ON accounts WHEN NEW.step <> OLD.step BEGIN
    UPDATE step_counts SET n = n - 1 WHERE step = OLD.step;
    INSERT INTO step_counts (step, n) VALUES (NEW.step, 1) ON CONFLICT(step) DO UPDATE SET n = n + 1;
END;
UPDATE schema_version SET version = 3;
)sql";
// Runs on top of kUnpackedRanking and leaves a single draw, for account 1, which is the one entry
// the test looks for.
const char* const kUnpackedDrawLog = R"sql(
CREATE TABLE garchar_log (id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE, at INTEGER NOT NULL,
    kind INTEGER NOT NULL, count INTEGER NOT NULL, grades TEXT NOT NULL, price INTEGER NOT NULL);
CREATE INDEX garchar_log_account ON garchar_log(account_id, id);
INSERT INTO garchar_log (account_id, at, kind, count, grades, price) VALUES (1, 5, 3, 1, '7', 10);
UPDATE schema_version SET version = 4;
)sql";

TEST(ServerStore, MigratesTheUnpackedLineWithItsNoticeCouponsRankingAndDrawLog) {
    // Each pass builds a new file that stops at schema 2, 3 or 4, so migration is entered from
    // each of these versions. The scripts must run in this order, since later ones use tables of
    // earlier ones and each sets the version it reaches.
    for (int reached : {2, 3, 4}) {
        SCOPED_TRACE("schema " + std::to_string(reached) + " of that line");
        TempDir dir;
        const std::string path = dir.file("player.db");
        sql(path, kVersionOne);
        sql(path, kUnpackedNotice);
        if (reached >= 3) sql(path, kUnpackedRanking);
        if (reached >= 4) sql(path, kUnpackedDrawLog);
        // The second round repeats the same checks on the migrated file, so the transaction below
        // has to leave the data as it found it.
        for (int open = 0; open < 2; ++open) {  // and opened again, as migrated
            std::string error;
            auto store = Store::open(path, error);
            ASSERT_TRUE(store) << error;
            EXPECT_EQ(store->schema_version(), Store::latest_schema_version());
            ASSERT_TRUE(store->write([&](Tx& tx) {
                auto g1 = tx.find_account("g1");
                EXPECT_EQ(tx.load_values(*g1).at("gold"), "98765432109876543210");
                EXPECT_EQ(tx.load_values(*tx.find_account("g2")).at("ruby"), "55");
                EXPECT_EQ(tx.server_text("notice"), "공지");
                EXPECT_TRUE(tx.coupon_used(g1->id, "C1"));
                EXPECT_EQ(tx.rank_of(*tx.find_account("g2")), 2);
                // g1 drops from 137 to 1, below g2 at 5, so g2 moves from rank 2 to 1 within the
                // transaction. This shows the counts follow updates after migration, whether or
                // not the file came with its own triggers.
                tx.put_values(g1->id, {{"step", "1"}});
                EXPECT_EQ(tx.rank_of(*tx.find_account("g2")), 1);
                // Puts the step back, or the next round would find g2 at rank 1 from the start.
                tx.put_values(g1->id, {{"step", "137"}});
                // Only a file that reached schema 4 brings a draw; from 2 or 3 the log must exist
                // after migration and be empty.
                EXPECT_EQ(tx.garchar_log(g1->id).size(), reached >= 4 ? 1u : 0u);
            }));
        }
    }
}

TEST(ServerStore, StagedValuesAreWrittenOnlyWhileTheAccountIsAtTheirRevision) {
    TempDir dir;
    std::string error;
    auto store = Store::open(dir.file("s.db"), error);
    ASSERT_TRUE(store) << error;
    server::Account a;
    ASSERT_TRUE(
        store->write([&](Tx& tx) { a = tx.create_account("g1", "", "c", rules::first_run_login_values()); }));
    server::StagedValues staged, unchanged;
    // Staging works in a read transaction: it prepares the rows to be written and remembers the
    // account's revision, but writes nothing yet.
    ASSERT_TRUE(store->read([&](Tx& tx) {
        staged = tx.stage_values(a.id, server::sorted_values({{"gold", "500"}, {"step", "9"}}));
        // These are the values the account already has, so neither a row nor a step is left to
        // write.
        unchanged = tx.stage_values(a.id, server::sorted_values({{"gold", "0"}, {"step", "1"}}));
    }));
    EXPECT_TRUE(unchanged.rows.empty() && !unchanged.step) << "staging what is stored changes nothing";
    // Changes a key the staged set does not touch. The revision belongs to the account as a whole,
    // so this is still enough to make the staged set stale.
    ASSERT_TRUE(store->write([&](Tx& tx) { tx.put_values(a.id, {{"kills", "3"}}); }));
    // Starts as true so that the false checked below can only come from put_staged_values.
    bool written = true;
    // A stale set is not an error: the transaction itself succeeds, and only the returned bool
    // says that nothing was written.
    ASSERT_TRUE(store->write([&](Tx& tx) { written = tx.put_staged_values(staged); }));
    EXPECT_FALSE(written) << "the account moved on since";
    server::Values v;
    ASSERT_TRUE(store->read([&](Tx& tx) { v = tx.load_values(*tx.find_account("g1")); }));
    // Neither gold nor step got in; a refused set must not be written in part.
    EXPECT_EQ(v.at("gold"), "0");
    EXPECT_EQ(v.at("step"), "1");
    EXPECT_EQ(v.at("kills"), "3");

    // Staging and putting in one transaction leaves no room for another write in between, so the
    // revision still matches.
    ASSERT_TRUE(store->write([&](Tx& tx) {
        written = tx.put_staged_values(
            tx.stage_values(a.id, server::sorted_values({{"gold", "500"}, {"step", "9"}})));
    }));
    EXPECT_TRUE(written);
    ASSERT_TRUE(store->read([&](Tx& tx) { v = tx.load_values(*tx.find_account("g1")); }));
    EXPECT_EQ(v.at("gold"), "500");
    EXPECT_EQ(v.at("step"), "9");
    EXPECT_EQ(v.at("kills"), "3");
}

TEST(ServerStore, ADamagedValueRowIsReportedNotGuessed) {
    TempDir dir;
    std::string error;
    {
        auto store = Store::open(dir.file("s.db"), error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(
            store->write([](Tx& tx) { tx.create_account("g1", "", "c", rules::first_run_login_values()); }));
    }
    // The row stays in place and is valid as far as SQLite can tell; only unpacking its data can
    // show the damage.
    sql(dir.file("s.db"), "UPDATE account_parts SET data = x'0105ff' WHERE part = 0");
    auto store = Store::open(dir.file("s.db"), error);
    // Opening does not look into the packed values, so the damage comes up at the first load.
    ASSERT_TRUE(store) << error;
    EXPECT_FALSE(store->read([](Tx& tx) { tx.load_values(*tx.find_account("g1")); }, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    // A write that changes one value must fail as well; going on would replace the damaged row
    // with values nobody had stored.
    EXPECT_FALSE(store->write(
        [](Tx& tx) {
            tx.put_values(tx.find_account("g1")->id, {{"cnt_gun1", "2"}});
        },
        &error));
}

TEST(ServerStore, UploadSignaturesCountWithinTheirSession) {
    TempDir dir;
    std::string error;
    auto store = Store::open(dir.file("s.db"), error);
    ASSERT_TRUE(store) << error;
    std::vector<bool> fresh;
    std::vector<bool> again;
    ASSERT_TRUE(store->write([&](Tx& tx) {
        auto a = tx.create_account("g1", "", "code-one", rules::first_run_login_values());
        // 200 pairs that differ in the first number, 10000000 to 10000199, each used for the first
        // time.
        for (int i = 0; i < 200; ++i) fresh.push_back(tx.use_upload_pair(a.id, 10000000 + i, 7));
        // The first two repeat pairs from the loop, the fourth and the last, so a pair must still
        // be remembered after 196 later ones. The third shares its first number with a used pair
        // but has 8 for 7, which makes it new.
        again = {tx.use_upload_pair(a.id, 10000003, 7), tx.use_upload_pair(a.id, 10000199, 7),
                 tx.use_upload_pair(a.id, 10000003, 8)};
        // A new login code starts a new session, in which the pair refused just above counts as
        // unused again.
        tx.set_login(a.id, "code-two", "");
        again.push_back(tx.use_upload_pair(a.id, 10000003, 7));
    }));
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), true), 200);
    EXPECT_EQ(again, (std::vector<bool>{false, false, true, true}));
}

TEST(ServerStore, WritesCommittedTogetherFailAlone) {
    TempDir dir;
    std::string error;
    auto store = Store::open(dir.file("s.db"), error);
    ASSERT_TRUE(store) << error;
    constexpr int kWrites = 64;
    std::vector<std::thread> threads;
    // Plain ints, because the threads write neighbouring elements at the same time and
    // vector<bool> packs several into one byte. The -1 matches neither result, so a slot that was
    // never set fails the check.
    std::vector<int> ok(kWrites, -1);
    for (int i = 0; i < kWrites; ++i) {
        threads.emplace_back([&, i] {
            ok[i] = store->write([i](Tx& tx) {
                tx.create_account("g" + std::to_string(i), "", "", {});
                // Thrown after the account is created, so there is something to undo. Of 0 to 63
                // this hits 3, 13, 23, 33, 43, 53 and 63: seven writes, which leaves 57 accounts.
                if (i % 10 == 3) throw std::runtime_error("this one fails");
            });
        });
    }
    for (auto& t : threads) t.join();
    std::int64_t count = 0;
    std::vector<bool> exists(kWrites);
    ASSERT_TRUE(store->read([&](Tx& tx) {
        count = tx.account_count();
        for (int i = 0; i < kWrites; ++i) exists[i] = tx.find_account("g" + std::to_string(i)).has_value();
    }));
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(ok[i], i % 10 != 3) << i;
        EXPECT_EQ(exists[i], i % 10 != 3) << i;
    }
    EXPECT_EQ(count, kWrites - 7);

    // A write that waits for another write from inside the writer would wait for ever: refused.
    bool inner = true;
    // The refusal comes back as false from the inner write, while the outer one goes on and
    // commits.
    ASSERT_TRUE(store->write([&](Tx&) { inner = store->write([](Tx&) {}, &error); }));
    EXPECT_FALSE(inner);
}

// A reader sees a commit before the log is on the disk: a reply built from a read waits for the
// flush of the writes under way, as their own answers do; with none under way it goes at once.
TEST(ServerStore, AReplyFromAReadWaitsForTheFlushOfTheWritesUnderWay) {
    TempDir dir;
    std::string error;
    auto store = Store::open(dir.file("s.db"), error);
    ASSERT_TRUE(store) << error;
    bool at_once = false;
    // Nothing is being written, so the callback has run by the time the call returns and can be
    // checked without waiting.
    store->when_durable([&] { at_once = true; });
    EXPECT_TRUE(at_once);

    std::mutex m;
    std::vector<std::string> order;
    std::promise<void> both;
    auto note = [&](const std::string& what) {
        std::lock_guard lock(m);
        order.push_back(what);
        // The size is 2 just once, so the promise is set a single time; setting it again would
        // throw.
        if (order.size() == 2) both.set_value();
    };
    store->submit(
        [&](Tx& tx) {
            tx.create_account("g1", "", "", {});
            // Registered from inside the transaction, so the write is certainly under way. It is
            // registered before the write's own answer is given and must still come after it.
            store->when_durable([&] { note("read"); });
        },
        [&](bool ok, const std::string&) { note(ok ? "write" : "failed"); });
    // Holds the test until both callbacks have reported, since they refer to its local variables.
    both.get_future().wait();
    EXPECT_EQ(order, (std::vector<std::string>{"write", "read"}));
}

}  // namespace
