#include "server/scripts/account.hpp"

#include <openssl/rand.h>

#include <cstdint>
#include <ctime>
#include <stdexcept>

#include "engine/base/log.hpp"
#include "server/ranking.hpp"
#include "server/scripts/tower.hpp"
#include "common/account/login_record.hpp"
#include "common/account/nickname_rule.hpp"

namespace server {

namespace {

std::string refused() { return std::string(kReplyRefused); }
std::string db_failure(const std::string& why) {
    engine::log("server: database failure: " + why);
    return std::string(kReplyDbFailure);
}

// "chk_version.php": latest version code, maintenance flag, message, time, split on ",".
OpenHandler version_check(const Settings& s) {
    std::string reply = std::to_string(s.version_code) + "," + std::to_string(s.maintenance) + "," +
                        s.maintenance_message + "," + s.maintenance_time;
    return [reply](const Query&) { return reply; };
}

// The login inside one write transaction: a new account for an unknown gid, "isblack" and its
// reason for a banned one, else the new session and the stored record.
std::string login_in_write(Call& c, const std::string& code, const std::string& device_id) {
    auto& account = c.account;
    if (!account) {
        account = c.tx.create_account(c.query.value("gid"), device_id, code, rules::first_run_login_values());
    } else if (account->black != 0) {
        return std::string(kReplyBlack) + "." + std::to_string(account->black_code);
    } else {
        c.tx.set_login(account->id, code, device_id);
        account->login_code = code;
        account->device_id = device_id;
    }
    std::string error;
    auto record = account_record(c.tx, *account, RecordReader::owner, &error);
    // A record that cannot be written keeps the old login code: nothing is half-done.
    if (!record) throw std::runtime_error("account " + std::to_string(account->id) + ": " + error);
    return std::move(*record);
}

// "zelk_login_ver30_v8.php": an unknown gid gets a new account with the first-run record, so a
// login code exists from the first session on; a banned account gets "isblack" and its reason;
// every other login gets a fresh login code and the stored record. The record (the long part) is
// composed in a read, then the writer only starts the session, if the account is still at the
// revision the record was read at; otherwise it does the whole login itself.
Prepared login(const Query& q) {
    std::string device_id = q.value("Key2");
    if (!valid_device_id(device_id)) return refused();
    std::string code = new_login_code();
    if (code.empty()) return db_failure("no random login code");
    return [device_id = std::move(device_id), code = std::move(code)](Call& c) -> std::string {
        auto whole = [device_id, code](Call& w) { return login_in_write(w, code, device_id); };
        if (!c.account) {
            c.then_write = whole;
            return {};
        }
        if (c.account->black != 0)
            return std::string(kReplyBlack) + "." + std::to_string(c.account->black_code);
        Account next = *c.account;
        next.login_code = code;
        next.device_id = device_id;
        std::string error;
        auto record = account_record(c.tx, next, RecordReader::owner, &error);
        if (!record) throw std::runtime_error("account " + std::to_string(next.id) + ": " + error);
        c.then_write = [whole, seen = c.account->revision, record = std::move(*record), code,
                        device_id](Call& w) -> std::string {
            if (!w.account || w.account->revision != seen) return whole(w);
            w.tx.set_login(w.account->id, code, device_id);
            return record;
        };
        return {};
    };
}

// "zelk_my_rank.php": the account's ranking row and the number of ranked players.
std::string my_rank(Call& c) {
    Values values = c.tx.load_keys(*c.account, rank_row_keys());
    return compose_rank_row(c.tx.rank_of(*c.account), *c.account, values) + std::string(kCommaSeparator) +
           std::to_string(c.tx.account_count());
}

std::string random_usertag() {
    std::uint32_t r = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&r), sizeof r) != 1) return {};
    return std::to_string(10000000u + r % 90000000u);
}

// "zelk_nickname.php": "true" when the name passes the rule, is free, and the account has none
// yet (a second one would be a free change past the ticket). The account gets its user tag here.
Prepared make_nickname(const Query& q) {
    if (rules::check_nickname(q.value("nickname")) != rules::NicknameVerdict::ok) return refused();
    return [](Call& c) -> std::string {
        const std::string& nickname = c.query.value("nickname");
        if (!c.account->nickname.empty()) return refused();
        if (c.tx.nickname_owner(nickname)) return "false";
        std::string tag;
        for (int attempt = 0; attempt < 16 && tag.empty(); ++attempt) {
            std::string t = random_usertag();
            if (!t.empty() && !c.tx.usertag_taken(t)) tag = t;
        }
        if (tag.empty()) throw std::runtime_error("no free user tag");
        c.tx.set_nickname(c.account->id, nickname, tag);
        return "true";
    };
}

}  // namespace

std::optional<std::string> account_record(Tx& tx, const Account& account, RecordReader reader,
                                          std::string* error) {
    Values values = tx.load_values(account);
    if (reader != RecordReader::owner) values["login_code"].clear();
    // The day's counts as of now, also when no weekday script has run since the day turned.
    week_as_of(week_day_at(std::time(nullptr), false), values);
    // The offline time is the offline reward's to decide; until it does, nothing has accrued.
    return rules::compose_login_record(values, 0, error);
}

void register_account_scripts(Routes& routes, const Settings& settings) {
    routes.add_open("chk_version.php", version_check(settings));
    routes.add_prepared("zelk_login_ver30_v8.php", {Access::account_or_new, Mode::read}, login);
    routes.add("zelk_my_rank.php", {Access::account, Mode::read}, my_rank);
    routes.add_prepared("zelk_nickname.php", {Access::account, Mode::write}, make_nickname);
}

}  // namespace server
