#include "server/scripts/settings_scripts.hpp"

#include <fstream>
#include <set>
#include <sstream>

#include "common/account/nickname_rule.hpp"
#include "common/data/loader.hpp"
#include "common/protocol/reply.hpp"
#include "engine/base/log.hpp"
#include "engine/base/text.hpp"

namespace server {

namespace {

constexpr std::string_view kNoticeName = "notice";

std::string refused() { return std::string(kReplyRefused); }
std::string db_failure(const std::string& why) {
    engine::log("server: database failure: " + why);
    return std::string(kReplyDbFailure);
}

std::vector<std::string> split(std::string_view text, char sep) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == sep)
            out.emplace_back();
        else
            out.back().push_back(c);
    }
    return out;
}

bool read_file(const std::filesystem::path& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

std::optional<std::vector<Coupon>> parse_coupons(std::string_view text, std::string& error) {
    std::vector<Coupon> coupons;
    std::set<std::string> codes;
    std::vector<std::string> lines = split(text, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "coupons, line " + std::to_string(i + 1) + ": " + why;
            return std::nullopt;
        };
        std::vector<std::string> f = split(line, '\t');
        if (f.size() != 5) return fail("5 tab-separated fields expected, " + std::to_string(f.size()) + " found");
        Coupon c;
        c.code = f[0];
        auto kind = game::parse_int(f[1]);
        auto amount = game::parse_int64(f[3]);
        auto group = game::parse_int64(f[4]);
        c.name = f[2];
        if (c.code.empty() || engine::trim_white_space(c.code) != c.code) return fail("a code without blanks expected");
        if (!kind) return fail("the kind is not a number");
        if (*kind != 0) return fail("kind " + f[1] + " has no delivery on this server (only 0, rubies)");
        if (c.name.empty() || c.name.find('.') != std::string::npos) return fail("a name without \".\" expected");
        if (!amount || *amount <= 0) return fail("the amount is not a positive number");
        if (!group) return fail("the group is not a number");
        if (!codes.insert(c.code).second) return fail("the code " + c.code + " is given twice");
        c.kind = *kind;
        c.amount = *amount;
        c.group = *group;
        coupons.push_back(std::move(c));
    }
    return coupons;
}

std::string notice_text(std::string_view file_text) {
    std::string t = engine::replace_all(std::string(file_text), "\r", "");
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return engine::replace_all(std::move(t), "\n", "<br>");
}

std::filesystem::path default_seed_folder() { return game::data::default_assets_folder() / "server"; }

bool seed_server_data(Store& store, const std::filesystem::path& folder, std::string& error) {
    std::string notice_file, coupon_file;
    if (!read_file(folder / "notice.txt", notice_file, error)) return false;
    if (!read_file(folder / "coupons.tsv", coupon_file, error)) return false;
    auto coupons = parse_coupons(coupon_file, error);
    if (!coupons) return false;
    const std::string text = notice_text(notice_file);
    return store.write(
        [&](Tx& tx) {
            if (tx.server_text(kNoticeName).empty()) tx.set_server_text(kNoticeName, text);
            for (const Coupon& c : *coupons) tx.add_coupon(c);
        },
        &error);
}

// "zelk_notice.php": the notice as stored, "<br>" marking its line breaks.
std::string notice(const Query&, Store& store) {
    std::string text, why;
    if (!store.read([&](Tx& tx) { text = tx.server_text(kNoticeName); }, &why)) return db_failure(why);
    return text;
}

// "use_coupon.php": "not" for a code the table does not hold, "used" for one this account has
// used, "already" for another of the same group; otherwise the use is recorded and the reward
// named. Kind 0 rubies are the game's to add: they come back with its next upload, so the server
// adds nothing itself.
std::string use_coupon(const Query& q, Store& store) {
    const std::string& gid = q.value("gid");
    if (!valid_gid(gid)) return refused();
    const std::string code = engine::trim_white_space(q.value("coupon"));
    std::string reply, why;
    bool ok = store.write(
        [&](Tx& tx) {
            auto account = tx.find_account(gid);
            if (!account) {
                reply = refused();
                return;
            }
            auto coupon = code.empty() ? std::nullopt : tx.find_coupon(code);
            if (!coupon) {
                reply = "not";
            } else if (tx.coupon_used(account->id, coupon->code)) {
                reply = "used";
            } else if (tx.coupon_group_used(account->id, coupon->group)) {
                reply = "already";
            } else {
                tx.record_coupon(account->id, *coupon);
                reply = "ok." + std::to_string(coupon->kind) + "." + coupon->name + "." +
                        std::to_string(coupon->amount);
            }
        },
        &why);
    if (!ok) return db_failure(why);
    return reply;
}

// "zelk_nickname_chg.php": "true" when "nickname" is the account's current name, the account holds
// a change ticket in the server's record, and the new name passes the rule of a first nickname and
// is free. The change uses up the tickets, as the game does on "true".
std::string change_nickname(const Query& q, Store& store) {
    const std::string& gid = q.value("gid");
    const std::string& current = q.value("nickname");
    const std::string& wanted = q.value("chg_nickname");
    if (!valid_gid(gid)) return refused();
    if (rules::check_nickname(wanted) != rules::NicknameVerdict::ok) return refused();
    std::string reply, why;
    bool ok = store.write(
        [&](Tx& tx) {
            auto account = tx.find_account(gid);
            if (!account || account->nickname.empty() || account->nickname != current ||
                account->nick_tickets <= 0) {
                reply = refused();
                return;
            }
            if (tx.nickname_owner(wanted)) {
                reply = "false";
                return;
            }
            tx.change_nickname(account->id, wanted);
            tx.set_nick_tickets(account->id, 0);
            reply = "true";
        },
        &why);
    if (!ok) return db_failure(why);
    return reply;
}

void register_settings_scripts(Routes& routes) {
    routes.add("zelk_notice.php", notice);
    routes.add("use_coupon.php", use_coupon);
    routes.add("zelk_nickname_chg.php", change_nickname);
}

}  // namespace server
