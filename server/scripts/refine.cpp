/*
 * Decides refining attempts, crafts, level purchases and conversions as plain functions of a
 * number and the held values, which return a reply token and a map of new values. The registered
 * handlers wrap them: the number is checked against its range, the keys named by the matching
 * ledger-keys function are loaded, the decision is made and a non-empty map is written. A decision
 * sees only the keys those functions name, so the two must change together. Attempts and crafts
 * climb the same ladders, so a grade gained by one moves the step the other works at.
 */
#include "server/scripts/refine.hpp"

#include <array>
#include <ctime>
#include <limits>

#include "common/growth/refine_tables.hpp"
#include "engine/base/bigint.hpp"
#include "engine/base/int32.hpp"
#include "server/convention.hpp"

namespace server {

namespace {

using namespace game::growth;

constexpr std::string_view kAttemptScript = "zelk_chk_jr_item_v10.php";
constexpr std::string_view kCraftScript = "zelk_jr_make_v9.php";
constexpr std::string_view kLevelScript = "zelk_jr_enhence.php";
constexpr std::string_view kConvertScript = "zelk_jrpoint_make_ver2.php";
// A ladder that is complete, or has no base grade under it: the game refuses both itself, so only
// a stale or forged request gets here; the game shows its communication-failure toast for it.
constexpr std::string_view kReplyNoLadder = "noladder";
// A refine level at the counter's end.
constexpr std::string_view kReplyAtMax = "max";

// The refine points a conversion of each size yields: the larger sizes at a better rate.
constexpr std::array<int, 3> kConvertPoints = {3, 35, 400};

std::string name_of(const keys::Key<std::int32_t>& k) { return std::string(k.name()); }

std::int32_t held(const Values& values, const keys::Key<std::int32_t>& k) {
    return held_int(values, name_of(k));
}

// Rubies are a BigInt, unlike the int32 stocks. A missing or unreadable balance counts as 0.
engine::BigInt held_ruby(const Values& values) {
    auto it = values.find("ruby");
    if (it == values.end()) return engine::BigInt(0);
    return engine::BigInt::parse(it->second).value_or(engine::BigInt(0));
}

// Gives the new total, not the gain, because changes holds the values to store: 10 held and 3
// gained give "13".
std::string added(const Values& values, const keys::Key<std::int32_t>& k, std::int64_t n) {
    return std::to_string(engine::add_int32(held(values, k), n));
}

// The ladder's step by the ledger's own keys, or nothing when there is no ladder to climb (the
// base grade missing, or every grade held).
std::optional<int> open_step(const RefineKind& k, const Values& values) {
    // Index -1 is the base grade under the ladder; 0 to kLadder - 1 are the steps to climb.
    // Without the base no step is open.
    if (held(values, ladder_key(k, -1)) == 0) return std::nullopt;
    const int step = refine_step([&](int i) { return held(values, ladder_key(k, i)) != 0; });
    // The step is also an index into the tables by step, so a full ladder has to stop here.
    if (step >= kLadder) return std::nullopt;
    return step;
}

}  // namespace

// The same chance at every step, 400 in 100000. A step off the ladder gets 0, which no roll can
// beat.
std::int64_t refine_odds(int step) { return step >= 0 && step < kLadder ? 400 : 0; }

std::vector<std::string> refine_ledger_keys(int kind) {
    std::vector<std::string> out = {"ruby",
                                    name_of(keys::jr_ticket),
                                    name_of(keys::enhence_stone),
                                    name_of(keys::enhence_pieace),
                                    name_of(keys::iron_cnt),
                                    name_of(keys::jr_point)};
    // An unknown kind still gets the stock keys, without ladder keys. The loop starts at -1 so
    // that the base grade, which open_step tests first, is loaded too.
    if (const RefineKind* k = refine_kind(kind))
        for (int i = -1; i < kLadder; ++i) out.push_back(name_of(ladder_key(*k, i)));
    return out;
}

RefineOutcome refine_attempt(int kind, const Values& values, std::int64_t roll) {
    const RefineKind* k = refine_kind(kind);
    auto step = k ? open_step(*k, values) : std::nullopt;
    // This and the stock refusals below leave rolled false and changes empty, so nothing is logged
    // or written for them.
    if (!step) return {std::string(kReplyNoLadder), {}};
    const RefinePrice& p = kRefinePrice;
    const std::int32_t tickets = held(values, keys::jr_ticket), stones = held(values, keys::enhence_stone),
                       shards = held(values, keys::enhence_pieace);
    const engine::BigInt ruby = held_ruby(values);
    // The order of these tests decides the answer when several stocks are short: without enough
    // rubies and stones the reply is "noruby". A stock equal to the price is enough.
    if (tickets < p.jr_ticket) return {"nojr", {}};
    if (ruby < engine::BigInt(p.ruby)) return {"noruby", {}};
    if (stones < p.enhence_stone) return {"nostone", {}};
    if (shards < p.enhence_pieace) return {"nopieace", {}};

    RefineOutcome out;
    out.rolled = true;
    out.step = *step;
    // Rolls 0 to 399 succeed and 400 upwards fail, so the success share is exactly the odds.
    out.success = roll >= 0 && roll < refine_odds(*step);
    out.reply = out.success ? "ok" : "fail";
    // The price is taken before the outcome is looked at, so a failed attempt costs as much as a
    // successful one.
    out.changes[name_of(keys::jr_ticket)] = std::to_string(tickets - p.jr_ticket);
    out.changes[name_of(keys::enhence_stone)] = std::to_string(stones - p.enhence_stone);
    out.changes[name_of(keys::enhence_pieace)] = std::to_string(shards - p.enhence_pieace);
    out.changes["ruby"] = (ruby - engine::BigInt(p.ruby)).str();
    if (out.success) {
        out.changes[name_of(keys::jr_point)] =
            added(values, keys::jr_point, jrPoint_suc[static_cast<std::size_t>(*step)]);
        // Marks the grade as held, which is what moves open_step on to the next step; no step
        // number is stored.
        out.changes[name_of(ladder_key(*k, *step))] = "1";
    } else {
        // A failure pays scrap iron, the stock that craft spends, and a fixed number of points
        // that does not depend on the step.
        out.changes[name_of(keys::iron_cnt)] = added(values, keys::iron_cnt, kFailIron);
        out.changes[name_of(keys::jr_point)] = added(values, keys::jr_point, kFailPoints);
    }
    return out;
}

RefineOutcome refine_attempt(int kind, const Values& values, std::mt19937_64& rng) {
    // Both bounds of the distribution are inclusive, hence the - 1. The roll is drawn before the
    // checks, so a refused attempt uses one up as well.
    return refine_attempt(kind, values,
                          std::uniform_int_distribution<std::int64_t>(0, kRefineOddsScale - 1)(rng));
}

RefineOutcome craft(int kind, const Values& values) {
    static constexpr const char* kTokens[kRefineKinds] = {"ok", "ok2", "ok3", "ok4"};
    const RefineKind* k = refine_kind(kind);
    auto step = k ? open_step(*k, values) : std::nullopt;
    // Also stops a kind that refine_kind does not know, which matters because kTokens is indexed
    // by kind below without a check of its own.
    if (!step) return {"fail", {}};
    const std::int32_t iron = held(values, keys::iron_cnt);
    const int cost = kCraftIron[static_cast<std::size_t>(*step)];
    if (iron < cost) return {"noiron", {}};
    RefineOutcome out{kTokens[kind], {}};
    out.step = *step;
    // No roll and no refine points here: the iron cost of the step buys the grade outright.
    out.changes[name_of(keys::iron_cnt)] = std::to_string(iron - cost);
    out.changes[name_of(ladder_key(*k, *step))] = "1";
    return out;
}

std::vector<std::string> jr_level_ledger_keys() {
    std::vector<std::string> out = {name_of(keys::jr_point)};
    for (const JrLevel& l : kJrLevels) out.push_back(name_of(l.key));
    return out;
}

RefineOutcome buy_jr_level(int level, const Values& values) {
    if (level < 0 || level >= static_cast<int>(kJrLevels.size())) return {std::string(kReplyRefused), {}};
    const JrLevel& l = kJrLevels[static_cast<std::size_t>(level)];
    const std::int32_t points = held(values, keys::jr_point), now = held(values, l.key);
    if (points < l.price) return {"no", {}};
    // Adding 1 to the largest int32 would overflow, so a level there is refused, as is a negative
    // one. Points are tested first, so a player short of them gets "no" even at the maximum.
    if (now < 0 || now == std::numeric_limits<std::int32_t>::max()) return {std::string(kReplyAtMax), {}};
    // The reply names which level was bought, not its new value: buying level 1 when it stands at
    // 7 answers "ok.1" and stores "8".
    RefineOutcome out{"ok." + std::to_string(level), {}};
    out.changes[name_of(keys::jr_point)] = std::to_string(points - l.price);
    out.changes[name_of(l.key)] = std::to_string(now + 1);
    return out;
}

std::vector<std::string> jr_convert_ledger_keys() {
    return {name_of(keys::jr_ticket), name_of(keys::jr_point)};
}

int convert_points(int size) {
    return size >= 0 && size < static_cast<int>(kConvertPoints.size())
               ? kConvertPoints[static_cast<std::size_t>(size)]
               : 0;
}

RefineOutcome convert_jr_stones(int size, const Values& values) {
    if (size < 0 || size >= static_cast<int>(kConvertStones.size())) return {std::string(kReplyRefused), {}};
    // size indexes the stone and the point tables alike, so they have to be equally long. A size
    // with stones but no points would take the stones and yield 0.
    const int stones = kConvertStones[static_cast<std::size_t>(size)], points = convert_points(size);
    const std::int32_t tickets = held(values, keys::jr_ticket);
    if (tickets < stones) return {"no_ticket", {}};
    // The points in the reply are the gain, while the ledger gets the total: size 1 with 10 points
    // held answers "ok.35" and stores "45".
    RefineOutcome out{"ok." + std::to_string(points), {}};
    out.changes[name_of(keys::jr_ticket)] = std::to_string(tickets - stones);
    out.changes[name_of(keys::jr_point)] = added(values, keys::jr_point, points);
    return out;
}

void register_refine_scripts(Routes& routes) {
    // The number a script acts on, checked before any transaction.
    auto on_number = [](std::string_view key, int hi, auto decide) {
        // Works in two stages: the outer function sees only the query and returns either a refusal
        // or the inner function, which runs with the account and its transaction. Everything is
        // captured by copy because both run after registration has ended.
        return [key, hi, decide](const Query& q) -> Prepared {
            auto n = whole_number(q.value(key), 0, hi);
            if (!n) return std::string(kReplyRefused);
            return [n = *n, decide](Call& c) -> std::string {
                RefineOutcome out = decide(n, c);
                if (!out.changes.empty()) c.tx.put_values(c.account->id, out.changes);
                // The move is spelled out because a member of a local is not moved from implicitly
                // on return.
                return std::move(out.reply);
            };
        };
    };
    routes.add_prepared(kAttemptScript, {Access::session, Mode::write},
                        on_number("enhence_num", kRefineKinds - 1, [](int kind, Call& c) {
                            // The writer's own generator: every attempt is rolled on it.
                            thread_local std::mt19937_64 rng{std::random_device{}()};
                            RefineOutcome out = refine_attempt(
                                kind, c.tx.load_keys(*c.account, refine_ledger_keys(kind)), rng);
                            // Logged whether the roll succeeded or failed, with the step as it was
                            // before the attempt.
                            if (out.rolled)
                                c.tx.log_refine({c.account->id, static_cast<std::int64_t>(std::time(nullptr)),
                                                 kind, out.step, out.success});
                            return out;
                        }));
    routes.add_prepared(kCraftScript, {Access::session, Mode::write},
                        on_number("enhence_num", kRefineKinds - 1, [](int kind, Call& c) {
                            return craft(kind, c.tx.load_keys(*c.account, refine_ledger_keys(kind)));
                        }));
    // The query key is the same as for attempts and crafts, but here the number picks a
    // refine-point level, so its upper bound comes from kJrLevels.
    routes.add_prepared(
        kLevelScript, {Access::session, Mode::write},
        on_number("enhence_num", static_cast<int>(kJrLevels.size()) - 1, [](int level, Call& c) {
            return buy_jr_level(level, c.tx.load_keys(*c.account, jr_level_ledger_keys()));
        }));
    routes.add_prepared(kConvertScript, {Access::session, Mode::write},
                        on_number("idx", static_cast<int>(kConvertStones.size()) - 1, [](int size, Call& c) {
                            return convert_jr_stones(size,
                                                     c.tx.load_keys(*c.account, jr_convert_ledger_keys()));
                        }));
}

}  // namespace server
