#pragma once
// The server's store on SQLite: WAL, synchronous NORMAL, a busy time-out, every statement
// prepared with bound values, and a schema that migrates itself when the store opens.
//
// An account holds every value of the login record under the game's own key names (so the upload
// writes them back by the same names), and in its own columns what only the server decides: the
// login code, the device id, the ban, the nickname, the user tag and the nickname-change tickets.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/account/login_record.hpp"

struct sqlite3;

namespace server {

using Values = rules::LoginValues;

struct Account {
    std::int64_t id = 0;
    std::string gid;
    std::string login_code;
    std::string device_id;
    int black = 0;
    int black_code = 0;
    std::string nickname;
    std::string usertag;
    int nick_tickets = 0;
    std::int64_t step = 1;
};

// A coupon of the server's table: the reward the client shows ("name amount개 획득") and, for
// kind 0, adds as rubies. At most one coupon of a group per account.
struct Coupon {
    std::string code;
    int kind = 0;
    std::string name;
    std::int64_t amount = 0;
    std::int64_t group = 0;
};

// One gacha draw as the server made it.
struct GarcharLogEntry {
    std::int64_t account_id = 0;
    std::int64_t at = 0;  // seconds since the epoch
    int kind = 0;
    int count = 0;
    std::string grades;  // joined by ","
    int price = 0;
};

class Connection;

// One open transaction. Its calls throw on a database failure; Store::read and Store::write catch
// that, roll back and report it, so nothing is half-written.
class Tx {
public:
    std::optional<Account> find_account(std::string_view gid);
    // A new account holding `values` (the first-run record); its step comes from "step".
    Account create_account(std::string_view gid, std::string_view device_id, std::string_view login_code,
                           const Values& values);
    void set_login(std::int64_t account_id, std::string_view login_code, std::string_view device_id);

    // Every key of the login record: the stored values over the first-run record (so a key added
    // later reads as its first-run value), with the server's own columns on top.
    Values load_values(const Account& account);
    // Only the given keys, each as load_values would give it.
    Values load_keys(const Account& account, const std::vector<std::string>& keys);
    // Writes values by key. The server's own keys (nickname, user tag, login code, ban) are left
    // alone: they change only through their own calls. "step" must be an integer.
    void put_values(std::int64_t account_id, const Values& values);

    std::optional<std::int64_t> nickname_owner(std::string_view nickname);
    bool usertag_taken(std::string_view usertag);
    void set_nickname(std::int64_t account_id, std::string_view nickname, std::string_view usertag);
    void set_ban(std::int64_t account_id, int black, int black_code);

    // A change of an account's nickname (its user tag stays); the tickets the server holds for it.
    void change_nickname(std::int64_t account_id, std::string_view nickname);
    void set_nick_tickets(std::int64_t account_id, int tickets);

    // The server's texts by name ("notice"); empty when none is stored.
    std::string server_text(std::string_view name);
    void set_server_text(std::string_view name, std::string_view value);
    // Coupons and their redemptions. add_coupon keeps a code already in the table as it is.
    void add_coupon(const Coupon& coupon);
    std::optional<Coupon> find_coupon(std::string_view code);
    bool coupon_used(std::int64_t account_id, std::string_view code);
    bool coupon_group_used(std::int64_t account_id, std::int64_t group);
    void record_coupon(std::int64_t account_id, const Coupon& coupon);

    // Rank by step: 1 + the accounts further on, ties going to the older account.
    std::int64_t rank_of(const Account& account);
    std::int64_t account_count();
    // The first `limit` accounts by rank, the first one first.
    std::vector<Account> top_ranked(int limit);

    // The draw log.
    void log_garchar(const GarcharLogEntry& entry);
    std::vector<GarcharLogEntry> garchar_log(std::int64_t account_id);

private:
    friend class Store;
    explicit Tx(Connection& c) : c_(c) {}
    Connection& c_;
};

class Store {
public:
    // Opens (or creates) the database and migrates its schema. A file that is not a database of
    // this server, or one written by a newer server, is refused and left as it is.
    static std::unique_ptr<Store> open(const std::string& path, std::string& error);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Runs `fn` in one transaction; false (with the reason) when the database failed, after a
    // roll-back. Writers run one at a time.
    bool read(const std::function<void(Tx&)>& fn, std::string* error = nullptr);
    bool write(const std::function<void(Tx&)>& fn, std::string* error = nullptr);

    int schema_version() const { return schema_version_; }
    static int latest_schema_version();
    const std::string& path() const { return path_; }

private:
    Store() = default;
    std::unique_ptr<Connection> acquire(std::string& error);
    void release(std::unique_ptr<Connection> c);
    bool run(bool writing, const std::function<void(Tx&)>& fn, std::string* error);

    std::string path_;
    int schema_version_ = 0;
    std::mutex pool_mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::mutex write_mutex_;
};

}  // namespace server
