// The store on SQLite: WAL; one writer connection on a thread of its own that commits a batch of
// transactions at once (each one a savepoint, so a failing one fails alone; a write with no other
// under way is committed on the thread that submits it, the same way), and flusher threads
// that put the log on the disk and only then answer the batch, so a write reported done survives
// a power cut (see LogFlush); readers on connections of their own; every statement
// prepared with bound values; a schema that migrates itself when the store opens.
//
// An account's values are packed into a few rows, one per family of keys, and a row is written
// only when its packed text changed, so an upload that moved the gold writes one row, not 590.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "engine/base/log.hpp"
#include "server/store.hpp"

namespace server {

namespace {

struct DbError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr int kBusyTimeoutMs = 5000;
// A commit puts every page it changed in the log whole, and the flush costs by the byte. An
// upload changes some three pages (the account's row, its values, its used signature pairs): at
// 1 KiB, against SQLite's 4 KiB, the flush of a batch carries about a third of the bytes.
constexpr int kPageSize = 1024;
constexpr const char* kSetPageSize = "PRAGMA page_size=1024";
// The log is checkpointed into the database once it holds 4 MiB, as at SQLite's default pages.
constexpr const char* kSetCheckpointPages = "PRAGMA wal_autocheckpoint=4096";
// A batch is one transaction: large enough to carry a burst, small enough to answer it soon.
constexpr std::size_t kMaxBatch = 512;
// Threads that flush the log, so that a flush can begin while the last one runs.
constexpr int kFlushers = 3;

std::int64_t now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// ---- packed values ----
//
// The families of keys, one row each per account. The number of a family is stored: never
// renumber, only add.
enum Part : std::int64_t {
    kCounts = 0,    // "cnt_": copies held
    kOwned = 1,     // "has_": grades ever owned
    kProgress = 2,  // "collect_", "mission_", "order_num": registrations, missions, medals
    kOther = 3,     // everything else: currencies, levels, tickets, totals
};
constexpr int kParts = 4;

Part part_of(std::string_view key) {
    auto starts = [&](std::string_view p) { return key.substr(0, p.size()) == p; };
    if (starts("cnt_")) return kCounts;
    if (starts("has_")) return kOwned;
    if (starts("collect_") || starts("mission_") || starts("order_num")) return kProgress;
    return kOther;
}

// A row's text: a format byte, then the entries in rising key order, each as the length of the
// part it shares with the key before, the rest of the key and the value, lengths as varints.
// Keys of one family share most of their text, so an entry takes some six bytes.
constexpr unsigned char kPackFormat = 1;

void put_varint(std::string& out, std::size_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Byte order of two short keys, inline: the merge below compares one pair per entry.
int compare_keys(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

class PackWriter {
public:
    explicit PackWriter(std::size_t expect = 0) {
        out_.reserve(expect);
        out_.push_back(static_cast<char>(kPackFormat));
    }
    // Keys must come in rising order; one that does not is refused (it would break every later merge).
    void add(std::string_view key, std::string_view value) {
        std::size_t shared = 0;
        std::size_t n = std::min(last_.size(), key.size());
        while (shared < n && last_[shared] == key[shared]) ++shared;
        bool rising =
            shared < n ? static_cast<unsigned char>(key[shared]) > static_cast<unsigned char>(last_[shared])
                       : key.size() > last_.size() || out_.size() == 1;
        if (!rising) throw DbError("values to store are not in key order");
        put_varint(out_, shared);
        put_varint(out_, key.size() - shared);
        out_.append(key.data() + shared, key.size() - shared);
        put_varint(out_, value.size());
        out_.append(value.data(), value.size());
        last_.assign(key.data(), key.size());
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
    std::string last_;
};

// Reads the entries of a row in order; a row that does not decode is reported, never guessed at.
class PackReader {
public:
    PackReader(std::string_view data, std::int64_t account_id, std::int64_t part)
        : data_(data), account_(account_id), part_(part) {
        if (data_.empty() || static_cast<unsigned char>(data_[0]) != kPackFormat) damaged();
        pos_ = 1;
    }
    // False at the end; `key` and `value` hold the next entry.
    bool next(std::string& key, std::string_view& value) {
        if (pos_ == data_.size()) return false;
        std::size_t shared = varint(), rest = varint();
        if (shared > key.size() || rest > data_.size() - pos_) damaged();
        key.resize(shared);
        key.append(data_.substr(pos_, rest));
        pos_ += rest;
        std::size_t n = varint();
        if (n > data_.size() - pos_) damaged();
        value = data_.substr(pos_, n);
        pos_ += n;
        return true;
    }

private:
    std::size_t varint() {
        std::size_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (pos_ >= data_.size()) damaged();
            auto b = static_cast<unsigned char>(data_[pos_++]);
            v |= static_cast<std::size_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        damaged();
    }
    [[noreturn]] void damaged() const {
        throw DbError("the stored values of account " + std::to_string(account_) + " (family " +
                      std::to_string(part_) + ") are damaged");
    }

    std::string_view data_;
    std::size_t pos_ = 0;
    std::int64_t account_;
    std::int64_t part_;
};

using Entry = std::pair<std::string_view, std::string_view>;

// True when every update is in the row `old` already, with the same value.
bool holds_all(std::string_view old, const std::vector<Entry>& updates, std::int64_t account_id,
               std::int64_t part) {
    if (old.empty()) return updates.empty();
    PackReader r(old, account_id, part);
    std::string key;
    std::string_view value;
    std::size_t i = 0;
    while (i < updates.size() && r.next(key, value)) {
        int order = compare_keys(updates[i].first, key);
        if (order < 0) return false;  // a key the row lacks
        if (order == 0) {
            if (updates[i].second != value) return false;
            ++i;
        }
    }
    return i == updates.size();
}

// The row `old` (empty: none yet) with `updates` (in rising key order, each key once) written over it.
std::string merge_pack(std::string_view old, const std::vector<Entry>& updates, std::int64_t account_id,
                       std::int64_t part) {
    PackWriter w(old.size() + 16 * updates.size());
    std::size_t i = 0;
    if (!old.empty()) {
        PackReader r(old, account_id, part);
        std::string key;
        std::string_view value;
        while (r.next(key, value)) {
            int order = -1;
            while (i < updates.size() && (order = compare_keys(updates[i].first, key)) < 0) {
                w.add(updates[i].first, updates[i].second);
                ++i;
            }
            if (i < updates.size() && order == 0) {
                w.add(updates[i].first, updates[i].second);
                ++i;
            } else {
                w.add(key, value);
            }
        }
    }
    for (; i < updates.size(); ++i) w.add(updates[i].first, updates[i].second);
    return w.take();
}

std::optional<std::int64_t> parse_int64(std::string_view text) {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

}  // namespace

// One SQLite connection with its prepared statements, used by one thread at a time.
class Connection {
public:
    enum class Role { writer, reader };

    ~Connection() {
        for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
        if (db_) sqlite3_close_v2(db_);
    }

    static std::unique_ptr<Connection> open(const std::string& path, Role role, std::string& error) {
        auto c = std::unique_ptr<Connection>(new Connection());
        int rc = sqlite3_open_v2(path.c_str(), &c->db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            error = "cannot open the database " + path + ": " +
                    (c->db_ ? sqlite3_errmsg(c->db_) : sqlite3_errstr(rc));
            return nullptr;
        }
        sqlite3_extended_result_codes(c->db_, 1);
        sqlite3_busy_timeout(c->db_, kBusyTimeoutMs);
        try {
            // Takes effect on a new file only; an older one is rewritten by use_small_pages().
            if (role == Role::writer) c->pragma(kSetPageSize, nullptr);
            c->pragma("PRAGMA journal_mode=WAL", "wal");
            c->pragma("PRAGMA foreign_keys=ON", nullptr);
            if (role == Role::writer) {
                // A commit goes to the log in the operating system's cache; LogFlush puts it on
                // the disk before it is answered. Checkpoints still sync at NORMAL.
                c->pragma("PRAGMA synchronous=NORMAL", nullptr);
                c->pragma(kSetCheckpointPages, nullptr);
            } else {
                c->pragma("PRAGMA query_only=1", nullptr);
            }
        } catch (const DbError& e) {
            error = "cannot use the database " + path + ": " + e.what();
            return nullptr;
        }
        return c;
    }

    // Rewrites a database of larger pages in pages of kPageSize, once: VACUUM cannot change the
    // page size of a log-journalled file, so for the rewrite the file goes back to a rollback
    // journal, synced in full, which keeps it whole if the rewrite is cut short (the next open
    // starts it again).
    void use_small_pages() {
        if (integer_pragma("PRAGMA page_size") == kPageSize) return;
        pragma("PRAGMA journal_mode=DELETE", "delete");
        pragma("PRAGMA synchronous=FULL", nullptr);
        pragma(kSetPageSize, nullptr);
        exec_script("VACUUM");
        pragma("PRAGMA journal_mode=WAL", "wal");
        pragma("PRAGMA synchronous=NORMAL", nullptr);
        if (integer_pragma("PRAGMA page_size") != kPageSize) throw DbError("the database kept its page size");
        engine::log("server: database rewritten in pages of " + std::to_string(kPageSize) + " bytes");
    }

    sqlite3_stmt* prepare(const char* sql) {
        auto it = cache_.find(sql);
        if (it != cache_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) fail();
        cache_.emplace(sql, stmt);
        return stmt;
    }

    // Runs constant DDL that has no values in it (the schema steps).
    void exec_script(const char* sql) {
        char* msg = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
            std::string text = msg ? msg : "unknown error";
            sqlite3_free(msg);
            throw DbError(text);
        }
    }

    [[noreturn]] void fail() { throw DbError(sqlite3_errmsg(db_)); }
    sqlite3* db() { return db_; }

private:
    Connection() = default;

    void pragma(const char* sql, const char* expect) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) fail();
        int rc = sqlite3_step(stmt);
        std::string got;
        if (rc == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            got = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail();
        if (expect && got != expect) throw DbError(std::string(sql) + " gave \"" + got + "\"");
    }

    std::int64_t integer_pragma(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) fail();
        const bool row = sqlite3_step(stmt) == SQLITE_ROW;
        const std::int64_t v = row ? sqlite3_column_int64(stmt, 0) : 0;
        sqlite3_finalize(stmt);
        if (!row) fail();
        return v;
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> cache_;  // keyed by the literal's address
};

namespace {

// A cached statement in use: bound, stepped, and reset when it goes out of scope.
class Stmt {
public:
    Stmt(Connection& c, const char* sql) : c_(c), s_(c.prepare(sql)) {}
    ~Stmt() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Stmt& bind(int i, std::string_view text) {
        if (sqlite3_bind_text64(s_, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
            c_.fail();
        return *this;
    }
    // The bytes must outlive the statement's run: they are not copied.
    Stmt& bind_blob(int i, std::string_view bytes) {
        if (sqlite3_bind_blob64(s_, i, bytes.data(), bytes.size(), SQLITE_STATIC) != SQLITE_OK) c_.fail();
        return *this;
    }
    Stmt& bind(int i, std::int64_t v) {
        if (sqlite3_bind_int64(s_, i, v) != SQLITE_OK) c_.fail();
        return *this;
    }
    // True while there is a row.
    bool step() {
        int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        c_.fail();
    }
    void run() {
        while (step()) {
        }
    }
    // The column's bytes, valid until the next step.
    std::string_view view(int col) {
        const void* p = sqlite3_column_blob(s_, col);
        int n = sqlite3_column_bytes(s_, col);
        return p ? std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n))
                 : std::string_view();
    }
    std::string text(int col) { return std::string(view(col)); }
    std::int64_t integer(int col) { return sqlite3_column_int64(s_, col); }
    bool null(int col) { return sqlite3_column_type(s_, col) == SQLITE_NULL; }

private:
    Connection& c_;
    sqlite3_stmt* s_;
};

// ---- schema ----

// Version 1 kept one row per value; version 2 packs them (see Part), counts each account's
// revisions and remembers the random pairs of the uploads' signatures per session; version 3 adds
// the notice and the coupons, version 4 the ranking's index and per-step counts, version 5 the
// draw log, version 6 the refining log, version 7 the chat and the reports, version 8 the
// mailboxes, version 9 the side modes' boards and their log, version
// 10 the log of the other rolls, version 11 the store purchases.
void pack_value_rows(Connection& c);

struct Migration {
    const char* sql;
    void (*convert)(Connection&);  // data the step moves, after its DDL; may be null
};

const Migration kMigrations[] = {
    {R"sql(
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
)sql",
     nullptr},
    {R"sql(
ALTER TABLE accounts ADD COLUMN revision INTEGER NOT NULL DEFAULT 0;
CREATE TABLE account_parts (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    part INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY (account_id, part)
);
CREATE TABLE upload_pairs (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    r1 INTEGER NOT NULL,
    r2 INTEGER NOT NULL,
    PRIMARY KEY (account_id, r1, r2)
) WITHOUT ROWID;
)sql",
     pack_value_rows},
    // The notice, the coupon table and each account's redemptions.
    {R"sql(
CREATE TABLE server_texts (
    name TEXT PRIMARY KEY,
    value TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE coupons (
    code TEXT PRIMARY KEY,
    kind INTEGER NOT NULL,
    name TEXT NOT NULL,
    amount INTEGER NOT NULL,
    grp INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE coupon_uses (
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    code TEXT NOT NULL,
    grp INTEGER NOT NULL,
    used_at INTEGER NOT NULL,
    PRIMARY KEY (account_id, code)
) WITHOUT ROWID;
CREATE INDEX coupon_uses_group ON coupon_uses(account_id, grp);
)sql",
     nullptr},
    // The ranking lists the furthest first, ties to the older account: read straight off this
    // index, the top 100 need no sort of the whole table.
    // The accounts at each step, kept by triggers, so a rank adds up at most 1,900 counts and
    // counts only the older accounts of its own step.
    {R"sql(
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
)sql",
     nullptr},
    // Every gacha draw: who, when, what and for how much.
    {R"sql(
CREATE TABLE garchar_log (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    at INTEGER NOT NULL,
    kind INTEGER NOT NULL,
    count INTEGER NOT NULL,
    grades TEXT NOT NULL,
    price INTEGER NOT NULL
);
CREATE INDEX garchar_log_account ON garchar_log(account_id, id);
)sql",
     nullptr},
    // Every refining attempt: who, when, which ladder at which step, and how it came out.
    {R"sql(
CREATE TABLE refine_log (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    at INTEGER NOT NULL,
    kind INTEGER NOT NULL,
    step INTEGER NOT NULL,
    success INTEGER NOT NULL
);
CREATE INDEX refine_log_account ON refine_log(account_id, id);
)sql",
     nullptr},
    // The chat's lines by room, with ids that never come back after old lines go; the reports
    // players file, for an operator to read.
    {R"sql(
CREATE TABLE chat_lines (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    room INTEGER NOT NULL,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    nickname TEXT NOT NULL,
    message TEXT NOT NULL,
    rank INTEGER NOT NULL,
    grade INTEGER NOT NULL,
    at INTEGER NOT NULL
);
CREATE INDEX chat_lines_room ON chat_lines(room, id);
CREATE TABLE reports (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    nickname TEXT NOT NULL,
    reported TEXT NOT NULL,
    reported_account INTEGER,
    complaint TEXT NOT NULL,
    device_id TEXT NOT NULL,
    at INTEGER NOT NULL
);
)sql",
     nullptr},
    // The mailboxes: what each mail holds, until when, and when it was claimed.
    {R"sql(
CREATE TABLE mails (
    number INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    title TEXT NOT NULL,
    kind INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    code TEXT NOT NULL DEFAULT '',
    claimed_at INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX mails_account ON mails(account_id, claimed_at, number);
CREATE UNIQUE INDEX mails_code ON mails(account_id, code) WHERE code <> '';
)sql",
     nullptr},
    // The side modes' boards, read off their index highest first, and the log of their outcomes.
    {R"sql(
CREATE TABLE mode_boards (
    board TEXT NOT NULL,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    score TEXT NOT NULL,
    PRIMARY KEY (board, account_id)
) WITHOUT ROWID;
CREATE INDEX mode_boards_rank ON mode_boards(board, length(score) DESC, score DESC, account_id);
CREATE TABLE mode_log (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    at INTEGER NOT NULL,
    what TEXT NOT NULL
);
CREATE INDEX mode_log_account ON mode_log(account_id, id);
)sql",
     nullptr},
    // Every other roll the server made (dungeon rewards): who, when, which script, what it answered.
    {R"sql(
CREATE TABLE roll_log (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    at INTEGER NOT NULL,
    script TEXT NOT NULL,
    outcome TEXT NOT NULL
);
CREATE INDEX roll_log_account ON roll_log(account_id, id);
)sql",
     nullptr},
    // Store purchases by their receipts, each used once; the period limits count them.
    {R"sql(
CREATE TABLE purchases (
    transaction_id TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    product TEXT NOT NULL,
    price TEXT NOT NULL,
    at INTEGER NOT NULL,
    granted INTEGER NOT NULL,
    reply TEXT NOT NULL
) WITHOUT ROWID;
CREATE INDEX purchases_account ON purchases(account_id, product, at);
)sql",
     nullptr},
};

void pack_value_rows(Connection& c) {
    // Rows come ordered by account, then key: each account's families fill in rising key order.
    std::int64_t account = -1;
    PackWriter writers[kParts];
    bool used[kParts] = {};
    auto flush = [&] {
        for (int p = 0; p < kParts; ++p) {
            if (used[p]) {
                std::string data = writers[p].take();
                Stmt s(c, "INSERT INTO account_parts (account_id, part, data) VALUES (?1, ?2, ?3)");
                s.bind(1, account).bind(2, std::int64_t(p)).bind_blob(3, data).run();
            }
            writers[p] = PackWriter();
            used[p] = false;
        }
    };
    {
        Stmt rows(c, "SELECT account_id, key, value FROM account_values ORDER BY account_id, key");
        while (rows.step()) {
            std::int64_t id = rows.integer(0);
            if (id != account) {
                if (account >= 0) flush();
                account = id;
            }
            std::string key = rows.text(1);
            Part p = part_of(key);
            writers[p].add(key, rows.view(2));
            used[p] = true;
        }
    }
    if (account >= 0) flush();
    c.exec_script("DROP TABLE account_values");
}

bool has_table(Connection& c, std::string_view name) {
    Stmt s(c, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
    s.bind(1, name);
    return s.step() && s.integer(0) > 0;
}

// Servers built before the values were packed had every step after the first one step earlier:
// 2 the notice and the coupons (step 3 here), 3 the ranking (4), 4 the draw log (5), all on
// unpacked rows. Such a file (a game's data folder keeps one) gets the packing step and then
// stands one step on; what it lacks of the rest, the loop adds.
int take_in_unpacked_line(Connection& c, int version) {
    if (version < 2 || !has_table(c, "account_values") || has_table(c, "account_parts")) return version;
    if (version >= static_cast<int>(std::size(kMigrations)) || !has_table(c, "server_texts"))
        throw DbError("the database has unpacked values at schema " + std::to_string(version));
    c.exec_script(kMigrations[1].sql);
    kMigrations[1].convert(c);
    return version + 1;
}

void migrate(Connection& c, int& version_out) {
    Stmt(c, "BEGIN IMMEDIATE").run();
    try {
        const bool has_version_table = has_table(c, "schema_version");
        int version = 0;
        if (!has_version_table) {
            Stmt s(c, "SELECT COUNT(*) FROM sqlite_master");
            if (s.step() && s.integer(0) > 0)
                throw DbError(
                    "the file holds a database that is not this server's (no schema_version table)");
            c.exec_script("CREATE TABLE schema_version (version INTEGER NOT NULL)");
            Stmt ins(c, "INSERT INTO schema_version (version) VALUES (?1)");
            ins.bind(1, std::int64_t(0)).run();
        } else {
            Stmt s(c, "SELECT version FROM schema_version");
            if (!s.step()) throw DbError("the schema_version table is empty");
            version = static_cast<int>(s.integer(0));
        }
        const int latest = static_cast<int>(std::size(kMigrations));
        if (version > latest || version < 0)
            throw DbError("the database has schema version " + std::to_string(version) +
                          ", this server knows up to " + std::to_string(latest));
        const int stored = version;
        version = take_in_unpacked_line(c, version);
        for (int v = version; v < latest; ++v) {
            c.exec_script(kMigrations[v].sql);
            if (kMigrations[v].convert) kMigrations[v].convert(c);
        }
        if (stored != latest) {
            Stmt up(c, "UPDATE schema_version SET version = ?1");
            up.bind(1, std::int64_t(latest)).run();
        }
        Stmt(c, "COMMIT").run();
        if (stored != 0 && stored != latest)
            engine::log("server: database migrated from schema " + std::to_string(stored) + " to " +
                        std::to_string(latest));
        version_out = latest;
    } catch (...) {
        Stmt(c, "ROLLBACK").run();
        throw;
    }
}

// ---- the account operations ----

#define IDLEFIRE_ACCOUNT_COLUMNS                                                                    \
    "SELECT id, gid, login_code, device_id, black, black_code, nickname, usertag, nick_tickets, step, " \
    "revision FROM accounts "
const char* const kAccountColumns = IDLEFIRE_ACCOUNT_COLUMNS "WHERE gid = ?1";
const char* const kTopColumns = IDLEFIRE_ACCOUNT_COLUMNS "ORDER BY step DESC, id LIMIT ?1";
const char* const kAccountByIdColumns = IDLEFIRE_ACCOUNT_COLUMNS "WHERE id = ?1";
const char* const kOtherAccountColumns =
    IDLEFIRE_ACCOUNT_COLUMNS "WHERE id <> ?1 AND nickname <> '' ORDER BY id LIMIT 1 OFFSET ?2";
#undef IDLEFIRE_ACCOUNT_COLUMNS

Account read_account(Stmt& s) {
    Account a;
    a.id = s.integer(0);
    a.gid = s.text(1);
    a.login_code = s.text(2);
    a.device_id = s.text(3);
    a.black = static_cast<int>(s.integer(4));
    a.black_code = static_cast<int>(s.integer(5));
    a.nickname = s.text(6);
    a.usertag = s.text(7);
    a.nick_tickets = static_cast<int>(s.integer(8));
    a.step = s.integer(9);
    a.revision = s.integer(10);
    return a;
}

// A mail row, its columns in the order the mail queries select them. (Statements are cached by
// the address of their text, so each query spells its own literal.)
Mail read_mail(Stmt& s) {
    Mail m;
    m.number = s.integer(0);
    m.account_id = s.integer(1);
    m.title = s.text(2);
    m.kind = static_cast<int>(s.integer(3));
    m.amount = s.integer(4);
    m.created_at = s.integer(5);
    m.expires_at = s.integer(6);
    m.code = s.text(7);
    m.claimed_at = s.integer(8);
    return m;
}

class SqliteTx final : public Tx {
public:
    explicit SqliteTx(Connection& c) : c_(c) {}

    std::optional<Account> find_account(std::string_view gid) override {
        Stmt s(c_, kAccountColumns);
        s.bind(1, gid);
        if (!s.step()) return std::nullopt;
        return read_account(s);
    }

    Account create_account(std::string_view gid, std::string_view device_id, std::string_view login_code,
                           const Values& values) override {
        std::int64_t step = 1;
        if (auto it = values.find("step"); it != values.end()) {
            auto v = parse_int64(it->second);
            if (!v) throw DbError("the step of a new account is not an integer");
            step = *v;
        }
        std::int64_t now = now_seconds();
        {
            Stmt s(c_,
                   "INSERT INTO accounts (gid, login_code, device_id, step, created_at, last_login_at) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?5)");
            s.bind(1, gid).bind(2, login_code).bind(3, device_id).bind(4, step).bind(5, now).run();
        }
        std::int64_t id = sqlite3_last_insert_rowid(c_.db());
        put_values(id, values);
        Account a;
        a.id = id;
        a.gid = gid;
        a.login_code = login_code;
        a.device_id = device_id;
        a.step = step;
        return a;
    }

    void set_login(std::int64_t account_id, std::string_view login_code,
                   std::string_view device_id) override {
        {
            Stmt s(c_,
                   "UPDATE accounts SET login_code = ?2, device_id = ?3, last_login_at = ?4, "
                   "revision = revision + 1 WHERE id = ?1");
            s.bind(1, account_id).bind(2, login_code).bind(3, device_id).bind(4, now_seconds()).run();
        }
        Stmt s(c_, "DELETE FROM upload_pairs WHERE account_id = ?1");
        s.bind(1, account_id).run();
    }

    Values load_values(const Account& a) override {
        Values v = rules::first_run_login_values();
        for_each_stored(a.id, [&](const std::string& key, std::string_view value) { v[key] = value; });
        v["nickname"] = a.nickname;
        v["usertag"] = a.usertag;
        v["login_code"] = a.login_code;
        v["black"] = std::to_string(a.black);
        v["blackCode"] = std::to_string(a.black_code);
        v["step"] = std::to_string(a.step);
        return v;
    }

    Values load_keys(const Account& a, const std::vector<std::string>& keys) override {
        Values v;
        const auto& first = rules::first_run_login_values();
        for (const auto& key : keys) {
            auto it = first.find(key);
            v[key] = it == first.end() ? std::string() : it->second;
        }
        for_each_stored(a.id, [&](const std::string& key, std::string_view value) {
            if (auto it = v.find(key); it != v.end()) it->second = value;
        });
        // The step lives in its own column, as load_values gives it.
        if (auto it = v.find("step"); it != v.end()) it->second = std::to_string(a.step);
        return v;
    }

    StagedValues stage_values(std::int64_t account_id, const ValueList& values) override {
        StagedValues staged;
        staged.account_id = account_id;
        // The account's revision and step, and its rows beside them: one statement, one row per
        // family stored (one with no family when none is).
        Stmt s(c_,
               "SELECT a.revision, a.step, p.part, p.data FROM accounts a "
               "LEFT JOIN account_parts p ON p.account_id = a.id WHERE a.id = ?1");
        s.bind(1, account_id);
        if (!s.step()) throw DbError("no account " + std::to_string(account_id));
        staged.revision = s.integer(0);
        const std::int64_t step = s.integer(1);
        std::vector<Entry> updates[kParts];
        for (const auto& [key, value] : values) {
            const Part part = part_of(key);
            // The server's own keys all fall in the last family.
            if (part == kOther && rules::is_server_owned_key(key)) continue;
            if (key == "step") {
                auto v = parse_int64(value);
                if (!v) throw DbError("the step is not an integer");
                if (*v != step) staged.step = *v;
                continue;
            }
            updates[part].emplace_back(key, value);  // in order: the list is
        }
        // Most uploads leave most families as they were: those are only compared.
        auto stage = [&](std::int64_t p, std::string_view old) {
            if (holds_all(old, updates[p], account_id, p)) return;
            std::string merged = merge_pack(old, updates[p], account_id, p);
            if (merged != old) staged.rows.emplace_back(p, std::move(merged));
        };
        bool stored[kParts] = {};
        do {
            if (s.null(2)) continue;
            const std::int64_t p = s.integer(2);
            if (p < 0 || p >= kParts) continue;
            stored[p] = true;
            if (!updates[p].empty()) stage(p, s.view(3));
        } while (s.step());
        for (int p = 0; p < kParts; ++p)
            if (!stored[p] && !updates[p].empty()) stage(p, {});
        // The rows in family order, as they were staged before.
        std::sort(staged.rows.begin(), staged.rows.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        return staged;
    }

    bool put_staged_values(const StagedValues& staged) override {
        {
            Stmt s(c_, "SELECT revision FROM accounts WHERE id = ?1");
            s.bind(1, staged.account_id);
            if (!s.step() || s.integer(0) != staged.revision) return false;
        }
        if (staged.rows.empty() && !staged.step) return true;
        for (const auto& [part, data] : staged.rows) {
            Stmt s(c_,
                   "INSERT INTO account_parts (account_id, part, data) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (account_id, part) DO UPDATE SET data = excluded.data");
            s.bind(1, staged.account_id).bind(2, part).bind_blob(3, data).run();
        }
        Stmt s(c_, "UPDATE accounts SET step = coalesce(?2, step), revision = revision + 1 WHERE id = ?1");
        s.bind(1, staged.account_id);
        if (staged.step) s.bind(2, *staged.step);
        s.run();
        return true;
    }

    bool use_upload_pair(std::int64_t account_id, std::int64_t r1, std::int64_t r2) override {
        Stmt s(c_, "INSERT OR IGNORE INTO upload_pairs (account_id, r1, r2) VALUES (?1, ?2, ?3)");
        s.bind(1, account_id).bind(2, r1).bind(3, r2).run();
        return sqlite3_changes(c_.db()) == 1;
    }

    std::optional<std::int64_t> nickname_owner(std::string_view nickname) override {
        Stmt s(c_, "SELECT id FROM accounts WHERE nickname = ?1 AND nickname <> ''");
        s.bind(1, nickname);
        if (!s.step()) return std::nullopt;
        return s.integer(0);
    }

    bool usertag_taken(std::string_view usertag) override {
        Stmt s(c_, "SELECT 1 FROM accounts WHERE usertag = ?1");
        s.bind(1, usertag);
        return s.step();
    }

    void set_nickname(std::int64_t account_id, std::string_view nickname, std::string_view usertag) override {
        Stmt s(c_, "UPDATE accounts SET nickname = ?2, usertag = ?3, revision = revision + 1 WHERE id = ?1");
        s.bind(1, account_id).bind(2, nickname).bind(3, usertag).run();
    }

    void set_ban(std::int64_t account_id, int black, int black_code) override {
        Stmt s(c_, "UPDATE accounts SET black = ?2, black_code = ?3, revision = revision + 1 WHERE id = ?1");
        s.bind(1, account_id).bind(2, std::int64_t(black)).bind(3, std::int64_t(black_code)).run();
    }

    void change_nickname(std::int64_t account_id, std::string_view nickname) override {
        Stmt s(c_, "UPDATE accounts SET nickname = ?2, revision = revision + 1 WHERE id = ?1");
        s.bind(1, account_id).bind(2, nickname).run();
    }

    void set_nick_tickets(std::int64_t account_id, int tickets) override {
        Stmt s(c_, "UPDATE accounts SET nick_tickets = ?2, revision = revision + 1 WHERE id = ?1");
        s.bind(1, account_id).bind(2, std::int64_t(tickets)).run();
    }

    std::string server_text(std::string_view name) override {
        Stmt s(c_, "SELECT value FROM server_texts WHERE name = ?1");
        s.bind(1, name);
        return s.step() ? s.text(0) : std::string();
    }

    void set_server_text(std::string_view name, std::string_view value) override {
        Stmt s(c_,
               "INSERT INTO server_texts (name, value) VALUES (?1, ?2) "
               "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
        s.bind(1, name).bind(2, value).run();
    }

    void add_coupon(const Coupon& coupon) override {
        Stmt s(c_, "INSERT OR IGNORE INTO coupons (code, kind, name, amount, grp) VALUES (?1, ?2, ?3, ?4, ?5)");
        s.bind(1, coupon.code)
            .bind(2, std::int64_t(coupon.kind))
            .bind(3, coupon.name)
            .bind(4, coupon.amount)
            .bind(5, coupon.group)
            .run();
    }

    std::optional<Coupon> find_coupon(std::string_view code) override {
        Stmt s(c_, "SELECT code, kind, name, amount, grp FROM coupons WHERE code = ?1");
        s.bind(1, code);
        if (!s.step()) return std::nullopt;
        return Coupon{s.text(0), static_cast<int>(s.integer(1)), s.text(2), s.integer(3), s.integer(4)};
    }

    bool coupon_used(std::int64_t account_id, std::string_view code) override {
        Stmt s(c_, "SELECT 1 FROM coupon_uses WHERE account_id = ?1 AND code = ?2");
        s.bind(1, account_id).bind(2, code);
        return s.step();
    }

    bool coupon_group_used(std::int64_t account_id, std::int64_t group) override {
        Stmt s(c_, "SELECT 1 FROM coupon_uses WHERE account_id = ?1 AND grp = ?2");
        s.bind(1, account_id).bind(2, group);
        return s.step();
    }

    void record_coupon(std::int64_t account_id, const Coupon& coupon) override {
        Stmt s(c_, "INSERT INTO coupon_uses (account_id, code, grp, used_at) VALUES (?1, ?2, ?3, ?4)");
        s.bind(1, account_id).bind(2, coupon.code).bind(3, coupon.group).bind(4, now_seconds()).run();
    }

    std::int64_t rank_of(const Account& a) override {
        Stmt ahead(c_, "SELECT COALESCE(SUM(n), 0) FROM step_counts WHERE step > ?1");
        ahead.bind(1, a.step);
        ahead.step();
        Stmt older(c_, "SELECT COUNT(*) FROM accounts WHERE step = ?1 AND id < ?2");
        older.bind(1, a.step).bind(2, a.id);
        older.step();
        return 1 + ahead.integer(0) + older.integer(0);
    }

    std::vector<Account> top_ranked(int limit) override {
        std::vector<Account> out;
        Stmt s(c_, kTopColumns);
        s.bind(1, std::int64_t(limit));
        while (s.step()) out.push_back(read_account(s));
        return out;
    }

    void log_garchar(const GarcharLogEntry& e) override {
        Stmt s(c_,
               "INSERT INTO garchar_log (account_id, at, kind, count, grades, price) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        s.bind(1, e.account_id)
            .bind(2, e.at)
            .bind(3, std::int64_t(e.kind))
            .bind(4, std::int64_t(e.count))
            .bind(5, e.grades)
            .bind(6, std::int64_t(e.price))
            .run();
    }

    std::vector<GarcharLogEntry> garchar_log(std::int64_t account_id) override {
        std::vector<GarcharLogEntry> out;
        Stmt s(c_, "SELECT at, kind, count, grades, price FROM garchar_log WHERE account_id = ?1 ORDER BY id");
        s.bind(1, account_id);
        while (s.step())
            out.push_back({account_id, s.integer(0), static_cast<int>(s.integer(1)),
                           static_cast<int>(s.integer(2)), s.text(3), static_cast<int>(s.integer(4))});
        return out;
    }

    void log_refine(const RefineLogEntry& e) override {
        Stmt s(c_, "INSERT INTO refine_log (account_id, at, kind, step, success) VALUES (?1, ?2, ?3, ?4, ?5)");
        s.bind(1, e.account_id)
            .bind(2, e.at)
            .bind(3, std::int64_t(e.kind))
            .bind(4, std::int64_t(e.step))
            .bind(5, std::int64_t(e.success ? 1 : 0))
            .run();
    }

    std::vector<RefineLogEntry> refine_log(std::int64_t account_id) override {
        std::vector<RefineLogEntry> out;
        Stmt s(c_, "SELECT at, kind, step, success FROM refine_log WHERE account_id = ?1 ORDER BY id");
        s.bind(1, account_id);
        while (s.step())
            out.push_back({account_id, s.integer(0), static_cast<int>(s.integer(1)), static_cast<int>(s.integer(2)),
                           s.integer(3) != 0});
        return out;
    }

    std::int64_t add_chat_line(const ChatLine& l, int keep) override {
        {
            Stmt s(c_,
                   "INSERT INTO chat_lines (room, account_id, nickname, message, rank, grade, at) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            s.bind(1, std::int64_t(l.room))
                .bind(2, l.account_id)
                .bind(3, l.nickname)
                .bind(4, l.message)
                .bind(5, l.rank)
                .bind(6, std::int64_t(l.grade))
                .bind(7, l.at)
                .run();
        }
        const std::int64_t id = sqlite3_last_insert_rowid(c_.db());
        Stmt trim(c_,
                  "DELETE FROM chat_lines WHERE room = ?1 AND id <= "
                  "(SELECT id FROM chat_lines WHERE room = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)");
        trim.bind(1, std::int64_t(l.room)).bind(2, std::int64_t(keep)).run();
        return id;
    }

    std::vector<ChatLine> chat_lines(int room, int limit) override {
        std::vector<ChatLine> out;
        Stmt s(c_,
               "SELECT id, account_id, nickname, message, rank, grade, at FROM chat_lines WHERE room = ?1 "
               "ORDER BY id DESC LIMIT ?2");
        s.bind(1, std::int64_t(room)).bind(2, std::int64_t(limit));
        while (s.step())
            out.push_back({s.integer(0), room, s.integer(1), s.text(2), s.text(3), s.integer(4),
                           static_cast<int>(s.integer(5)), s.integer(6)});
        return out;
    }

    std::int64_t newest_chat_id(int room) override {
        Stmt s(c_, "SELECT COALESCE(MAX(id), 0) FROM chat_lines WHERE room = ?1");
        s.bind(1, std::int64_t(room));
        s.step();
        return s.integer(0);
    }

    void add_report(const PlayerReport& r) override {
        Stmt s(c_,
               "INSERT INTO reports (account_id, nickname, reported, reported_account, complaint, device_id, at) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        s.bind(1, r.account_id).bind(2, r.nickname).bind(3, r.reported);
        if (r.reported_account) s.bind(4, *r.reported_account);
        s.bind(5, r.complaint).bind(6, r.device_id).bind(7, r.at).run();
    }

    std::vector<PlayerReport> reports() override {
        std::vector<PlayerReport> out;
        Stmt s(c_,
               "SELECT id, account_id, nickname, reported, reported_account, complaint, device_id, at "
               "FROM reports ORDER BY id");
        while (s.step()) {
            PlayerReport r{s.integer(0), s.integer(1), s.text(2), s.text(3), std::nullopt, s.text(5), s.text(6),
                           s.integer(7)};
            if (!s.null(4)) r.reported_account = s.integer(4);
            out.push_back(std::move(r));
        }
        return out;
    }

    std::int64_t add_mail(const Mail& m) override {
        Stmt s(c_,
               "INSERT OR IGNORE INTO mails (account_id, title, kind, amount, created_at, expires_at, code) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        s.bind(1, m.account_id)
            .bind(2, m.title)
            .bind(3, std::int64_t(m.kind))
            .bind(4, m.amount)
            .bind(5, m.created_at)
            .bind(6, m.expires_at)
            .bind(7, m.code)
            .run();
        return sqlite3_changes(c_.db()) > 0 ? sqlite3_last_insert_rowid(c_.db()) : 0;
    }

    std::vector<Mail> open_mails(std::int64_t account_id, std::int64_t now, int limit) override {
        std::vector<Mail> out;
        Stmt s(c_,
               "SELECT number, account_id, title, kind, amount, created_at, expires_at, code, claimed_at FROM mails "
               "WHERE account_id = ?1 AND claimed_at = 0 AND expires_at > ?2 ORDER BY number DESC LIMIT ?3");
        s.bind(1, account_id).bind(2, now).bind(3, std::int64_t(limit));
        while (s.step()) out.push_back(read_mail(s));
        std::reverse(out.begin(), out.end());
        return out;
    }

    std::optional<Mail> find_mail(std::int64_t number) override {
        Stmt s(c_,
               "SELECT number, account_id, title, kind, amount, created_at, expires_at, code, claimed_at FROM mails "
               "WHERE number = ?1");
        s.bind(1, number);
        if (!s.step()) return std::nullopt;
        return read_mail(s);
    }

    bool claim_mail(std::int64_t number, std::int64_t at) override {
        Stmt s(c_, "UPDATE mails SET claimed_at = ?2 WHERE number = ?1 AND claimed_at = 0");
        s.bind(1, number).bind(2, at).run();
        return sqlite3_changes(c_.db()) > 0;
    }

    void set_board_score(std::int64_t account_id, std::string_view board, std::string_view score) override {
        Stmt s(c_,
               "INSERT INTO mode_boards (board, account_id, score) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (board, account_id) DO UPDATE SET score = excluded.score");
        s.bind(1, board).bind(2, account_id).bind(3, score).run();
    }

    std::optional<std::string> board_score(std::int64_t account_id, std::string_view board) override {
        Stmt s(c_, "SELECT score FROM mode_boards WHERE board = ?1 AND account_id = ?2");
        s.bind(1, board).bind(2, account_id);
        if (!s.step()) return std::nullopt;
        return s.text(0);
    }

    std::int64_t board_rank(std::int64_t account_id, std::string_view board) override {
        auto mine = board_score(account_id, board);
        if (!mine) return 0;
        Stmt s(c_,
               "SELECT COUNT(*) FROM mode_boards WHERE board = ?1 AND (length(score) > length(?2) OR "
               "(length(score) = length(?2) AND (score > ?2 OR (score = ?2 AND account_id < ?3))))");
        s.bind(1, board).bind(2, *mine).bind(3, account_id);
        s.step();
        return s.integer(0) + 1;
    }

    std::vector<std::pair<Account, std::string>> board_top(std::string_view board, int limit) override {
        std::vector<std::pair<std::int64_t, std::string>> ids;
        {
            Stmt s(c_,
                   "SELECT account_id, score FROM mode_boards WHERE board = ?1 "
                   "ORDER BY length(score) DESC, score DESC, account_id LIMIT ?2");
            s.bind(1, board).bind(2, std::int64_t(limit));
            while (s.step()) ids.emplace_back(s.integer(0), s.text(1));
        }
        std::vector<std::pair<Account, std::string>> out;
        for (auto& [id, score] : ids) {
            Stmt s(c_, kAccountByIdColumns);
            s.bind(1, id);
            if (s.step()) out.emplace_back(read_account(s), std::move(score));
        }
        return out;
    }

    std::int64_t other_account_count(std::int64_t account_id) override {
        Stmt s(c_, "SELECT COUNT(*) FROM accounts WHERE id <> ?1 AND nickname <> ''");
        s.bind(1, account_id);
        s.step();
        return s.integer(0);
    }

    std::optional<Account> other_account(std::int64_t account_id, std::int64_t index) override {
        Stmt s(c_, kOtherAccountColumns);
        s.bind(1, account_id).bind(2, index);
        if (!s.step()) return std::nullopt;
        return read_account(s);
    }

    void log_mode(std::int64_t account_id, std::string_view what) override {
        Stmt s(c_, "INSERT INTO mode_log (account_id, at, what) VALUES (?1, ?2, ?3)");
        s.bind(1, account_id).bind(2, now_seconds()).bind(3, what).run();
    }

    std::vector<std::string> mode_log(std::int64_t account_id) override {
        std::vector<std::string> out;
        Stmt s(c_, "SELECT what FROM mode_log WHERE account_id = ?1 ORDER BY id");
        s.bind(1, account_id);
        while (s.step()) out.push_back(s.text(0));
        return out;
    }

    void log_roll(const RollLogEntry& e) override {
        Stmt s(c_, "INSERT INTO roll_log (account_id, at, script, outcome) VALUES (?1, ?2, ?3, ?4)");
        s.bind(1, e.account_id).bind(2, e.at).bind(3, e.script).bind(4, e.outcome).run();
    }

    std::vector<RollLogEntry> roll_log(std::int64_t account_id) override {
        std::vector<RollLogEntry> out;
        Stmt s(c_, "SELECT at, script, outcome FROM roll_log WHERE account_id = ?1 ORDER BY id");
        s.bind(1, account_id);
        while (s.step()) out.push_back({account_id, s.integer(0), s.text(1), s.text(2)});
        return out;
    }

    std::optional<PurchaseEntry> find_purchase(std::string_view transaction_id) override {
        Stmt s(c_,
               "SELECT account_id, product, price, at, granted, reply FROM purchases WHERE transaction_id = ?1");
        s.bind(1, transaction_id);
        if (!s.step()) return std::nullopt;
        return PurchaseEntry{std::string(transaction_id), s.integer(0), s.text(1), s.text(2), s.integer(3),
                             s.integer(4) != 0, s.text(5)};
    }

    void record_purchase(const PurchaseEntry& e) override {
        Stmt s(c_,
               "INSERT INTO purchases (transaction_id, account_id, product, price, at, granted, reply) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        s.bind(1, e.transaction_id)
            .bind(2, e.account_id)
            .bind(3, e.product)
            .bind(4, e.price)
            .bind(5, e.at)
            .bind(6, std::int64_t(e.granted ? 1 : 0))
            .bind(7, e.reply)
            .run();
    }

    std::int64_t purchases_since(std::int64_t account_id, std::string_view product, std::int64_t since) override {
        Stmt s(c_,
               "SELECT COUNT(*) FROM purchases WHERE account_id = ?1 AND product = ?2 AND at >= ?3 AND granted = 1");
        s.bind(1, account_id).bind(2, product).bind(3, since);
        s.step();
        return s.integer(0);
    }

    std::int64_t account_count() override {
        Stmt s(c_, "SELECT COUNT(*) FROM accounts");
        s.step();
        return s.integer(0);
    }

private:
    template <typename Fn>
    void for_each_stored(std::int64_t account_id, Fn&& fn) {
        Stmt s(c_, "SELECT part, data FROM account_parts WHERE account_id = ?1");
        s.bind(1, account_id);
        std::string key;
        std::string_view value;
        while (s.step()) {
            PackReader r(s.view(1), account_id, s.integer(0));
            key.clear();
            while (r.next(key, value)) fn(key, value);
        }
    }

    Connection& c_;
};

// ---- the log's flush ----
//
// The writer commits at synchronous NORMAL: a commit's frames are written to the "-wal" file but
// SQLite does not wait for the disk. A flusher thread then calls fdatasync on a descriptor of
// that file of its own, and answers the batches committed before the call only once it returns.
// Meanwhile the writer goes on with the next batch, and one flush covers every batch committed
// before it began. Why a write answered that way survives a power cut:
//  - fdatasync puts on the disk every byte written to the file before the call, and its size. A
//    batch reaches the flusher after its COMMIT returned, so all its frames, the commit frame
//    among them, are on the disk; recovery replays the log's valid frames up to the last commit
//    frame and finds it. The frames of later batches may be torn by the cut: their checksums fail
//    and recovery stops there, which is after every commit that was flushed.
//  - SQLite writes over frames of the log only when it restarts the log from its start, and it
//    restarts only after a checkpoint has copied every frame into the database file and synced
//    that file (at NORMAL a checkpoint syncs the log before it copies and the database after; no
//    connection here runs at OFF). A commit written over that way is on the disk already.
//  - The "-wal" file is removed only when the last connection closes, after such a checkpoint,
//    and the next open makes a new file. So before each flush the descriptor is checked to be the
//    live file's (same device and inode, still linked) and opened again when not; with no file
//    there is nothing left to flush. A file opened anew may be younger than the last sync of its
//    folder, so the folder is synced too, or the file could be missing after the cut.
//  - A failed fdatasync leaves unknown what reached the disk (and Linux may drop the pages that
//    failed): the batches it covered are answered as failed, and the store writes no more.
//  - A reader sees a commit before its flush, so a reply built from a read goes out only once
//    what the read could see is flushed (when_durable).
class LogFlush {
public:
    explicit LogFlush(const std::string& db_path)
        : path_(db_path + "-wal"), folder_(std::filesystem::path(db_path).parent_path().string()) {
        if (folder_.empty()) folder_ = ".";
    }
    ~LogFlush() {
        if (fd_ >= 0) ::close(fd_);
    }
    LogFlush(const LogFlush&) = delete;
    LogFlush& operator=(const LogFlush&) = delete;

    // Empty when every commit made before the call is on the disk; else why not.
    std::string flush() {
        struct stat live {};
        if (::stat(path_.c_str(), &live) != 0)
            return errno == ENOENT ? std::string() : failure("find", errno);
        struct stat held {};
        const bool current = fd_ >= 0 && ::fstat(fd_, &held) == 0 && held.st_nlink > 0 &&
                             held.st_dev == live.st_dev && held.st_ino == live.st_ino;
        const bool opened = !current;
        if (opened) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd_ < 0) return errno == ENOENT ? std::string() : failure("open", errno);
        }
        if (::fdatasync(fd_) != 0) return failure("flush", errno);
        if (opened) {
            int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir < 0) return failure("open the folder of", errno);
            const int synced = ::fsync(dir) == 0 ? 0 : errno;
            ::close(dir);
            if (synced != 0) return failure("flush the folder of", synced);
        }
        return {};
    }

private:
    std::string failure(const char* what, int err) const {
        return "cannot " + std::string(what) + " the database's log " + path_ + ": " + std::strerror(err);
    }

    std::string path_;
    std::string folder_;
    int fd_ = -1;
};

// ---- the store ----

class SqliteStore final : public Store {
public:
    ~SqliteStore() override {
        {
            std::lock_guard lock(queue_mutex_);
            stopping_ = true;
        }
        queue_cv_.notify_all();
        if (writer_thread_.joinable()) writer_thread_.join();
        {
            std::lock_guard lock(flush_mutex_);
            writer_done_ = true;
        }
        flush_cv_.notify_all();
        for (auto& t : flusher_threads_) t.join();
        // Every batch is answered; a reply still waiting saw nothing that is not flushed.
        for (auto& [number, fn] : waiting_) fn();
    }

    static std::unique_ptr<Store> open(const std::string& path, std::string& error) {
        // Without its statistics SQLite allocates without a lock that every connection's
        // thread would take turns at. (Refused, and no matter, once SQLite is in use.)
        static std::once_flag configured;
        std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
        auto store = std::unique_ptr<SqliteStore>(new SqliteStore(path));
        store->writer_ = Connection::open(path, Connection::Role::writer, error);
        if (!store->writer_) return nullptr;
        try {
            migrate(*store->writer_, store->schema_version_);
            store->writer_->use_small_pages();
        } catch (const DbError& e) {
            error = "cannot use the database " + path + ": " + e.what();
            return nullptr;
        }
        // The migration committed at NORMAL: on the disk before the store is used.
        if (std::string why = LogFlush(path).flush(); !why.empty()) {
            error = why;
            return nullptr;
        }
        SqliteStore* raw = store.get();
        store->writer_thread_ = std::thread([raw] { raw->write_loop(); });
        for (int i = 0; i < kFlushers; ++i)
            store->flusher_threads_.emplace_back([raw] { raw->flush_loop(); });
        return store;
    }

    bool read(const Work& fn, std::string* error) override {
        std::string why;
        auto c = acquire(why);
        if (!c) {
            if (error) *error = why;
            return false;
        }
        bool ok = false;
        bool open = false;
        try {
            Stmt(*c, "BEGIN").run();
            open = true;
            SqliteTx tx(*c);
            fn(tx);
            Stmt(*c, "COMMIT").run();
            ok = true;
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (!ok && open && !rollback(*c, "ROLLBACK")) c.reset();
        if (c) release(std::move(c));
        if (!ok && error) *error = why;
        return ok;
    }

    void submit(Work fn, Done done) override {
        Job job{std::move(fn), std::move(done)};
        if (write_alone(job)) return;
        {
            std::lock_guard lock(queue_mutex_);
            queue_.push_back(std::move(job));
        }
        queue_cv_.notify_one();
    }

    void when_durable(std::function<void()> fn) override {
        {
            std::lock_guard lock(flush_mutex_);
            // Any commit a read saw was numbered before it was made.
            const std::uint64_t seen = started_.load();
            if (flushed_ < seen) {
                waiting_.emplace_back(seen, std::move(fn));
                return;
            }
        }
        fn();
    }

    int schema_version() const override { return schema_version_; }
    const std::string& path() const override { return path_; }

private:
    struct Job {
        Work fn;
        Done done;
    };
    // A batch on its way from the writer to the flusher.
    struct Batch {
        std::uint64_t number = 0;
        std::vector<Job> jobs;
        std::vector<std::string> failed;  // per job; empty: it went through
        std::string error;                // the whole batch failed: nothing of it was kept
    };

    explicit SqliteStore(const std::string& path) : path_(path) {}

    std::unique_ptr<Connection> acquire(std::string& error) {
        {
            std::lock_guard lock(pool_mutex_);
            if (!idle_.empty()) {
                auto c = std::move(idle_.back());
                idle_.pop_back();
                return c;
            }
        }
        return Connection::open(path_, Connection::Role::reader, error);
    }

    void release(std::unique_ptr<Connection> c) {
        std::lock_guard lock(pool_mutex_);
        idle_.push_back(std::move(c));
    }

    // False when even the roll-back failed: the connection is in an unknown state.
    static bool rollback(Connection& c, const char* sql) {
        try {
            Stmt(c, sql).run();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    void write_loop() {
        mark_writer_thread(true);
        for (;;) {
            {
                std::unique_lock lock(queue_mutex_);
                queue_cv_.wait(lock, [&] { return !queue_.empty() || stopping_; });
                if (queue_.empty()) return;  // stopping, and every job is handed on
            }
            std::unique_lock role(writing_);
            Batch batch;
            {
                std::lock_guard lock(queue_mutex_);
                // Group commit: what queued up while the last batch was being committed goes in
                // one transaction.
                std::size_t n = std::min(queue_.size(), kMaxBatch);
                batch.jobs.reserve(n);
                for (std::size_t i = 0; i < n; ++i) {
                    batch.jobs.push_back(std::move(queue_.front()));
                    queue_.pop_front();
                }
            }
            commit(batch);
            {
                std::lock_guard lock(flush_mutex_);
                committed_.push_back(std::move(batch));
            }
            role.unlock();
            flush_cv_.notify_one();
        }
    }

    // A write with no other write queued or committing: committed on the submitting thread, as
    // the writer would, which spares it the writer's wake-up; a flusher answers it as any other.
    // False, with `job` untouched, when another write is under way.
    bool write_alone(Job& job) {
        std::unique_lock role(writing_, std::try_to_lock);
        if (!role.owns_lock()) return false;
        {
            std::lock_guard lock(queue_mutex_);
            if (!queue_.empty() || stopping_) return false;
        }
        Batch batch;
        batch.jobs.push_back(std::move(job));
        // The job runs as on the writer's thread: a write from it fails rather than wait for itself.
        const bool was_writer = mark_writer_thread(true);
        commit(batch);
        mark_writer_thread(was_writer);
        {
            std::lock_guard lock(flush_mutex_);
            committed_.push_back(std::move(batch));
        }
        role.unlock();
        flush_cv_.notify_one();
        return true;
    }

    // Numbers the batch and runs it: under the writer's role.
    void commit(Batch& batch) {
        batch.number = started_.load() + 1;
        started_.store(batch.number);
        run_batch(batch);
    }

    // One transaction for the batch, a savepoint for each job.
    void run_batch(Batch& batch) {
        batch.failed.resize(batch.jobs.size());
        {
            std::lock_guard lock(flush_mutex_);
            batch.error = broken_;
        }
        if (batch.error.empty() && !writer_)
            writer_ = Connection::open(path_, Connection::Role::writer, batch.error);
        if (!batch.error.empty()) return;
        Connection& c = *writer_;
        bool open = false;
        try {
            Stmt(c, "BEGIN IMMEDIATE").run();
            open = true;
            SqliteTx tx(c);
            for (std::size_t i = 0; i < batch.jobs.size() && batch.error.empty(); ++i) {
                Stmt(c, "SAVEPOINT job").run();
                try {
                    batch.jobs[i].fn(tx);
                    Stmt(c, "RELEASE job").run();
                } catch (const std::exception& e) {
                    batch.failed[i] = e.what();
                    if (!rollback(c, "ROLLBACK TO job") || !rollback(c, "RELEASE job"))
                        batch.error = "the database failed while undoing a write: " + batch.failed[i];
                }
            }
            if (batch.error.empty()) Stmt(c, "COMMIT").run();
        } catch (const std::exception& e) {
            batch.error = e.what();
        }
        if (!batch.error.empty() && open && !rollback(c, "ROLLBACK")) writer_.reset();
    }

    // Flushes what the writer committed, then answers it: the jobs hear of their outcome only
    // once it is durable, so "done" means durable. A flusher begins a flush of what was committed
    // since the last flush began even while that one still runs, so a batch waits for one flush
    // that begins after its commit, not for the one before it to end as well. Each flusher has a
    // descriptor of its own, so that each hears of a failed write-back.
    void flush_loop() {
        mark_writer_thread(true);
        LogFlush log(path_);
        std::unique_lock lock(flush_mutex_);
        for (;;) {
            flush_cv_.wait(lock, [&] { return newest_committed() > flush_begun_ || writer_done_; });
            if (newest_committed() <= flush_begun_) return;  // the writer is done, all is taken
            flush_and_answer(lock, log);
        }
    }

    // One flush of every batch committed since the last flush began, then their answers. Called
    // with flush_mutex_ held and some batch not yet begun; the lock is let go for the flush and
    // the answers, and held again on return.
    void flush_and_answer(std::unique_lock<std::mutex>& lock, LogFlush& log) {
        const std::uint64_t upto = newest_committed();
        const bool wrote = std::any_of(committed_.begin(), committed_.end(), [&](const Batch& b) {
            return b.number > flush_begun_ && b.error.empty();
        });
        flush_begun_ = upto;
        std::string error = broken_;
        lock.unlock();
        if (wrote && error.empty()) error = log.flush();
        lock.lock();
        if (!error.empty() && broken_.empty()) {
            broken_ = error;
            engine::log("server: the store takes no more writes: " + error);
        }
        // A flush that failed fails what it covered; after one has, a later success is no
        // proof for what was written before it.
        std::vector<Batch> done;
        while (!committed_.empty() && committed_.front().number <= upto) {
            done.push_back(std::move(committed_.front()));
            committed_.pop_front();
        }
        flushed_ = std::max(flushed_, upto);
        std::vector<std::function<void()>> readers;
        auto ready = std::stable_partition(waiting_.begin(), waiting_.end(),
                                           [&](const auto& w) { return w.first > flushed_; });
        for (auto it = ready; it != waiting_.end(); ++it) readers.push_back(std::move(it->second));
        waiting_.erase(ready, waiting_.end());
        const std::string failure = broken_;
        lock.unlock();
        for (auto& batch : done) answer(batch, failure);
        for (auto& fn : readers) fn();
        lock.lock();
    }

    // The number of the last batch handed to the flushers (under flush_mutex_).
    std::uint64_t newest_committed() const {
        return committed_.empty() ? flush_begun_ : committed_.back().number;
    }

    static void answer(Batch& batch, const std::string& flush_error) {
        for (std::size_t i = 0; i < batch.jobs.size(); ++i) {
            const std::string& why =
                !batch.error.empty() ? batch.error : !flush_error.empty() ? flush_error : batch.failed[i];
            try {
                batch.jobs[i].done(why.empty(), why);
            } catch (const std::exception& e) {
                engine::log(std::string("server: a write's reply failed: ") + e.what());
            }
        }
    }

    std::string path_;
    int schema_version_ = 0;

    std::mutex pool_mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;

    // The writer connection, used by whichever thread holds writing_: the writer thread, or a
    // thread that submits a write while no other is under way (write_alone).
    std::mutex writing_;
    std::unique_ptr<Connection> writer_;
    std::mutex queue_mutex_;
    std::condition_variable queue_cv_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread writer_thread_;

    // Batches are numbered as the writer begins them. Once handed on, a batch waits in
    // committed_ until a flush that began after its commit has returned; flushed_ is the last
    // number answered.
    std::atomic<std::uint64_t> started_{0};
    std::mutex flush_mutex_;
    std::condition_variable flush_cv_;
    std::deque<Batch> committed_;
    std::uint64_t flush_begun_ = 0;
    std::uint64_t flushed_ = 0;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> waiting_;
    std::string broken_;  // why the store writes no more
    bool writer_done_ = false;
    std::vector<std::thread> flusher_threads_;
};

}  // namespace

int Store::latest_schema_version() { return static_cast<int>(std::size(kMigrations)); }

std::unique_ptr<Store> Store::open(const std::string& path, std::string& error) {
    return SqliteStore::open(path, error);
}

}  // namespace server
