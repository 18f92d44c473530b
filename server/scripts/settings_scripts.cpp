/*
 * Serves the notice, coupon and nickname scripts, and reads the seed files behind the first two.
 * Seed text passes from read_seed_file through for_each_seed_row to a callback that checks each
 * row, and reaches the store only after both files have been read and parsed. The row reader and
 * the file reader serve other tab-separated seed tables as well. The scripts work on the store
 * through the call's tx and answer in short tokens.
 */
#include "server/scripts/settings_scripts.hpp"

#include <fstream>
#include <set>
#include <sstream>

#include "common/account/nickname_rule.hpp"
#include "common/data/loader.hpp"
#include "common/protocol/reply.hpp"
#include "engine/base/text.hpp"

namespace server {

namespace {

constexpr std::string_view kNoticeName = "notice";

std::string refused() { return std::string(kReplyRefused); }

}  // namespace

// Starts with one field, so empty text gives one empty field, and neighbouring separators give
// empty fields that still count towards the number expected.
std::vector<std::string> split_seed_line(std::string_view text, char sep) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == sep)
            out.emplace_back();
        else
            out.back().push_back(c);
    }
    return out;
}

// The callback is run only with exactly `fields` entries, so it may index them without a check.
// Rows before a bad one have been handed over already, and the caller has to discard what it
// gathered from them.
bool for_each_seed_row(std::string_view text, std::string_view table, std::size_t fields, std::string& error,
                       const std::function<std::optional<std::string>(const std::vector<std::string>&)>& row) {
    std::vector<std::string> lines = split_seed_line(text, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        // Files are read in binary, so a line ended by "\r\n" still carries its "\r", which would
        // otherwise stick to the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = split_seed_line(line, '\t');
        std::optional<std::string> wrong;
        if (f.size() != fields)
            wrong = std::to_string(fields) + " tab-separated fields expected, " + std::to_string(f.size()) + " found";
        else
            wrong = row(f);
        if (wrong) {
            // Skipped lines count too, so the number is the one an editor shows.
            error = std::string(table) + ", line " + std::to_string(i + 1) + ": " + *wrong;
            return false;
        }
    }
    return true;
}

bool read_seed_file(const std::filesystem::path& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::ostringstream ss;
    // For an empty file this sets the fail bit of ss, not of in; the result is then empty text and
    // still true.
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::optional<std::vector<Coupon>> parse_coupons(std::string_view text, std::string& error) {
    std::vector<Coupon> coupons;
    std::set<std::string> codes;
    auto row = [&](const std::vector<std::string>& f) -> std::optional<std::string> {
        Coupon c;
        c.code = f[0];
        auto kind = game::parse_int(f[1]);
        auto amount = game::parse_int64(f[3]);
        auto group = game::parse_int64(f[4]);
        c.name = f[2];
        // use_coupon trims what the player typed, so a code stored with blanks around it could
        // never be found.
        if (c.code.empty() || engine::trim_white_space(c.code) != c.code) return "a code without blanks expected";
        if (!kind) return "the kind is not a number";
        if (*kind != 0) return "kind " + f[1] + " has no delivery on this server (only 0, rubies)";
        // The name sits between dots in the reply of use_coupon, so a dot inside it would shift
        // the amount after it.
        if (c.name.empty() || c.name.find('.') != std::string::npos) return "a name without \".\" expected";
        if (!amount || *amount <= 0) return "the amount is not a positive number";
        if (!group) return "the group is not a number";
        if (!codes.insert(c.code).second) return "the code " + c.code + " is given twice";
        c.kind = *kind;
        c.amount = *amount;
        c.group = *group;
        coupons.push_back(std::move(c));
        return std::nullopt;
    };
    if (!for_each_seed_row(text, "coupons", 5, error, row)) return std::nullopt;
    return coupons;
}

std::string notice_text(std::string_view file_text) {
    // The "\r" go first, since one left between final line breaks would stop the loop below.
    // "Hi\r\nthere\r\n" becomes "Hi<br>there".
    std::string t = engine::replace_all(std::string(file_text), "\r", "");
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return engine::replace_all(std::move(t), "\n", "<br>");
}

std::filesystem::path default_seed_folder() { return game::data::default_assets_folder() / "server"; }

bool seed_server_data(Store& store, const std::filesystem::path& folder, std::string& error) {
    std::string notice_file, coupon_file;
    // All reading and parsing happens before store.write, which is what keeps the store untouched
    // when a file is bad.
    if (!read_seed_file(folder / "notice.txt", notice_file, error)) return false;
    if (!read_seed_file(folder / "coupons.tsv", coupon_file, error)) return false;
    auto coupons = parse_coupons(coupon_file, error);
    if (!coupons) return false;
    const std::string text = notice_text(notice_file);
    return store.write(
        [&](Tx& tx) {
            // An empty stored notice counts as none and is filled from the file again.
            if (tx.server_text(kNoticeName).empty()) tx.set_server_text(kNoticeName, text);
            for (const Coupon& c : *coupons) tx.add_coupon(c);
        },
        &error);
}

namespace {

// "zelk_notice.php": the notice as stored, "<br>" marking its line breaks.
std::string notice(Call& c) { return c.tx.server_text(kNoticeName); }

// "use_coupon.php": "not" for a code the table does not hold, "used" for one this account has
// used, "already" for another of the same group; otherwise the use is recorded and the reward
// named. Kind 0 rubies are the game's to add: they come back with its next upload, so the server
// adds nothing itself.
std::string use_coupon(Call& c) {
    const Account& account = *c.account;
    const std::string code = engine::trim_white_space(c.query.value("coupon"));
    auto coupon = code.empty() ? std::nullopt : c.tx.find_coupon(code);
    if (!coupon) return "not";
    // The code is checked before its group, so using the same coupon again answers "used" and not
    // "already".
    if (c.tx.coupon_used(account.id, coupon->code)) return "used";
    if (c.tx.coupon_group_used(account.id, coupon->group)) return "already";
    c.tx.record_coupon(account.id, *coupon);
    return "ok." + std::to_string(coupon->kind) + "." + coupon->name + "." + std::to_string(coupon->amount);
}

// "zelk_nickname_chg.php": "true" when "nickname" is the account's current name, the account holds
// a change ticket in the server's record, and the new name passes the rule of a first nickname and
// is free. The change uses up the tickets, as the game does on "true".
Prepared change_nickname(const Query& q) {
    // The name rule needs only the query, so it is settled in the first step, before there is a
    // Call. The rest needs the account and the store and waits in the returned function.
    if (rules::check_nickname(q.value("chg_nickname")) != rules::NicknameVerdict::ok) return refused();
    return [](Call& c) -> std::string {
        const Account& account = *c.account;
        const std::string& wanted = c.query.value("chg_nickname");
        // An account without a nickname is refused first, since its empty name would equal an
        // empty "nickname" value.
        if (account.nickname.empty() || account.nickname != c.query.value("nickname") ||
            account.nick_tickets <= 0)
            return refused();
        if (c.tx.nickname_owner(wanted)) return "false";
        c.tx.change_nickname(account.id, wanted);
        // Set to 0 rather than lowered by one, so a change uses up however many tickets were held.
        c.tx.set_nick_tickets(account.id, 0);
        return "true";
    };
}

}  // namespace

// The notice reads nothing of an account and so asks for no access; the other two dereference
// c.account.
void register_settings_scripts(Routes& routes) {
    routes.add("zelk_notice.php", {Access::none, Mode::read}, notice);
    routes.add("use_coupon.php", {Access::session, Mode::write}, use_coupon);
    routes.add_prepared("zelk_nickname_chg.php", {Access::account, Mode::write}, change_nickname);
}

}  // namespace server
