#pragma once
// The server's store: accounts and their values, behind operations that say what they do, so the
// scripts never hold SQL and a second database backend is one more implementation of Tx and Store.
//
// An account holds every value of the login record under the game's own key names (so the upload
// writes them back by the same names): the values the upload carries and the server's own ledger
// of the ones it does not. What only the server decides sits beside them: the login code, the
// device id, the ban, the nickname, the user tag and the nickname-change tickets.
//
// Writes go through one writer that commits many transactions at once (group commit); a write is
// reported done only once it is durable, and a reply built from a read waits, through
// when_durable, until what the read could see is durable too.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/account/login_record.hpp"

namespace server {

using Values = rules::LoginValues;
// Values as a list in rising key order (byte order), each key once: what a script can build on
// its request's thread so that the writer has nothing to sort.
using ValueList = std::vector<std::pair<std::string, std::string>>;
ValueList sorted_values(const Values& values);

// Values merged, in a read, with what an account stores, as the rows the store keeps them in:
// written later as they stand while the account is still at the revision they were merged at.
struct StagedValues {
    std::int64_t account_id = 0;
    std::int64_t revision = 0;
    std::vector<std::pair<std::int64_t, std::string>> rows;  // only the rows that change
    std::optional<std::int64_t> step;                        // a new step, when it changes
};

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
    // Raised by every write to the account: what was read at one revision still holds while it
    // stands.
    std::int64_t revision = 0;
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

// One refining attempt as the server rolled it.
struct RefineLogEntry {
    std::int64_t account_id = 0;
    std::int64_t at = 0;  // seconds since the epoch
    int kind = 0;         // 0 gun, 1 helmet, 2 knife, 3 small gun
    int step = 0;         // the ladder step it was made at
    bool success = false;
};

// A line of the chat as the server keeps it: who wrote it (from the account, never the request),
// the sender's rank and grade when it was written, and the room.
struct ChatLine {
    std::int64_t id = 0;  // rises with every line, never reused
    int room = 0;         // 1 to 3
    std::int64_t account_id = 0;
    std::string nickname;
    std::string message;
    std::int64_t rank = 0;
    int grade = 0;
    std::int64_t at = 0;  // seconds since the epoch
};

// A player's report of another, filed for an operator.
struct PlayerReport {
    std::int64_t id = 0;
    std::int64_t account_id = 0;  // the reporter
    std::string nickname;         // the reporter's, from the account
    std::string reported;         // the nickname named
    std::optional<std::int64_t> reported_account;  // its account, when one holds that name
    std::string complaint;
    std::string device_id;  // the reporter's device at the login
    std::int64_t at = 0;
};

// One mail of an account's mailbox: one amount of one currency (0 rubies, 1 gold, 2 dungeon
// tickets, 3 mileage), claimable until it expires. `code` names a mail of the server's seed
// table, delivered once per account; it is empty for one put in by hand.
struct Mail {
    std::int64_t number = 0;
    std::int64_t account_id = 0;
    std::string title;
    int kind = 0;
    std::int64_t amount = 0;
    std::int64_t created_at = 0;  // seconds since the epoch
    std::int64_t expires_at = 0;
    std::string code;
    std::int64_t claimed_at = 0;  // 0 while it waits
};

// One random outcome the server rolled for a script other than the gacha (a dungeon reward, say):
// the script and what it answered.
struct RollLogEntry {
    std::int64_t account_id = 0;
    std::int64_t at = 0;  // seconds since the epoch
    std::string script;
    std::string outcome;
};

// One store purchase as the server recorded it, by the receipt's transaction id (each is used
// once). A purchase the server refused after the store took the payment is kept too, not
// granted, for the operator to refund.
struct PurchaseEntry {
    std::string transaction_id;
    std::int64_t account_id = 0;
    std::string product;
    std::string price;
    std::int64_t at = 0;  // seconds since the epoch, by the server's clock
    bool granted = false;
    std::string reply;  // what the record was answered; a repeat of the record gets it again
};

// One open transaction. Its calls throw on a database failure; the store catches that, rolls the
// transaction back and reports it, so nothing is half-written.
class Tx {
public:
    virtual ~Tx() = default;

    virtual std::optional<Account> find_account(std::string_view gid) = 0;
    // A new account holding `values` (the first-run record); its step comes from "step".
    virtual Account create_account(std::string_view gid, std::string_view device_id,
                                   std::string_view login_code, const Values& values) = 0;
    // A new session: the code and device of this login. The upload signatures of the last
    // session are forgotten with it.
    virtual void set_login(std::int64_t account_id, std::string_view login_code,
                           std::string_view device_id) = 0;

    // Every key of the login record: the stored values over the first-run record (so a key added
    // later reads as its first-run value), with the server's own columns on top.
    virtual Values load_values(const Account& account) = 0;
    // Only the given keys, each as load_values would give it.
    virtual Values load_keys(const Account& account, const std::vector<std::string>& keys) = 0;
    // Writes values by key; only what differs from the stored values is written. The server's own
    // keys (nickname, user tag, login code, ban) are left alone: they change only through their own
    // calls. "step" must be an integer.
    void put_values(std::int64_t account_id, const Values& values) {
        put_sorted_values(account_id, sorted_values(values));
    }
    void put_sorted_values(std::int64_t account_id, const ValueList& values) {
        put_staged_values(stage_values(account_id, values));
    }
    // put_values in two steps, so that the merging can happen in a read, away from the writer.
    virtual StagedValues stage_values(std::int64_t account_id, const ValueList& values) = 0;
    // False, with nothing written, when the account has changed since the values were staged.
    virtual bool put_staged_values(const StagedValues& staged) = 0;

    // Records the random pair of an upload's signature for the current session; false when this
    // session has used the pair already (the upload is a replay).
    virtual bool use_upload_pair(std::int64_t account_id, std::int64_t r1, std::int64_t r2) = 0;

    virtual std::optional<std::int64_t> nickname_owner(std::string_view nickname) = 0;
    virtual bool usertag_taken(std::string_view usertag) = 0;
    virtual void set_nickname(std::int64_t account_id, std::string_view nickname,
                              std::string_view usertag) = 0;
    virtual void set_ban(std::int64_t account_id, int black, int black_code) = 0;

    // A change of an account's nickname (its user tag stays); the tickets the server holds for it.
    virtual void change_nickname(std::int64_t account_id, std::string_view nickname) = 0;
    virtual void set_nick_tickets(std::int64_t account_id, int tickets) = 0;

    // The server's texts by name ("notice"); empty when none is stored.
    virtual std::string server_text(std::string_view name) = 0;
    virtual void set_server_text(std::string_view name, std::string_view value) = 0;
    // Coupons and their redemptions. add_coupon keeps a code already in the table as it is.
    virtual void add_coupon(const Coupon& coupon) = 0;
    virtual std::optional<Coupon> find_coupon(std::string_view code) = 0;
    virtual bool coupon_used(std::int64_t account_id, std::string_view code) = 0;
    virtual bool coupon_group_used(std::int64_t account_id, std::int64_t group) = 0;
    virtual void record_coupon(std::int64_t account_id, const Coupon& coupon) = 0;

    // Rank by step: 1 + the accounts further on, ties going to the older account.
    virtual std::int64_t rank_of(const Account& account) = 0;
    virtual std::int64_t account_count() = 0;
    // The first `limit` accounts by rank, the first one first.
    virtual std::vector<Account> top_ranked(int limit) = 0;

    // The draw log.
    virtual void log_garchar(const GarcharLogEntry& entry) = 0;
    virtual std::vector<GarcharLogEntry> garchar_log(std::int64_t account_id) = 0;
    // The refining log.
    virtual void log_refine(const RefineLogEntry& entry) = 0;
    virtual std::vector<RefineLogEntry> refine_log(std::int64_t account_id) = 0;

    // The chat. A new line gets the next id; a room keeps only its newest `keep` lines.
    virtual std::int64_t add_chat_line(const ChatLine& line, int keep) = 0;
    // The newest `limit` lines of a room, the newest first.
    virtual std::vector<ChatLine> chat_lines(int room, int limit) = 0;
    // The id of a room's newest line; 0 when the room has none.
    virtual std::int64_t newest_chat_id(int room) = 0;
    // The reports, filed and read back in order.
    virtual void add_report(const PlayerReport& report) = 0;
    virtual std::vector<PlayerReport> reports() = 0;
    // The mailbox. add_mail gives the new mail's number, or 0 when a mail of the same code was
    // given to the account already. open_mails: the account's newest `limit` mails not claimed
    // and not expired at `now`, oldest first.
    virtual std::int64_t add_mail(const Mail& mail) = 0;
    virtual std::vector<Mail> open_mails(std::int64_t account_id, std::int64_t now, int limit) = 0;
    virtual std::optional<Mail> find_mail(std::int64_t number) = 0;
    // False when the mail was claimed already (nothing changes then).
    virtual bool claim_mail(std::int64_t number, std::int64_t at) = 0;

    // The side modes' boards ("world_boss" damage, "pvp" points): one score per account, a
    // non-negative decimal integer without leading zeros.
    virtual void set_board_score(std::int64_t account_id, std::string_view board, std::string_view score) = 0;
    virtual std::optional<std::string> board_score(std::int64_t account_id, std::string_view board) = 0;
    // 1 + the accounts of the board with a higher score, ties going to the older account; 0 for an
    // account not on the board.
    virtual std::int64_t board_rank(std::int64_t account_id, std::string_view board) = 0;
    // The first `limit` of the board, the highest first: the account and its score.
    virtual std::vector<std::pair<Account, std::string>> board_top(std::string_view board, int limit) = 0;
    // Accounts with a nickname other than `account_id`, and the `index`-th of them by id.
    virtual std::int64_t other_account_count(std::int64_t account_id) = 0;
    virtual std::optional<Account> other_account(std::int64_t account_id, std::int64_t index) = 0;
    // The side modes' log of what the server decided for an account (a duel's opponent and verdict).
    virtual void log_mode(std::int64_t account_id, std::string_view what) = 0;
    virtual std::vector<std::string> mode_log(std::int64_t account_id) = 0;
    // The log of the other rolls.
    virtual void log_roll(const RollLogEntry& entry) = 0;
    virtual std::vector<RollLogEntry> roll_log(std::int64_t account_id) = 0;

    // The store purchases.
    virtual std::optional<PurchaseEntry> find_purchase(std::string_view transaction_id) = 0;
    virtual void record_purchase(const PurchaseEntry& entry) = 0;
    // Granted purchases of the product by the account at or after `since`.
    virtual std::int64_t purchases_since(std::int64_t account_id, std::string_view product, std::int64_t since) = 0;
};

class Store {
public:
    using Work = std::function<void(Tx&)>;
    // `ok` false (with the reason) when the work or its commit failed; nothing of it was kept.
    using Done = std::function<void(bool ok, const std::string& error)>;

    // Opens (or creates) the SQLite database and migrates its schema. A file that is not a
    // database of this server, or one written by a newer server, is refused and left as it is.
    static std::unique_ptr<Store> open(const std::string& path, std::string& error);
    static int latest_schema_version();

    virtual ~Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Runs `fn` in a read-only transaction on the calling thread; false (with the reason) when the
    // database failed.
    virtual bool read(const Work& fn, std::string* error = nullptr) = 0;
    // Hands `fn` to the writer, which runs it as a transaction of its own within a batch; `done`
    // hears, on a thread of the store's, once the batch is durably committed, or that `fn` failed
    // (which fails it alone). With no other write under way, the calling thread commits `fn` as a
    // batch of its own before submit returns. `done` must not wait for another write.
    virtual void submit(Work fn, Done done) = 0;
    // submit(), waiting for it. Not to be called from a `done`.
    bool write(const Work& fn, std::string* error = nullptr);
    // Calls `fn` once every write committed so far is durable: at once when none is waiting for
    // its flush, else on the thread that answers the writes. A reader sees a commit before its
    // flush, so a reply built from a read goes out through this.
    virtual void when_durable(std::function<void()> fn) = 0;

    virtual int schema_version() const = 0;
    virtual const std::string& path() const = 0;

protected:
    Store() = default;
    // The threads that run the writes and answer them say so (the writer's own at their start,
    // another while it runs one), so that write() from inside a write or its `done` fails
    // instead of waiting for itself. Gives the thread's mark before the call.
    static bool mark_writer_thread(bool on);
};

}  // namespace server
