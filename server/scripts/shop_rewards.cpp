/*
 * Grants roulette prizes, ad tickets and offline gold from the values the server holds for an
 * account. The rules are plain functions: they take the held values and the time or the slot, and
 * return a reply with the values to store, touching no storage themselves. The registered handlers
 * check the query first, then load the keys, apply the rule and write its changes. The two ad
 * scripts share one stored time, which the granting script sets and both read. The offline reward
 * keeps its own stored time and moves it on with every accepted call.
 */
#include "server/scripts/shop_rewards.hpp"

#include <algorithm>
#include <ctime>

#include "common/account/login_record.hpp"
#include "common/data/loader.hpp"
#include "common/keys/all.hpp"
#include "common/protocol/reply.hpp"
#include "common/shop/rewards.hpp"
#include "engine/base/int32.hpp"
#include "engine/base/log.hpp"
#include "server/convention.hpp"

namespace server {

namespace {

constexpr std::string_view kSpinScript = "rullet_result_ver5.php";
constexpr std::string_view kTimeScript = "rullet_time_chk.php";
constexpr std::string_view kAdScript = "rullet_ad_result.php";
constexpr std::string_view kOfflineScript = "get_offline_rwd_v2.php";

std::string name_of(const auto& key) { return std::string(key.name()); }

// A missing or unreadable value counts as 0, which the time checks below take as "no earlier
// time".
std::int64_t held_int64(const Values& held, std::string_view key) {
    auto it = held.find(std::string(key));
    if (it == held.end()) return 0;
    return game::parse_int64(it->second).value_or(0);
}

std::int32_t held_int(const Values& held, const auto& key) {
    auto it = held.find(name_of(key));
    if (it == held.end()) return 0;
    return rules::parse_int32(it->second).value_or(0);
}

// Gold and rubies are kept as big integers, so they are read and summed without a 32-bit limit; a
// missing balance counts as 0.
engine::BigInt held_big(const Values& held, const auto& key) {
    auto it = held.find(name_of(key));
    if (it == held.end()) return engine::BigInt(0);
    return engine::BigInt::parse(it->second).value_or(engine::BigInt(0));
}

std::int64_t now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Has to name every key rullet_spin reads. One left out would be read as 0, and the stored balance
// would then be replaced by the prize alone.
const std::vector<std::string>& spin_keys() {
    static const std::vector<std::string> k = {name_of(keys::rullet_ticket), name_of(keys::ruby),
                                               name_of(keys::dun_ticket)};
    return k;
}

const std::vector<std::string>& ad_keys() {
    static const std::vector<std::string> k = {name_of(keys::rullet_ticket), std::string(kRulletAdAtKey)};
    return k;
}

// The first four keys feed the rate bound, the next two are the balances paid into, and the last
// is the time the absence is counted from.
const std::vector<std::string>& offline_keys() {
    static const std::vector<std::string> k = {
        name_of(keys::equipped(keys::Kind::foot)), name_of(keys::supply_cnt(2)), name_of(keys::package_step),
        name_of(keys::item_advertise), name_of(keys::gold), name_of(keys::ruby), std::string(kSeenAtKey)};
    return k;
}

}  // namespace

// The distribution draws 0 to 5 in proportion to the weights, and the added 1 turns that into
// slots 1 to 6. The weights sum to 100, so slot 1 comes up 40 times in 100 and slot 6 twice.
int roll_rullet_slot(std::mt19937_64& rng) {
    std::discrete_distribution<int> pick(std::begin(kRulletWeights), std::end(kRulletWeights));
    return pick(rng) + 1;
}

// Works on a slot already rolled. With 12 tickets held, index 1 (5 tickets) and a slot 2 paying 3
// per ticket, 7 tickets are left, the prize is 15 and the reply is "ok.7.2.15.1".
RewardOutcome rullet_spin(int index, int slot_number, const Values& held) {
    RewardOutcome o;
    const auto cost = game::shop::rullet_amount(index);
    const auto* slot = game::shop::rullet_slot(slot_number);
    if (!cost || !slot) return {std::string(kReplyRefused), {}};
    const std::int32_t tickets = held_int(held, keys::rullet_ticket);
    // Tested before the subtraction, so the count stored below cannot go negative. Like the
    // refusal above, this returns no changes, which tells the handler to write nothing.
    if (tickets < *cost) return {"no." + std::to_string(tickets), {}};
    const std::int32_t after = tickets - *cost;
    const std::int64_t prize = slot->per_ticket * *cost;
    o.changes[name_of(keys::rullet_ticket)] = std::to_string(after);
    // Goods other than rubies are paid as dungeon tickets, a 32-bit counter.
    if (slot->goods == game::shop::Goods::ruby)
        o.changes[name_of(keys::ruby)] = (held_big(held, keys::ruby) + engine::BigInt(prize)).str();
    else
        o.changes[name_of(keys::dun_ticket)] = std::to_string(engine::add_int32(held_int(held, keys::dun_ticket), prize));
    o.reply = "ok." + std::to_string(after) + "." + std::to_string(slot_number) + "." + std::to_string(prize) + "." +
              std::to_string(index);
    return o;
}

// With a last view at 1000 and now at 1600, 3000 of the 3600 seconds are left. The upper bound
// matters when the clock has gone back: the wait then shows as one full cool-down and no longer.
std::int64_t rullet_ad_left(const Values& held, std::int64_t now) {
    const std::int64_t at = held_int64(held, kRulletAdAtKey);
    if (at <= 0) return 0;
    return std::clamp<std::int64_t>(at + game::shop::kRulletAdCoolTime - now, 0, game::shop::kRulletAdCoolTime);
}

RewardOutcome offline_reward(const engine::BigInt& asked_rate, const Values& held, std::int64_t step,
                             std::int64_t now, const game::data::Tables& tables) {
    const std::int64_t seen = held_int64(held, kSeenAtKey);
    // An account never seen gets 0 here, but its time is still stored below, so its first call
    // starts the count. A clock that went back also gives 0 instead of a negative span.
    const std::int64_t away = seen > 0 ? std::clamp<std::int64_t>(now - seen, 0, kOfflineCap) : 0;

    game::shop::OfflineRateInputs in;
    // Clamped while still 64-bit, so the narrowing cannot wrap; a step below 1 counts as 1.
    in.step = static_cast<std::int32_t>(std::clamp<std::int64_t>(step, 1, INT32_MAX));
    in.e_foot = held_int(held, keys::equipped(keys::Kind::foot));
    in.supply2_cnt = held_int(held, keys::supply_cnt(2));
    in.package_step = held_int(held, keys::package_step);
    in.ad2On = 1;
    in.item_advertise = held_int(held, keys::item_advertise);
    const engine::BigInt bound = game::shop::offline_gold_rate(in, tables.monster_hp, tables.item_table, tables.exl_package);
    // A rate below the bound is taken as asked; a higher one is cut to the bound.
    const engine::BigInt rate = std::min(asked_rate, bound);

    engine::BigInt gold, rubies;
    // For 7500 seconds away, gold is 750 times the rate and rubies are 2 whole hours times 5, so
    // 10. The division by 3600 has to come before the multiplication, or part hours would pay too.
    if (away >= kOfflineMin) {
        gold = rate * engine::BigInt(away / kOfflineGoldEvery);
        rubies = engine::BigInt(away / 3600 * kOfflineRubiesPerHour);
    }
    RewardOutcome o;
    // Set even when nothing is due, so the next call counts from here and seconds too few to pay
    // are not carried over.
    o.changes[std::string(kSeenAtKey)] = std::to_string(now);
    if (!gold.is_zero()) o.changes[name_of(keys::gold)] = (held_big(held, keys::gold) + gold).str();
    if (!rubies.is_zero()) o.changes[name_of(keys::ruby)] = (held_big(held, keys::ruby) + rubies).str();
    o.reply = "ok," + gold.str() + "," + rubies.str() + "," + std::to_string(away);
    return o;
}

// For the prepared scripts the outer function sees only the query and either answers at once or
// returns the work to run with the account and its transaction.
void register_shop_rewards_scripts(Routes& routes, const Settings& settings) {
    const int latest = settings.version_code;
    routes.add_prepared(kSpinScript, {Access::session, Mode::write}, [latest](const Query& q) -> Prepared {
        auto index = game::parse_int(q.value("rullet_count"));
        auto version = game::parse_int(q.value("version"));
        // The amount is checked before the build, so a bad index is refused even for an old
        // version.
        if (!index || !game::shop::rullet_amount(*index) || !version) return std::string(kReplyRefused);
        if (*version < latest) return std::string("update");
        return [index = *index](Call& c) -> std::string {
            const Account& account = *c.account;
            // The writer's own generator: every spin is rolled on it.
            thread_local std::mt19937_64 rng{std::random_device{}()};
            // Rolled before the tickets are checked; when they are short the slot is simply
            // dropped.
            const int slot = roll_rullet_slot(rng);
            RewardOutcome o = rullet_spin(index, slot, c.tx.load_keys(account, spin_keys()));
            // Empty changes mean a refusal or too few tickets, and then nothing is stored or
            // logged.
            if (!o.changes.empty()) {
                c.tx.put_values(account.id, o.changes);
                engine::log("server: roulette spin of account " + std::to_string(account.id) + ": amount index " +
                            std::to_string(index) + ", slot " + std::to_string(slot));
            }
            return o.reply;
        };
    });

    routes.add_prepared(kTimeScript, {Access::session, Mode::read}, [](const Query& q) -> Prepared {
        auto status = game::parse_int(q.value("status"));
        if (!status || (*status != 0 && *status != 1)) return std::string(kReplyRefused);
        return [status = *status](Call& c) -> std::string {
            const std::int64_t left = rullet_ad_left(c.tx.load_keys(*c.account, ad_keys()), now_seconds());
            // With 120 seconds left, status 0 gives "left.120" and status 1 gives "no.120".
            // Nothing is stored here; the wait begins only when the ad script grants.
            if (status == 0) return left > 0 ? "left." + std::to_string(left) : std::string("full");
            return left > 0 ? "no." + std::to_string(left) : std::string("ok");
        };
    });

    routes.add(kAdScript, {Access::session, Mode::write}, [](Call& c) -> std::string {
        const Account& account = *c.account;
        const Values held = c.tx.load_keys(account, ad_keys());
        // One reading serves both the test and the stored time, so the new cool-down starts at the
        // very moment that was judged.
        const std::int64_t now = now_seconds();
        if (const std::int64_t left = rullet_ad_left(held, now); left > 0) return "no." + std::to_string(left);
        const std::int32_t n = game::shop::kRulletAdTickets;
        // The tickets and the time go in together: tickets without the time would leave the next
        // view free of any wait.
        c.tx.put_values(account.id, {{name_of(keys::rullet_ticket),
                                      std::to_string(engine::add_int32(held_int(held, keys::rullet_ticket), n))},
                                     {std::string(kRulletAdAtKey), std::to_string(now)}});
        return "ok." + std::to_string(n);
    });

    routes.add_prepared(kOfflineScript, {Access::session, Mode::write}, [](const Query& q) -> Prepared {
        auto rate = game::parse_big(q.value("get_gold"));
        // A negative rate would pass the minimum in offline_reward and take gold away.
        if (!rate || rate->sign() < 0) return std::string(kReplyRefused);
        return [rate = *rate](Call& c) -> std::string {
            const Account& account = *c.account;
            RewardOutcome o = offline_reward(rate, c.tx.load_keys(account, offline_keys()), account.step,
                                             now_seconds(), game::data::tables());
            // Needs no test for empty changes, since the time last seen is always among them.
            c.tx.put_values(account.id, o.changes);
            return o.reply;
        };
    });
}

}  // namespace server
