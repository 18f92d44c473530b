/*
 * Decides dungeon entries, results and sweeps from the account's stored counts, and rolls the
 * rewards on the server. An entry leaves a pending mark; the result must match it, spends one
 * ticket and clears it, while a sweep needs no mark and pays tickets and rubies for a chosen
 * number of runs. Each decision takes the query's text and the loaded counts and returns a
 * DungeonOutcome, the reply with the values to change, without touching the store. The handler in
 * register_dungeon_scripts loads the counts, writes the changes and logs granted rolls in one
 * write transaction.
 */
#include "server/scripts/dungeon.hpp"

#include <cstdint>
#include <ctime>
#include <optional>

#include "common/account/login_record.hpp"
#include "common/keys/all.hpp"
#include "common/modes/dungeon_levels.hpp"
#include "engine/base/bigint.hpp"
#include "server/convention.hpp"

namespace server {

namespace {

namespace dg = game::dungeon;

constexpr std::string_view kKeyScript = "zelk_dungeon_key.php";
constexpr std::string_view kResultScript = "zelk_dungeon_result_ver7.php";
constexpr std::string_view kPassScript = "zelk_dungeon_free_pass_ver9.php";
// The level the record does not open: the game checks that itself first, so only a stale or
// forged request gets here; it has no token of its own.
constexpr std::string_view kReplyLocked = "locked";
// The server's own record of the accepted entry: kind * 10 + level, 0 when none is pending.
constexpr const char* kPending = "dun_pending";

std::string name_of(const keys::Key<std::int32_t>& k) { return std::string(k.name()); }

std::int64_t held_int(const Values& held, const keys::Key<std::int32_t>& k) {
    // The server:: is needed: inside this unnamed namespace a plain held_int finds this function
    // first and never reaches the one that takes a name.
    return server::held_int(held, name_of(k));
}

// A missing or unreadable value counts as 0. Rubies and the clear totals go through here because
// they may outgrow 64 bits.
engine::BigInt held_big(const Values& held, const char* key) {
    auto it = held.find(key);
    if (it == held.end()) return engine::BigInt(0);
    return engine::BigInt::parse(it->second).value_or(engine::BigInt(0));
}

// One digit in range, nothing else.
std::optional<int> digit(std::string_view s, int lo, int hi) {
    if (s.size() != 1 || s[0] < '0' || s[0] > '9') return std::nullopt;
    const int v = s[0] - '0';
    return v >= lo && v <= hi ? std::optional<int>(v) : std::nullopt;
}

struct Level {
    int kind = 0;
    int level = 0;
};
// Both numbers are single digits from 1 up, so kind * 10 + level names one level only (kind 3,
// level 4 is 34) and can never equal the 0 that means no pending entry.
std::optional<Level> level_of(std::string_view tab, std::string_view sub) {
    auto k = digit(tab, 1, dg::kKinds);
    auto l = digit(sub, 1, dg::kLevels);
    if (!k || !l) return std::nullopt;
    return Level{*k, *l};
}

// Adds up five medal counts in a row: first = 6 takes medals 6 to 10.
std::int64_t medal_sum(const Values& held, int first) {
    std::int64_t sum = 0;
    for (int n = first; n < first + 5; ++n) sum += held_int(held, keys::order_num(n));
    return sum;
}

bool open_for(const Level& lv, const Values& held) {
    return dg::level_rule(lv.kind, lv.level, held_int(held, keys::step), medal_sum(held, 1),
                          medal_sum(held, 6)) == dg::Shut::none;
}

// Adds to a 32-bit counter, held at its top.
std::string added(std::int64_t v, std::int64_t n) {
    // The sum is made in 64 bits and cut afterwards: 2147483640 plus 20 is stored as 2147483647
    // instead of wrapping to a negative count. Only the top is held.
    const std::int64_t sum = v + n;
    return std::to_string(sum > INT32_MAX ? INT32_MAX : sum);
}

// The reward of `runs` runs of a level, rolled here, in the reply's grammar and the ledger's
// changes: medals or bullets one drop index (the level's multiplier times the runs on it) and the
// new counts; materials the stones and fragments with one roll deciding which are paid.
DungeonOutcome reward(const Level& lv, int runs, bool sweep, const Values& held, std::mt19937_64& rng) {
    DungeonOutcome out{"ok.", {}};
    const auto li = static_cast<std::size_t>(lv.level - 1);
    if (dg::materials(lv.kind)) {
        const std::int64_t stones = static_cast<std::int64_t>(dg::kStones[li]) * runs;
        const std::int64_t fragments = static_cast<std::int64_t>(dg::kFragments[li]) * runs;
        // One roll from 1 to 100 picks the payout: kind 3 pays stones up to 70, the other material
        // kind up to 50, and fragments above that. With kind 3 a roll of 70 still pays stones and
        // 71 pays fragments.
        const int roll = std::uniform_int_distribution<int>(1, 100)(rng);
        const bool pays_stones = lv.kind == 3 ? roll <= 70 : roll <= 50;
        if (pays_stones) {
            const auto& key = lv.kind == 3 ? keys::enhence_stone : keys::spl_enhence_stone;
            out.changes[name_of(key)] = added(held_int(held, key), stones);
        } else {
            out.changes[name_of(keys::enhence_pieace)] =
                added(held_int(held, keys::enhence_pieace), fragments);
        }
        // The reply carries both amounts and the roll, though only one amount was added to the
        // changes; the reader must apply the same limits to the roll to know which.
        out.reply += std::to_string(stones) + "." + std::to_string(fragments) + "." + std::to_string(roll);
        return out;
    }
    const int slot = std::uniform_int_distribution<int>(0, 4)(rng);
    // This number goes out in the reply and also indexes the list built below, so the list's order
    // and length must agree with first_drop: it needs more than first_drop(kind) + 4 entries, as
    // the lookup is not range-checked.
    const int drop = dg::first_drop(lv.kind) + slot;
    const std::int64_t amount = static_cast<std::int64_t>(dg::kMultiplier[li]) * runs;
    // The counts the reply lists: the medal family (kind 2 lists medals 1 to 10), or the bullets.
    std::vector<std::string> listed;
    if (lv.kind == 6) {
        // A sweep's reply lists all ten bullet counts, a single run's only the first five.
        for (int n = 1; n <= (sweep ? 10 : 5); ++n) listed.push_back(name_of(keys::cnt_bullet(n)));
    } else {
        const int first = lv.kind == 2 ? 1 : dg::first_medal(lv.kind);
        for (int n = first; n < first + (lv.kind == 2 ? 10 : 5); ++n)
            listed.push_back(name_of(keys::order_num(n)));
    }
    const std::string granted = listed[static_cast<std::size_t>(drop)];
    std::string list;
    for (const std::string& key : listed) {
        std::string v = std::to_string(server::held_int(held, key));
        // The same text goes into the reply and into the changes, so the count the reply shows is
        // the one that is stored, the cap included.
        if (key == granted) v = out.changes[key] = added(server::held_int(held, key), amount);
        if (!list.empty()) list += ",";
        list += v;
    }
    out.reply += std::to_string(drop) + "." + list;
    return out;
}

// The writer's own generator: every roll is made on it.
std::mt19937_64& roll_rng() {
    // Each thread seeds its generator once, on first use, and keeps it. As no two threads share
    // one, rolls need no lock.
    thread_local std::mt19937_64 rng{std::random_device{}()};
    return rng;
}

}  // namespace

// The handler loads these keys and no others, so a key that a decision reads from `held` must be
// listed here. The list is built once, on the first call.
const std::vector<std::string>& dungeon_ledger_keys() {
    static const std::vector<std::string> k = [] {
        std::vector<std::string> v = {"ruby",
                                      kPending,
                                      name_of(keys::step),
                                      name_of(keys::dun_ticket),
                                      name_of(keys::enhence_stone),
                                      name_of(keys::spl_enhence_stone),
                                      name_of(keys::enhence_pieace),
                                      std::string(keys::total_dunclear.name()),
                                      std::string(keys::total_dunclear_mis_now.name())};
        for (int n = 1; n <= 15; ++n) v.push_back(name_of(keys::order_num(n)));
        for (int n = 1; n <= 10; ++n) v.push_back(name_of(keys::cnt_bullet(n)));
        return v;
    }();
    return k;
}

// Accepting an entry takes no ticket: the reply gives the unchanged count, and dungeon_result
// spends it. With 5 tickets, kind 2 and level 3 give "ok.5" and a pending mark of "23". A new
// entry overwrites an older mark.
DungeonOutcome dungeon_key(std::string_view tab, std::string_view sub, const Values& held) {
    auto lv = level_of(tab, sub);
    if (!lv) return {std::string(kReplyRefused), {}};
    const std::int64_t tickets = held_int(held, keys::dun_ticket);
    if (tickets <= 0) return {"no", {}};
    if (!open_for(*lv, held)) return {std::string(kReplyLocked), {}};
    DungeonOutcome out{"ok." + std::to_string(tickets), {}};
    out.changes[kPending] = std::to_string(lv->kind * 10 + lv->level);
    return out;
}

DungeonOutcome dungeon_result(std::string_view tab, std::string_view sub, const Values& held,
                              std::mt19937_64& rng) {
    auto lv = level_of(tab, sub);
    // One result per accepted entry, of the level entered.
    if (!lv || held_int(held, kPending) != lv->kind * 10 + lv->level) return {std::string(kReplyRefused), {}};
    // Tickets are tested again because a sweep made after the entry draws on the same count and
    // may have used them up. The level's gate is not repeated: the mark is only set once it has
    // passed.
    const std::int64_t tickets = held_int(held, keys::dun_ticket);
    if (tickets <= 0) return {"no", {}};
    DungeonOutcome out = reward(*lv, 1, false, held, rng);
    // Clearing the mark travels with the reward in one set of changes, so a repeated result finds
    // 0 and is refused.
    out.changes[kPending] = "0";
    out.changes[name_of(keys::dun_ticket)] = std::to_string(tickets - 1);
    for (const auto* k : {&keys::total_dunclear, &keys::total_dunclear_mis_now}) {
        const std::string name(k->name());
        out.changes[name] = (held_big(held, name.c_str()) + engine::BigInt(1)).str();
    }
    return out;
}

// The tests run from level to tickets to rubies to step, and the first that fails gives the reply:
// an account short of rubies hears "noruby" even if its step is too low as well. Pending mark and
// clear totals stay untouched.
DungeonOutcome dungeon_free_pass(std::string_view tab, std::string_view sub, std::string_view pass_count,
                                 const Values& held, std::mt19937_64& rng) {
    auto lv = level_of(tab, sub);
    auto choice = digit(pass_count, 0, 3);
    if (!lv || !choice) return {std::string(kReplyRefused), {}};
    // The digit is an index into the table of run counts, not the count itself; its range of 0 to
    // 3 keeps the lookup inside the table.
    const int runs = dg::kSweepRuns[static_cast<std::size_t>(*choice)];
    if (!open_for(*lv, held)) return {std::string(kReplyLocked), {}};
    const std::int64_t tickets = held_int(held, keys::dun_ticket);
    if (tickets < runs) return {"no", {}};
    const engine::BigInt price(static_cast<std::int64_t>(dg::kSweepPrice) * runs);
    const engine::BigInt ruby = held_big(held, "ruby");
    if (ruby < price) return {"noruby", {}};
    // A sweep has a step requirement of its own besides the level's gate above, and answers with
    // the same token.
    if (held_int(held, keys::step) < dg::sweep_step(lv->kind, lv->level))
        return {std::string(kReplyLocked), {}};
    DungeonOutcome out = reward(*lv, runs, true, held, rng);
    out.changes[name_of(keys::dun_ticket)] = std::to_string(tickets - runs);
    // The price was found to be covered above, so this cannot go below zero.
    out.changes["ruby"] = (ruby - price).str();
    return out;
}

void register_dungeon_scripts(Routes& routes) {
    // `rolled`: a granted outcome is a roll of the server's, kept in its log.
    auto handler = [](std::string_view script, bool rolled, auto decide) {
        // The script name is captured as a view, so it must outlive the route; the constants
        // passed below do.
        return [script, rolled, decide](Call& c) -> std::string {
            const Account& account = *c.account;
            DungeonOutcome out = decide(c.query, c.tx.load_keys(account, dungeon_ledger_keys()));
            // No changes means a refusal, so nothing is written or logged. A decision that grants
            // something must therefore put at least one change in its outcome.
            if (out.changes.empty()) return std::move(out.reply);
            c.tx.put_values(account.id, out.changes);
            // The log copies the reply before the return moves it out. Both query values have
            // passed the one-digit test by now, or there would be no changes.
            if (rolled)
                c.tx.log_roll({account.id, static_cast<std::int64_t>(std::time(nullptr)), std::string(script),
                               "kind " + c.query.value("now_tab") + " level " + c.query.value("now_sub") +
                                   ": " + out.reply});
            return std::move(out.reply);
        };
    };
    routes.add(kKeyScript, {Access::session, Mode::write},
               handler(kKeyScript, false, [](const Query& q, const Values& held) {
                   return dungeon_key(q.value("now_tab"), q.value("now_sub"), held);
               }));
    routes.add(kResultScript, {Access::session, Mode::write},
               handler(kResultScript, true, [](const Query& q, const Values& held) {
                   // Only a single run is taken here; several at once go through the sweep. The
                   // type is spelled out because both returns of the lambda must have the same
                   // one.
                   if (q.value("dun_num") != "1") return DungeonOutcome{std::string(kReplyRefused), {}};
                   return dungeon_result(q.value("now_tab"), q.value("now_sub"), held, roll_rng());
               }));
    routes.add(kPassScript, {Access::session, Mode::write},
               handler(kPassScript, true, [](const Query& q, const Values& held) {
                   return dungeon_free_pass(q.value("now_tab"), q.value("now_sub"), q.value("pass_count"),
                                            held, roll_rng());
               }));
}

}  // namespace server
