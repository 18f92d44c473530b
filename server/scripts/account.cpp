#include "server/scripts/account.hpp"

#include <openssl/rand.h>

#include <cstdint>
#include <stdexcept>

#include "engine/base/log.hpp"
#include "server/ranking.hpp"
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
ScriptHandler version_check(const Settings& s) {
    std::string reply = std::to_string(s.version_code) + "," + std::to_string(s.maintenance) + "," +
                        s.maintenance_message + "," + s.maintenance_time;
    return [reply](const Query&, Store&) { return reply; };
}

// "zelk_login_ver30_v8.php": an unknown gid gets a new account with the first-run record, so a
// login code exists from the first session on; a banned account gets "isblack" and its reason;
// every other login gets a fresh login code and the stored record.
std::string login(const Query& q, Store& store) {
    const std::string& gid = q.value("gid");
    const std::string& device_id = q.value("Key2");
    if (!valid_gid(gid) || !valid_device_id(device_id)) return refused();
    std::string code = new_login_code();
    if (code.empty()) return db_failure("no random login code");

    std::string reply;
    std::string why;
    bool ok = store.write(
        [&](Tx& tx) {
            auto account = tx.find_account(gid);
            if (!account) {
                account = tx.create_account(gid, device_id, code, rules::first_run_login_values());
            } else if (account->black != 0) {
                reply = std::string(kReplyBlack) + "." + std::to_string(account->black_code);
                return;
            } else {
                tx.set_login(account->id, code, device_id);
                account->login_code = code;
                account->device_id = device_id;
            }
            std::string error;
            auto record = account_record(tx, *account, RecordReader::owner, &error);
            // A record that cannot be written keeps the old login code: nothing is half-done.
            if (!record) throw std::runtime_error("account " + std::to_string(account->id) + ": " + error);
            reply = std::move(*record);
        },
        &why);
    if (!ok) return db_failure(why);
    return reply;
}

// "zelk_my_rank.php": the account's ranking row and the number of ranked players.
std::string my_rank(const Query& q, Store& store) {
    const std::string& gid = q.value("gid");
    if (!valid_gid(gid)) return refused();
    std::string reply;
    std::string why;
    bool ok = store.read(
        [&](Tx& tx) {
            auto account = tx.find_account(gid);
            if (!account) return;
            Values values = tx.load_keys(*account, rank_row_keys());
            reply = compose_rank_row(tx.rank_of(*account), *account, values) + std::string(kCommaSeparator) +
                    std::to_string(tx.account_count());
        },
        &why);
    if (!ok) return db_failure(why);
    return reply.empty() ? refused() : reply;
}

std::string random_usertag() {
    std::uint32_t r = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&r), sizeof r) != 1) return {};
    return std::to_string(10000000u + r % 90000000u);
}

// "zelk_nickname.php": "true" when the name passes the rule, is free, and the account has none
// yet (a second one would be a free change past the ticket). The account gets its user tag here.
std::string make_nickname(const Query& q, Store& store) {
    const std::string& gid = q.value("gid");
    const std::string& nickname = q.value("nickname");
    if (!valid_gid(gid)) return refused();
    if (rules::check_nickname(nickname) != rules::NicknameVerdict::ok) return refused();

    std::string reply;
    std::string why;
    bool ok = store.write(
        [&](Tx& tx) {
            auto account = tx.find_account(gid);
            if (!account || !account->nickname.empty()) {
                reply = refused();
                return;
            }
            if (tx.nickname_owner(nickname)) {
                reply = "false";
                return;
            }
            std::string tag;
            for (int attempt = 0; attempt < 16 && tag.empty(); ++attempt) {
                std::string t = random_usertag();
                if (!t.empty() && !tx.usertag_taken(t)) tag = t;
            }
            if (tag.empty()) throw std::runtime_error("no free user tag");
            tx.set_nickname(account->id, nickname, tag);
            reply = "true";
        },
        &why);
    if (!ok) return db_failure(why);
    return reply;
}

}  // namespace

std::optional<std::string> account_record(Tx& tx, const Account& account, RecordReader reader,
                                          std::string* error) {
    Values values = tx.load_values(account);
    if (reader != RecordReader::owner) values["login_code"].clear();
    // The offline time is the offline reward's to decide; until it does, nothing has accrued.
    return rules::compose_login_record(values, 0, error);
}

void register_account_scripts(Routes& routes, const Settings& settings) {
    routes.add("chk_version.php", version_check(settings));
    routes.add("zelk_login_ver30_v8.php", login);
    routes.add("zelk_my_rank.php", my_rank);
    routes.add("zelk_nickname.php", make_nickname);
}

}  // namespace server
