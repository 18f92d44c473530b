/*
 * Runs the tower and the weekday dungeon, each as an entry followed by a result. The entry stores
 * a pending mark in the ledger, and the result pays only if that mark is there, then clears it, so
 * one entry gives one reward. The rules are functions over held values that return a reply and the
 * changes to store; the handlers load the keys, call them and write. The weekday functions also
 * bring the ledger to the current day, and must do so before they answer or change the ticket
 * count.
 */
#include "server/scripts/tower.hpp"

#include <algorithm>
#include <limits>
#include <random>

#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "common/keys/all.hpp"
#include "common/modes/week_rewards.hpp"
#include "engine/base/bigint.hpp"
#include "engine/base/log.hpp"
#include "server/convention.hpp"

namespace server {

namespace {

constexpr std::string_view kTopCheck = "top_stage_chk.php";
constexpr std::string_view kTopResult = "zelk_top_result8.php";
constexpr std::string_view kWeekLobby = "week_dungeon_chk2.php";
constexpr std::string_view kWeekStart = "start_week_dungeon.php";
constexpr std::string_view kWeekResult = "zelk_week_dun_result.php";

// Server-only ledger values: the entry a result may follow, as its floor (tower) or weekday
// (weekday dungeon) plus one, 0 for none; the date the free tickets were last handed out.
const std::string kTopPending = "top_pending";
const std::string kWeekPending = "week_dun_pending";
const std::string kWeekDate = "week_dun_date";

constexpr int kOpenStep = 450;  // the weekday dungeon opens past stage 9-50

std::string name_of(const keys::Key<std::int32_t>& k) { return std::string(k.name()); }

engine::BigInt held_big(const Values& held, const std::string& key) {
    auto it = held.find(key);
    if (it == held.end()) return engine::BigInt(0);
    return engine::BigInt::parse(it->second).value_or(engine::BigInt(0));
}

// A counter raised by n, kept within its 32-bit range.
std::string raised(const Values& held, const std::string& key, std::int64_t n) {
    // The sum is made in 64 bits and then clamped, so a counter at its limit stays there instead
    // of wrapping.
    const std::int64_t v = std::clamp<std::int64_t>(std::int64_t(held_int(held, key)) + n,
                                                    std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    return std::to_string(v);
}

const std::string& ruby_key() {
    static const std::string k = "ruby";
    return k;
}

}  // namespace

// ---- tower ----

const std::vector<std::string>& tower_ledger_keys() {
    // Both tower scripts load this one list. The two reward balances belong in it because
    // top_result adds to the values loaded here.
    static const std::vector<std::string> keys = {name_of(::keys::top_stage), kTopPending, ruby_key(),
                                                  name_of(::keys::dun_ticket)};
    return keys;
}

// "false" only asks for the floor, while "true" also enters it. At floor 12 both answer "ok.12",
// but "true" stores 13 as pending. Asking again stores the same mark, so a repeated entry does no
// harm.
ModeOutcome top_stage_chk(std::string_view justchk, const Values& held,
                          const game::data::Entity_top_data& table) {
    const std::int32_t floors = held_int(held, name_of(::keys::top_stage));
    const std::string ok = "ok." + std::to_string(floors);
    if (justchk == "false") return {ok, {}};
    if (justchk != "true") return {std::string(kReplyRefused), {}};
    // No floor past the cap, nor one the table has no reward for.
    if (floors < 0 || floors >= kTopCap || !table.find(0, floors)) return {"no", {}};
    return {ok, {{kTopPending, std::to_string(floors + 1)}}};
}

// With 12 held, the claim must be 12 and the pending mark 13; the floor then becomes 13 and the
// mark 0. The same result sent again fails, as 12 is no longer the floor held.
ModeOutcome top_result(std::string_view now_stg, const Values& held,
                       const game::data::Entity_top_data& table) {
    const std::int32_t floors = held_int(held, name_of(::keys::top_stage));
    auto claimed = whole_number(now_stg, 0, kTopCap);
    // One result for the floor entered, and only while the game plays the floor the server holds.
    if (!claimed || *claimed != floors || held_int(held, kTopPending) != floors + 1) return {"no", {}};
    const game::data::row::Entity_top_data* row = table.find(0, floors);
    if (!row) return {"no", {}};
    // A negative amount in the table counts as 0, so a reward cannot lower a balance.
    const int amount = std::max(0, game::data::to_int(row->rwd_count));
    const std::string next = std::to_string(floors + 1);
    ModeOutcome out;
    out.changes[name_of(::keys::top_stage)] = next;
    out.changes[kTopPending] = "0";
    // The two kinds have different reply heads, "ok_ruby." and "dun_ticket.", each followed by the
    // amount and the new floor.
    if (row->rwd_type == "ruby") {
        out.changes[ruby_key()] = (held_big(held, ruby_key()) + engine::BigInt(amount)).str();
        out.reply = "ok_ruby." + std::to_string(amount) + "." + next;
    } else if (row->rwd_type == "dun_ticket") {
        out.changes[name_of(::keys::dun_ticket)] = raised(held, name_of(::keys::dun_ticket), amount);
        out.reply = "dun_ticket." + std::to_string(amount) + "." + next;
    } else {
        // Returns a fresh outcome and drops the changes gathered above, so an unknown reward type
        // neither raises the floor nor uses up the entry.
        return {"no", {}};
    }
    return out;
}

// ---- weekday dungeon ----

WeekDay week_day_at(std::time_t t, bool maintenance) {
    std::tm tm{};
    localtime_r(&t, &tm);
    WeekDay d;
    // Counts from 0 for Sunday to 6 for Saturday, in the process's local time zone.
    d.day = tm.tm_wday;
    // Packs year, month and day into one number that differs for each date. tm_year counts from
    // 1900 and tm_mon from 0, hence the additions.
    d.date = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
    const int minutes = tm.tm_hour * 60 + tm.tm_min;
    // The window runs over midnight, from minute 1430 (23:50) up to but not including 00:10, so it
    // takes an "or" of both ends. It is tested first and hides a maintenance state.
    if (minutes >= 23 * 60 + 50 || minutes < 10)
        d.gate = 1;
    else if (maintenance)
        d.gate = 2;
    return d;
}

// Built once, on first use. The piece counters are numbered from 1, and all are loaded because the
// piece is drawn only after loading.
const std::vector<std::string>& week_ledger_keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {name_of(::keys::week_dun_free_ticket),
                                      name_of(::keys::week_dun_buy_cnt), kWeekPending, kWeekDate, ruby_key()};
        for (int i = 1; i <= game::week::kPieceKeys; ++i) k.push_back(name_of(::keys::cnt_parch(i)));
        return k;
    }();
    return keys;
}

// Brings the ledger to today, and does nothing when called again on the same date. Each value goes
// into `held`, so the caller goes on with today's numbers, and into `changes`, so that they are
// stored.
void week_new_day(const WeekDay& today, Values& held, Values& changes) {
    if (held_int(held, kWeekDate) == today.date) return;
    const std::string free_key = name_of(::keys::week_dun_free_ticket);
    // Lifts a low stock to the daily number and leaves a larger one as it is. Days missed do not
    // add up, and tickets above the daily number are not lost.
    const std::int32_t free = std::max(held_int(held, free_key), kDailyFreeTickets);
    for (auto& [k, v] : Values{{free_key, std::to_string(free)},
                               {name_of(::keys::week_dun_buy_cnt), "0"},
                               {kWeekDate, std::to_string(today.date)}}) {
        held[k] = v;
        changes[k] = v;
    }
}

// For reading only: shows the purchase count as 0 once the stored date is past, but leaves the
// tickets and the date alone and gives nothing to store.
void week_as_of(const WeekDay& today, Values& values) {
    if (held_int(values, kWeekDate) != today.date) values[name_of(::keys::week_dun_buy_cnt)] = "0";
}

namespace {

// Two tickets on a Wednesday with the gate open give "ok.2.3.0". Callers must run week_new_day
// first, or the ticket count is the one from the last stored day.
std::string week_fields(std::string_view status, const WeekDay& today, const Values& held) {
    return std::string(status) + "." + std::to_string(held_int(held, name_of(::keys::week_dun_free_ticket))) +
           "." + std::to_string(today.day) + "." + std::to_string(today.gate);
}

}  // namespace

// Takes `held` by value because week_new_day edits it. The reply is the common fields with today's
// purchase count as a fifth.
ModeOutcome week_lobby(const WeekDay& today, Values held) {
    ModeOutcome out;
    week_new_day(today, held, out.changes);
    out.reply = week_fields("ok", today, held) + "." +
                std::to_string(held_int(held, name_of(::keys::week_dun_buy_cnt)));
    return out;
}

// Needs a ticket but does not spend it; week_result takes it when the run ends.
ModeOutcome week_start(const WeekDay& today, Values held, std::int64_t step) {
    ModeOutcome out;
    week_new_day(today, held, out.changes);
    const bool open =
        today.gate == 0 && step > kOpenStep && held_int(held, name_of(::keys::week_dun_free_ticket)) > 0;
    if (!open) {
        out.reply = week_fields("no", today, held);
        // A refusal still carries the new day's changes, so the daily tickets are stored even when
        // the gate is shut.
        return out;
    }
    // The added 1 keeps Sunday, day 0, apart from "no entry".
    out.changes[kWeekPending] = std::to_string(today.day + 1);
    out.reply = week_fields("ok", today, held);
    return out;
}

ModeOutcome week_result(const WeekDay& today, Values held, const game::data::hoonjang& table,
                        const std::function<std::uint64_t()>& roll) {
    ModeOutcome out;
    // Undoes the 1 added on entry, so a cleared mark becomes -1 and is refused below.
    const int entered = held_int(held, kWeekPending) - 1;
    const std::string free_key = name_of(::keys::week_dun_free_ticket);
    const std::int32_t free = held_int(held, free_key);
    // Judged on the stored count, before the new day is applied. A refusal here returns no changes
    // at all, not even the daily tickets.
    if (entered < 0 || entered >= game::week::kDays || free <= 0) return {"no", {}};
    // The entry's day pays, also when the run ended past midnight.
    const std::vector<int> pieces = game::week::pieces_of(table, entered);
    // Has to come before the ticket is taken, as it writes the same key. A last ticket spent past
    // midnight thus leaves the daily number less one.
    week_new_day(today, held, out.changes);
    out.changes[kWeekPending] = "0";
    out.changes[free_key] = raised(held, free_key, -1);
    // An empty list goes straight to rubies without a roll, which also keeps the modulo below from
    // dividing by zero. Otherwise kRubyChance is a chance in 100.
    const bool rubies = pieces.empty() || roll() % 100 < static_cast<std::uint64_t>(kRubyChance);
    if (rubies) {
        out.changes[ruby_key()] =
            (held_big(held, ruby_key()) + engine::BigInt(game::week::kRubyReward)).str();
        out.reply = "okRuby." + std::to_string(game::week::kRubyReward);
    } else {
        // Pieces count from 0 in the table and the reply, but from 1 in the ledger keys: piece 4
        // raises cnt_parch(5) and answers "ok.4".
        const int piece = pieces[static_cast<std::size_t>(roll() % pieces.size())];
        const std::string key = name_of(::keys::cnt_parch(piece + 1));
        out.changes[key] = raised(held, key, 1);
        out.reply = "ok." + std::to_string(piece);
    }
    return out;
}

// Empty services get the system clock and a generator per thread. This must happen before the
// handlers below copy them, while a caller can pass its own to fix the day or the draw.
void register_tower_scripts(Routes& routes, TowerServices services) {
    if (!services.now) services.now = [] { return std::time(nullptr); };
    if (!services.random)
        services.random = [] {
            thread_local std::mt19937_64 rng{std::random_device{}()};
            return rng();
        };
    // Reads the maintenance setting anew on each call, so the gate follows it without registering
    // again.
    auto today = [now = services.now](Call& c) {
        return week_day_at(now(), c.tx.server_text(kWeekInspectName) == "1");
    };
    // Stores before the reply is handed back, and skips the write when the rule changed nothing.
    auto write = [](Call& c, ModeOutcome out) {
        if (!out.changes.empty()) c.tx.put_values(c.account->id, out.changes);
        return std::move(out.reply);
    };

    routes.add(kTopCheck, {Access::session, Mode::write}, [write](Call& c) -> std::string {
        return write(c,
                     top_stage_chk(c.query.value("justchk"), c.tx.load_keys(*c.account, tower_ledger_keys()),
                                   game::data::tables().Entity_top_data));
    });
    routes.add(kTopResult, {Access::session, Mode::write}, [write](Call& c) -> std::string {
        return write(c, top_result(c.query.value("now_stg"), c.tx.load_keys(*c.account, tower_ledger_keys()),
                                   game::data::tables().Entity_top_data));
    });
    // Opened for writing though it looks like a query, because the first visit of a day stores the
    // new tickets.
    routes.add(kWeekLobby, {Access::session, Mode::write}, [write, today](Call& c) -> std::string {
        return write(c, week_lobby(today(c), c.tx.load_keys(*c.account, week_ledger_keys())));
    });
    routes.add(kWeekStart, {Access::session, Mode::write}, [write, today](Call& c) -> std::string {
        return write(c,
                     week_start(today(c), c.tx.load_keys(*c.account, week_ledger_keys()), c.account->step));
    });
    routes.add(kWeekResult, {Access::session, Mode::write},
               [write, today, random = services.random](Call& c) -> std::string {
                   ModeOutcome out = week_result(today(c), c.tx.load_keys(*c.account, week_ledger_keys()),
                                                 game::data::tables().hoonjang, random);
                   // Logged ahead of the write, since `out` is moved away there; refusals have no
                   // changes and leave no entry.
                   if (!out.changes.empty())
                       engine::log("server: weekday draw for account " + std::to_string(c.account->id) +
                                   ": " + out.reply);
                   return write(c, std::move(out));
               });
}

}  // namespace server
