/*
 * Decides what mission claims, attendance days and mails pay, and ties those decisions to their
 * routes. The claim functions never touch the store: they take the values held plus the request or
 * mail, and return an Outcome with the reply for the game and the new ledger values. The route
 * handlers load the keys, ask for the decision and write only when there are changes, so empty
 * changes mean that nothing is credited. The key lists have to name every key a decision reads,
 * because one left out looks like a value the account never had.
 */
#include "server/scripts/rewards.hpp"

#include <chrono>
#include <ctime>
#include <limits>
#include <set>

#include "common/account/login_record.hpp"
#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "common/keys/all.hpp"
#include "engine/base/bigint.hpp"
#include "engine/base/int32.hpp"
#include "engine/base/log.hpp"
#include "server/convention.hpp"
#include "server/scripts/settings_scripts.hpp"

namespace server {

namespace {

constexpr int kLevelMissions = 9;
constexpr int kRubiesPerStep = 5;
constexpr int kLevelsPerStep = 5;
constexpr int kDays = 28;
constexpr int kMailRows = 20;
constexpr int kMailKinds = 4;

// A counter mission: the query key of its open count, of its lifetime total, its goal and rubies.
struct CounterMission {
    const char* open;
    const char* total;
    int goal;
    int rubies;
};
// The idx of a tab 2 claim picks the row here, and paid_key turns the same index into a ledger
// key, idx 0 giving "srv_mission_paid1". Reordering the rows would pair stored paid counts with
// another mission's goal. A fifth row also needs the bound of 4 raised in claim_mission and in
// mission_ledger_keys.
constexpr CounterMission kCounters[] = {
    {"total_kills_mis_now", "total_kills", 150, 5},
    {"total_boss_kills_mis_now", "total_boss_kills", 30, 5},
    {"total_dunclear_mis_now", "total_dunclear", 1, 50},
    {"total_worldclear_mis_now", "total_worldclear", 3, 100},
};

// The server's own ledger keys: completions paid per counter mission, the last claim paid (so an
// exact repeat is known), and the server date of each attendance track's last claim.
std::string paid_key(int row) { return "srv_mission_paid" + std::to_string(row + 1); }
constexpr const char* kLastClaim = "srv_mission_last";
constexpr const char* kAttendDay[2] = {"srv_att_day", "srv_att_day2"};

// Indexed by the idx of a tab 1 claim, so entry 0 is mission 1. The order has to agree with the
// request's step and level lists, because the target read through a column is compared with the
// level sent for the same mission.
double game::data::row::exl_rwd_ruby::* const kColumn[kLevelMissions] = {
    &game::data::row::exl_rwd_ruby::atk,      &game::data::row::exl_rwd_ruby::cri,
    &game::data::row::exl_rwd_ruby::pass,     &game::data::row::exl_rwd_ruby::head,
    &game::data::row::exl_rwd_ruby::cri_pro,  &game::data::row::exl_rwd_ruby::pass_pro,
    &game::data::row::exl_rwd_ruby::head_pro, &game::data::row::exl_rwd_ruby::super,
    &game::data::row::exl_rwd_ruby::super_pro};

std::string mission_key(int n) { return std::string(::keys::mission(n).name()); }

std::string held_text(const Values& held, const std::string& key) {
    auto it = held.find(key);
    return it == held.end() ? std::string() : it->second;
}
// Balances and paid counts are summed as BigInt and so are not bound to 64 bits. A missing or
// unreadable value counts as 0, which suits a new account but would restart a balance whose key
// was not loaded.
engine::BigInt held_big(const Values& held, const std::string& key) {
    return engine::BigInt::parse(held_text(held, key)).value_or(engine::BigInt(0));
}

// A ","-list of exactly `n` 32-bit integers.
std::optional<std::vector<int>> int_list(std::string_view text, std::size_t n) {
    auto parts = rules::split(text, ",");
    // The exact length is what makes the fixed indexes in claim_mission valid: idx 0 to 6 in the
    // lists of 7, and n - 8 in the second lists. One unreadable entry voids the whole list.
    if (parts.size() != n) return std::nullopt;
    std::vector<int> out;
    for (auto p : parts) {
        auto v = rules::parse_int32(p);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

std::optional<engine::BigInt> count_of(const Query& q, const char* key) {
    auto v = engine::BigInt::parse(q.value(key));
    // A negative open count would loosen the sum that claim_mission checks against the lifetime
    // total, so it is turned away like text that is no number.
    if (!v || v->sign() < 0) return std::nullopt;
    return v;
}

Outcome refuse(const std::string& why) {
    engine::log("server: mission claim refused: " + why);
    return {std::string(kReplyRefused), {}};
}

// Lays the new balance and the claim text over the mission's own progress, so that payment,
// progress and the mark for recognising a repeat reach the ledger in one put_values call.
Outcome pay(const Values& held, std::int64_t rubies, Values changes, std::string claim) {
    changes["ruby"] = (held_big(held, "ruby") + engine::BigInt(rubies)).str();
    changes[kLastClaim] = std::move(claim);
    return {"ok", std::move(changes)};
}

std::string two(int v) {
    // Sixteen characters hold any 32-bit int with its sign and the closing zero.
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// Uses the time zone of the process. localtime_r fills the caller's struct, where localtime would
// share one static buffer between calls.
std::tm local_tm(std::int64_t epoch_seconds) {
    std::time_t t = static_cast<std::time_t>(epoch_seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Titles travel inside the list reply, which is split on ".", "[line**]" and "[comma**]".
bool title_fits(std::string_view t) {
    // The "." matters because mail_list_reply puts one between the count and the rows; the two
    // tags part rows and fields, so a title holding one would shift everything after it.
    return !t.empty() && t.find('.') == std::string_view::npos && t.find("[line**]") == std::string_view::npos &&
           t.find("[comma**]") == std::string_view::npos;
}

}  // namespace

// Built on the first call and handed out by reference from then on.
const std::vector<std::string>& mission_ledger_keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"ruby", kLastClaim};
        for (int n = 1; n <= 17; ++n) k.push_back(mission_key(n));
        // Without these keys the completions paid earlier would read as 0 and claim_mission would
        // count them as still unpaid.
        for (int r = 0; r < 4; ++r) k.push_back(paid_key(r));
        return k;
    }();
    return keys;
}

// Parses the whole request first, then applies the test of the tab, and compares with the last
// paid claim only when that test did not pay. Once a level mission is paid, the held step equals
// the step sent, so the same claim can no longer match a positive number of steps and ends at that
// comparison, which answers "ok" without changes.
Outcome claim_mission(const Query& q, const Values& held, const game::data::exl_rwd_ruby& table) {
    auto tab = rules::parse_int32(q.value("mis_tab"));
    auto idx = rules::parse_int32(q.value("idx"));
    auto rubies = rules::parse_int32(q.value("ruby_achievement"));
    auto steps1 = int_list(q.value("achievement"), 7);
    auto steps2 = int_list(q.value("achievement2"), 10);
    auto levels1 = int_list(q.value("item_enhence"), 7);
    auto levels2 = int_list(q.value("item_enhence2"), 2);
    if (!tab || !idx || !rubies || *rubies <= 0 || !steps1 || !steps2 || !levels1 || !levels2)
        return refuse("a value does not fit");
    // Two claims are the same only if tab, idx, both step lists, the rubies and all eight counter
    // values agree as text. The counter values are part of it for a level mission too; the levels
    // sent are not.
    std::string claim = std::to_string(*tab) + "." + std::to_string(*idx) + "." + q.value("achievement") +
                              "." + q.value("achievement2") + "." + std::to_string(*rubies);
    for (const CounterMission& c : kCounters) claim += "." + q.value(c.open) + "." + q.value(c.total);

    if (*tab == 1) {
        if (*idx < 0 || *idx >= kLevelMissions) return refuse("no such level mission");
        const int n = *idx + 1;
        // Missions 1 to 7 travel in the first lists, 8 and 9 in the second ones: idx 7 is mission
        // 8 and reads entry 0 there.
        const int sent = n <= 7 ? (*steps1)[static_cast<std::size_t>(*idx)] : (*steps2)[static_cast<std::size_t>(n - 8)];
        const int level = n <= 7 ? (*levels1)[static_cast<std::size_t>(*idx)] : (*levels2)[static_cast<std::size_t>(n - 8)];
        const std::int64_t held_step = held_int(held, mission_key(n));
        const auto* row = table.find(0, held_step);
        // Stays 0 when the table has no row for the held step or the level is below the target,
        // and 0 steps never pay.
        std::int64_t steps = 0;
        if (row) {
            const std::int64_t target = game::data::to_int(row->*kColumn[*idx]);
            // Reaching the target earns one step and each further 5 levels another. With a target
            // of 10, level 10 gives 5 / 5 = 1, level 14 gives 9 / 5 = 1 and level 15 gives 10 / 5
            // = 2. Only the held step's row is read, so later targets are taken to lie 5 levels
            // apart.
            if (target <= level) steps = (level + kLevelsPerStep - target) / kLevelsPerStep;
        }
        // The request has to name exactly what was worked out here: from held step 3 with 2 steps
        // earned, only step 5 with 10 rubies is paid. A claim for fewer steps than earned does not
        // match either.
        if (steps > 0 && sent == held_step + steps && *rubies == steps * kRubiesPerStep)
            return pay(held, *rubies, {{mission_key(n), std::to_string(sent)}}, claim);
    } else if (*tab == 2) {
        if (*idx < 0 || *idx >= 4) return refuse("no such counter mission");
        const CounterMission& c = kCounters[*idx];
        auto open = count_of(q, c.open);
        auto total = count_of(q, c.total);
        if (!open || !total) return refuse("a count does not fit");
        // The division drops a remainder, which is why the test below also asks for a whole
        // multiple: 7 rubies at 5 each are not one completion.
        const std::int64_t completions = *rubies / c.rubies;
        // Includes the completions claimed now. With a goal of 150, 2 paid before, 1 claimed and
        // 20 still open, the lifetime total has to reach 3 * 150 + 20 = 470.
        const engine::BigInt paid = held_big(held, paid_key(*idx)) + engine::BigInt(completions);
        // Every completion paid, and the count still open, came out of the lifetime total.
        if (*rubies % c.rubies == 0 && completions > 0 && *open < engine::BigInt(c.goal) &&
            paid * engine::BigInt(c.goal) + *open <= *total)
            return pay(held, *rubies, {{paid_key(*idx), paid.str()}, {c.open, open->str()}, {c.total, total->str()}},
                       claim);
    } else {
        return refuse("no such tab");
    }
    // The claim paid last, sent again because its answer was lost: the same answer, paid once.
    if (held_text(held, kLastClaim) == claim) return {"ok", {}};
    return refuse("the record does not allow it");
}

// claim_attendance reads these by position: the day count at 1 and the date of the last claim at
// 2. Any track other than 2 gets the regular list.
const std::vector<std::string>& attendance_ledger_keys(int track) {
    static const std::vector<std::string> regular = {"ruby", std::string(::keys::att_cnt.name()), kAttendDay[0]};
    static const std::vector<std::string> newbie = {"ruby", std::string(::keys::att_cnt2.name()), kAttendDay[1]};
    return track == 2 ? newbie : regular;
}

Outcome claim_attendance(int track, const Values& held, std::string_view today,
                         const game::data::exl_attend_rwd& table) {
    const auto& keys = attendance_ledger_keys(track);
    const std::int64_t count = held_int(held, keys[1]);
    // Tested before the date, so a new-player track that has just paid day 28 answers "complete"
    // on the same day already, not "0".
    if (track == 2 && count >= kDays) return {"complete", {}};
    // Only equality with the last claim's date counts, so days missed in between do not set the
    // track back.
    if (held_text(held, keys[2]) == today) return {"0", {}};
    // The regular track starts over after its 28th day.
    const std::int64_t day = count < 0 || count >= kDays ? 1 : count + 1;
    // Days count from 1 and table rows from 0: a held count of 4 claims day 5 and reads row 4,
    // from sheet 1 for the new-player track and sheet 0 otherwise.
    const std::int32_t rubies = game::data::to_int(table.row(track == 2 ? 1 : 0, day - 1).rwd);
    Values changes{{"ruby", (held_big(held, "ruby") + engine::BigInt(rubies)).str()},
                   {keys[1], std::to_string(day)},
                   {keys[2], std::string(today)}};
    return {std::to_string(day) + "." + std::to_string(rubies), std::move(changes)};
}

// The row callback checks one line and appends it; for_each_seed_row supplies the splitting and
// the line number. One bad line discards the mails gathered before it.
std::optional<std::vector<SeedMail>> parse_seed_mails(std::string_view text, std::string& error) {
    std::vector<SeedMail> mails;
    std::set<std::string> codes;
    auto row = [&](const std::vector<std::string>& f) -> std::optional<std::string> {
        SeedMail m;
        m.code = f[0];
        m.title = f[1];
        auto kind = rules::parse_int32(f[2]);
        auto amount = game::parse_int64(f[3]);
        auto days = rules::parse_int32(f[4]);
        if (m.code.empty()) return "a code expected";
        if (!title_fits(m.title)) return "a title without \".\" and the reply's separators expected";
        if (!kind || *kind < 0 || *kind >= kMailKinds) return "the kind is not 0 to 3";
        // Kind 2 is credited by claim_mail through 32-bit addition, so its amount has to fit
        // there. The other kinds are added as BigInt and may use all 64 bits.
        if (!amount || *amount <= 0 || (*kind == 2 && *amount > std::numeric_limits<std::int32_t>::max()))
            return "the amount is not a positive number the kind can hold";
        if (!days || *days <= 0) return "the days are not a positive number";
        // The insert both remembers the code and reveals a duplicate. It comes after the other
        // checks, so a code is remembered only for a row that passed them.
        if (!codes.insert(m.code).second) return "the code " + m.code + " is given twice";
        m.kind = *kind;
        m.amount = *amount;
        m.days = *days;
        mails.push_back(std::move(m));
        return std::nullopt;
    };
    if (!for_each_seed_row(text, "mails", 5, error, row)) return std::nullopt;
    return mails;
}

// tm_year counts from 1900 and tm_mon from 0. Month, day and time are padded to two digits, which
// keeps the text at a fixed width for server_date to cut.
std::string server_date_time(std::int64_t epoch_seconds) {
    const std::tm tm = local_tm(epoch_seconds);
    return std::to_string(tm.tm_year + 1900) + "-" + two(tm.tm_mon + 1) + "-" + two(tm.tm_mday) + " " +
           two(tm.tm_hour) + ":" + two(tm.tm_min) + ":" + two(tm.tm_sec);
}

// Four digits of year, two dashes and two pairs of digits make 10 characters.
std::string server_date(std::int64_t epoch_seconds) { return server_date_time(epoch_seconds).substr(0, 10); }

std::string mail_list_reply(const std::vector<Mail>& mails, std::int64_t now) {
    std::string rows;
    const std::string c(game::reply_sep::comma_tag);
    for (const Mail& m : mails) {
        if (!rows.empty()) rows += game::reply_sep::line;
        // The start is now, so that the span the game shows is the time that remains.
        rows += m.title + c + std::to_string(m.kind) + c + "0" + c + std::to_string(m.amount) + c +
                server_date_time(now) + c + server_date_time(m.expires_at) + c + std::to_string(m.number);
    }
    // An empty mailbox answers plain "0", without the "." that otherwise leads to the rows.
    return std::to_string(mails.size()) + (mails.empty() ? "" : "." + rows);
}

// Ownership and an earlier claim are tested before expiry, so a mail of another account answers
// "0" whether or not it has expired. A mail is expired from the very second of expires_at.
Outcome claim_mail(const std::optional<Mail>& mail, std::int64_t account_id, std::int64_t now, const Values& held) {
    if (!mail || mail->account_id != account_id || mail->claimed_at != 0) return {"0", {}};
    if (now >= mail->expires_at) return {"1", {}};
    Values changes;
    const engine::BigInt amount(mail->amount);
    switch (mail->kind) {
        case 0: changes["ruby"] = (held_big(held, "ruby") + amount).str(); break;
        case 1: changes["gold"] = (held_big(held, "gold") + amount).str(); break;
        case 2: {
            const std::string key(::keys::dun_ticket.name());
            changes[key] = std::to_string(engine::add_int32(held_int(held, key), mail->amount));
            break;
        }
        // Takes kind 3, the last one that parse_seed_mails lets through.
        default: {
            const std::string key(::keys::mile.name());
            changes[key] = (held_big(held, key) + amount).str();
            break;
        }
    }
    return {std::to_string(mail->kind) + "." + std::to_string(mail->amount), std::move(changes)};
}

// The seed table is read and parsed before the first route is added, so a broken file leaves the
// routes as they were.
bool register_rewards_scripts(Routes& routes, const std::filesystem::path& seed_folder, std::string& error,
                              EpochClock clock) {
    std::string text;
    if (!read_seed_file(seed_folder / "mails.tsv", text, error)) return false;
    auto seeds = parse_seed_mails(text, error);
    if (!seeds) return false;
    if (!clock)
        clock = [] {
            return static_cast<std::int64_t>(
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count());
        };

    routes.add("zelk_get_mission3_s2.php", {Access::session, Mode::write}, [](Call& c) -> std::string {
        // No change means a refusal or a repeat, and then nothing is written.
        Outcome out = claim_mission(c.query, c.tx.load_keys(*c.account, mission_ledger_keys()),
                                    game::data::tables().exl_rwd_ruby);
        if (!out.changes.empty()) c.tx.put_values(c.account->id, out.changes);
        return std::move(out.reply);
    });
    for (int track : {1, 2}) {
        routes.add(track == 1 ? "zelk_attend_chk.php" : "zelk_attend_chk2_v3.php", {Access::session, Mode::write},
                   [track, clock](Call& c) -> std::string {
                       // The date is a temporary string that lives until the call returns;
                       // claim_attendance copies it into the changes and keeps no view of it.
                       Outcome out = claim_attendance(track, c.tx.load_keys(*c.account, attendance_ledger_keys(track)),
                                                      server_date(clock()), game::data::tables().exl_attend_rwd);
                       if (!out.changes.empty()) c.tx.put_values(c.account->id, out.changes);
                       return std::move(out.reply);
                   });
    }
    routes.add("zelk_post.php", {Access::account, Mode::write},
               [clock, seeds = std::move(*seeds)](Call& c) -> std::string {
                   // One reading of the clock serves the delivery, the expiry and the list. The
                   // days are widened to 64 bits before the multiplication, since 24856 days in
                   // seconds already exceed 32 bits. The mails are added before the list is made,
                   // so a first visit shows them.
                   const std::int64_t now = clock();
                   // The seed table's mails reach each account once, valid from then on.
                   for (const SeedMail& s : seeds)
                       c.tx.add_mail({0, c.account->id, s.title, s.kind, s.amount, now,
                                      now + std::int64_t{s.days} * 86400, s.code, 0});
                   return mail_list_reply(c.tx.open_mails(c.account->id, now, kMailRows), now);
               });
    routes.add("zelk_get_postItem3.php", {Access::session, Mode::write}, [clock](Call& c) -> std::string {
        const std::int64_t now = clock();
        auto number = game::parse_int64(c.query.value("num"));
        // A number that cannot be parsed is treated like a mail that was not found and answers
        // "0".
        std::optional<Mail> mail = number ? c.tx.find_mail(*number) : std::nullopt;
        Outcome out = claim_mail(mail, c.account->id, now,
                                 c.tx.load_keys(*c.account, {"ruby", "gold", std::string(::keys::dun_ticket.name()),
                                                             std::string(::keys::mile.name())}));
        if (out.changes.empty()) return std::move(out.reply);
        // Reached only with a credit to make, so mail holds a value here. Marking the mail is what
        // makes claim_mail refuse it next time, so it has to go with the credit below.
        c.tx.claim_mail(mail->number, now);
        c.tx.put_values(c.account->id, out.changes);
        engine::log("server: mail " + std::to_string(mail->number) + " claimed");
        return std::move(out.reply);
    });
    return true;
}

}  // namespace server
