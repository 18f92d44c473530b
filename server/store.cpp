#include "server/store.hpp"

#include <sqlite3.h>

#include <charconv>
#include <ctime>
#include <stdexcept>
#include <unordered_map>

namespace server {

namespace {

struct DbError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Schema steps, applied in order; schema_version holds how many have run. Add new steps at the end.
const char* const kMigrations[] = {
    R"sql(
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
    R"sql(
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
    // The ranking lists the furthest first, ties to the older account: read straight off this
    // index, the top 100 need no sort of the whole table.
    // The accounts at each step, kept by triggers, so a rank adds up at most 1,900 counts and
    // counts only the older accounts of its own step.
    R"sql(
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
    // Every gacha draw: who, when, what and for how much.
    R"sql(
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
};

constexpr int kBusyTimeoutMs = 5000;

std::int64_t now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace

// One SQLite connection with its prepared statements, used by one thread at a time.
class Connection {
public:
    ~Connection() {
        for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
        if (db_) sqlite3_close_v2(db_);
    }

    static std::unique_ptr<Connection> open(const std::string& path, std::string& error) {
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
            c->pragma("PRAGMA journal_mode=WAL", "wal");
            c->pragma("PRAGMA synchronous=NORMAL", nullptr);
            c->pragma("PRAGMA foreign_keys=ON", nullptr);
        } catch (const DbError& e) {
            error = "cannot use the database " + path + ": " + e.what();
            return nullptr;
        }
        return c;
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
    std::string text(int col) {
        const void* p = sqlite3_column_blob(s_, col);
        int n = sqlite3_column_bytes(s_, col);
        return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
    }
    std::int64_t integer(int col) { return sqlite3_column_int64(s_, col); }

private:
    Connection& c_;
    sqlite3_stmt* s_;
};

#define IDLEFIRE_ACCOUNT_COLUMNS \
    "SELECT id, gid, login_code, device_id, black, black_code, nickname, usertag, nick_tickets, step FROM accounts "
const char* const kAccountColumns = IDLEFIRE_ACCOUNT_COLUMNS "WHERE gid = ?1";
const char* const kTopColumns = IDLEFIRE_ACCOUNT_COLUMNS "ORDER BY step DESC, id LIMIT ?1";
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
    return a;
}

std::optional<std::int64_t> parse_int64(std::string_view text) {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

void migrate(Connection& c, int& version_out) {
    Stmt(c, "BEGIN IMMEDIATE").run();
    try {
        bool has_version_table = false;
        {
            Stmt s(c, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
            s.bind(1, std::string_view("schema_version"));
            has_version_table = s.step() && s.integer(0) > 0;
        }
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
        for (int v = version; v < latest; ++v) c.exec_script(kMigrations[v]);
        if (version != latest) {
            Stmt up(c, "UPDATE schema_version SET version = ?1");
            up.bind(1, std::int64_t(latest)).run();
        }
        Stmt(c, "COMMIT").run();
        version_out = latest;
    } catch (...) {
        Stmt(c, "ROLLBACK").run();
        throw;
    }
}

}  // namespace

// ---- Tx ----

void Tx::change_nickname(std::int64_t account_id, std::string_view nickname) {
    Stmt s(c_, "UPDATE accounts SET nickname = ?2 WHERE id = ?1");
    s.bind(1, account_id).bind(2, nickname).run();
}

void Tx::set_nick_tickets(std::int64_t account_id, int tickets) {
    Stmt s(c_, "UPDATE accounts SET nick_tickets = ?2 WHERE id = ?1");
    s.bind(1, account_id).bind(2, std::int64_t{tickets}).run();
}

std::string Tx::server_text(std::string_view name) {
    Stmt s(c_, "SELECT value FROM server_texts WHERE name = ?1");
    s.bind(1, name);
    return s.step() ? s.text(0) : std::string();
}

void Tx::set_server_text(std::string_view name, std::string_view value) {
    Stmt s(c_, "INSERT INTO server_texts (name, value) VALUES (?1, ?2) "
               "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
    s.bind(1, name).bind(2, value).run();
}

void Tx::add_coupon(const Coupon& coupon) {
    Stmt s(c_, "INSERT OR IGNORE INTO coupons (code, kind, name, amount, grp) VALUES (?1, ?2, ?3, ?4, ?5)");
    s.bind(1, coupon.code)
        .bind(2, std::int64_t{coupon.kind})
        .bind(3, coupon.name)
        .bind(4, coupon.amount)
        .bind(5, coupon.group)
        .run();
}

std::optional<Coupon> Tx::find_coupon(std::string_view code) {
    Stmt s(c_, "SELECT code, kind, name, amount, grp FROM coupons WHERE code = ?1");
    s.bind(1, code);
    if (!s.step()) return std::nullopt;
    return Coupon{s.text(0), static_cast<int>(s.integer(1)), s.text(2), s.integer(3), s.integer(4)};
}

bool Tx::coupon_used(std::int64_t account_id, std::string_view code) {
    Stmt s(c_, "SELECT 1 FROM coupon_uses WHERE account_id = ?1 AND code = ?2");
    s.bind(1, account_id).bind(2, code);
    return s.step();
}

bool Tx::coupon_group_used(std::int64_t account_id, std::int64_t group) {
    Stmt s(c_, "SELECT 1 FROM coupon_uses WHERE account_id = ?1 AND grp = ?2");
    s.bind(1, account_id).bind(2, group);
    return s.step();
}

void Tx::record_coupon(std::int64_t account_id, const Coupon& coupon) {
    Stmt s(c_, "INSERT INTO coupon_uses (account_id, code, grp, used_at) VALUES (?1, ?2, ?3, ?4)");
    s.bind(1, account_id).bind(2, coupon.code).bind(3, coupon.group).bind(4, now_seconds()).run();
}

std::optional<Account> Tx::find_account(std::string_view gid) {
    Stmt s(c_, kAccountColumns);
    s.bind(1, gid);
    if (!s.step()) return std::nullopt;
    return read_account(s);
}

Account Tx::create_account(std::string_view gid, std::string_view device_id, std::string_view login_code,
                           const Values& values) {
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

void Tx::set_login(std::int64_t account_id, std::string_view login_code, std::string_view device_id) {
    Stmt s(c_, "UPDATE accounts SET login_code = ?2, device_id = ?3, last_login_at = ?4 WHERE id = ?1");
    s.bind(1, account_id).bind(2, login_code).bind(3, device_id).bind(4, now_seconds()).run();
}

Values Tx::load_values(const Account& a) {
    Values v = rules::first_run_login_values();
    {
        Stmt s(c_, "SELECT key, value FROM account_values WHERE account_id = ?1");
        s.bind(1, a.id);
        while (s.step()) v[s.text(0)] = s.text(1);
    }
    v["nickname"] = a.nickname;
    v["usertag"] = a.usertag;
    v["login_code"] = a.login_code;
    v["black"] = std::to_string(a.black);
    v["blackCode"] = std::to_string(a.black_code);
    v["step"] = std::to_string(a.step);
    return v;
}

Values Tx::load_keys(const Account& a, const std::vector<std::string>& keys) {
    Values v;
    for (const auto& key : keys) {
        Stmt s(c_, "SELECT value FROM account_values WHERE account_id = ?1 AND key = ?2");
        s.bind(1, a.id).bind(2, key);
        if (s.step()) {
            v[key] = s.text(0);
        } else {
            const auto& first = rules::first_run_login_values();
            auto it = first.find(key);
            v[key] = it == first.end() ? std::string() : it->second;
        }
    }
    return v;
}

void Tx::put_values(std::int64_t account_id, const Values& values) {
    for (const auto& [key, value] : values) {
        if (rules::is_server_owned_key(key)) continue;
        if (key == "step") {
            auto step = parse_int64(value);
            if (!step) throw DbError("the step is not an integer");
            Stmt s(c_, "UPDATE accounts SET step = ?2 WHERE id = ?1");
            s.bind(1, account_id).bind(2, *step).run();
            continue;
        }
        Stmt s(c_,
               "INSERT INTO account_values (account_id, key, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (account_id, key) DO UPDATE SET value = excluded.value");
        s.bind(1, account_id).bind(2, key).bind(3, value).run();
    }
}

std::optional<std::int64_t> Tx::nickname_owner(std::string_view nickname) {
    Stmt s(c_, "SELECT id FROM accounts WHERE nickname = ?1 AND nickname <> ''");
    s.bind(1, nickname);
    if (!s.step()) return std::nullopt;
    return s.integer(0);
}

bool Tx::usertag_taken(std::string_view usertag) {
    Stmt s(c_, "SELECT 1 FROM accounts WHERE usertag = ?1");
    s.bind(1, usertag);
    return s.step();
}

void Tx::set_nickname(std::int64_t account_id, std::string_view nickname, std::string_view usertag) {
    Stmt s(c_, "UPDATE accounts SET nickname = ?2, usertag = ?3 WHERE id = ?1");
    s.bind(1, account_id).bind(2, nickname).bind(3, usertag).run();
}

void Tx::set_ban(std::int64_t account_id, int black, int black_code) {
    Stmt s(c_, "UPDATE accounts SET black = ?2, black_code = ?3 WHERE id = ?1");
    s.bind(1, account_id).bind(2, std::int64_t(black)).bind(3, std::int64_t(black_code)).run();
}

std::int64_t Tx::rank_of(const Account& a) {
    Stmt ahead(c_, "SELECT COALESCE(SUM(n), 0) FROM step_counts WHERE step > ?1");
    ahead.bind(1, a.step);
    ahead.step();
    Stmt older(c_, "SELECT COUNT(*) FROM accounts WHERE step = ?1 AND id < ?2");
    older.bind(1, a.step).bind(2, a.id);
    older.step();
    return 1 + ahead.integer(0) + older.integer(0);
}

std::vector<Account> Tx::top_ranked(int limit) {
    std::vector<Account> out;
    Stmt s(c_, kTopColumns);
    s.bind(1, std::int64_t(limit));
    while (s.step()) out.push_back(read_account(s));
    return out;
}

void Tx::log_garchar(const GarcharLogEntry& e) {
    Stmt s(c_,
           "INSERT INTO garchar_log (account_id, at, kind, count, grades, price) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    s.bind(1, e.account_id)
        .bind(2, e.at)
        .bind(3, std::int64_t(e.kind))
        .bind(4, std::int64_t(e.count))
        .bind(5, e.grades)
        .bind(6, std::int64_t(e.price))
        .run();
}

std::vector<GarcharLogEntry> Tx::garchar_log(std::int64_t account_id) {
    std::vector<GarcharLogEntry> out;
    Stmt s(c_, "SELECT at, kind, count, grades, price FROM garchar_log WHERE account_id = ?1 ORDER BY id");
    s.bind(1, account_id);
    while (s.step())
        out.push_back({account_id, s.integer(0), static_cast<int>(s.integer(1)), static_cast<int>(s.integer(2)),
                       s.text(3), static_cast<int>(s.integer(4))});
    return out;
}

std::int64_t Tx::account_count() {
    Stmt s(c_, "SELECT COUNT(*) FROM accounts");
    s.step();
    return s.integer(0);
}

// ---- Store ----

int Store::latest_schema_version() { return static_cast<int>(std::size(kMigrations)); }

std::unique_ptr<Store> Store::open(const std::string& path, std::string& error) {
    auto store = std::unique_ptr<Store>(new Store());
    store->path_ = path;
    auto c = Connection::open(path, error);
    if (!c) return nullptr;
    try {
        migrate(*c, store->schema_version_);
    } catch (const DbError& e) {
        error = "cannot use the database " + path + ": " + e.what();
        return nullptr;
    }
    store->idle_.push_back(std::move(c));
    return store;
}

Store::~Store() = default;

std::unique_ptr<Connection> Store::acquire(std::string& error) {
    {
        std::lock_guard lock(pool_mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
    }
    return Connection::open(path_, error);
}

void Store::release(std::unique_ptr<Connection> c) {
    std::lock_guard lock(pool_mutex_);
    idle_.push_back(std::move(c));
}

bool Store::run(bool writing, const std::function<void(Tx&)>& fn, std::string* error) {
    std::string why;
    auto c = acquire(why);
    if (!c) {
        if (error) *error = why;
        return false;
    }
    bool ok = false;
    {
        std::unique_lock<std::mutex> lock(write_mutex_, std::defer_lock);
        if (writing) lock.lock();  // one writer at a time: no busy waits between our own threads
        bool open = false;
        try {
            Stmt(*c, writing ? "BEGIN IMMEDIATE" : "BEGIN").run();
            open = true;
            Tx tx(*c);
            fn(tx);
            Stmt(*c, "COMMIT").run();
            ok = true;
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (!ok && open) {
            try {
                Stmt(*c, "ROLLBACK").run();
            } catch (const std::exception&) {
                // The connection is in an unknown state: drop it rather than reuse it.
                c.reset();
            }
        }
    }
    if (c) release(std::move(c));
    if (!ok && error) *error = why;
    return ok;
}

bool Store::read(const std::function<void(Tx&)>& fn, std::string* error) { return run(false, fn, error); }
bool Store::write(const std::function<void(Tx&)>& fn, std::string* error) { return run(true, fn, error); }

}  // namespace server
