#pragma once
// The roulette, its ad tickets and the offline reward.
//
// "rullet_result_ver5.php": a spin of 1, 5, 10 or 100 tickets (amount index 0 to 3). The server
// takes the tickets from its ledger, rolls the slot from its own weights (and logs it), credits the
// prize (rubies or dungeon tickets, per ticket times the amount, as the game's slot table) and
// answers "ok.<tickets after>.<slot>.<prize>.<index>"; "no.<tickets held>" when they are short,
// "update" for a build older than the latest.
// "rullet_time_chk.php": the ad cool-down by the server's clock, 3600 s from the last granted view:
// status 0 answers "full" or "left.<seconds>", status 1 "ok" or "no.<seconds>".
// "rullet_ad_result.php": two tickets for a watched ad, only once the cool-down is over (the
// cool-down is kept here, whatever the game asked before): "ok.2", else "no.<seconds>".
// "get_offline_rwd_v2.php": gold and rubies for the time since the server last saw the account
// (its last upload or last offline reward), "ok,<gold>,<rubies>,<seconds>". See offline_reward.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "common/data/tables.hpp"
#include "engine/base/bigint.hpp"
#include "server/routes.hpp"
#include "server/settings.hpp"

namespace server {

// Ledger keys only the server writes: the time of the last granted roulette ad, and when the
// account was last seen (an upload or an offline reward), seconds since the epoch.
inline constexpr std::string_view kRulletAdAtKey = "rullet_ad_at";
inline constexpr std::string_view kSeenAtKey = "offline_seen_at";

// The roulette's slot weights, slot 1 first.
inline constexpr int kRulletWeights[6] = {40, 25, 14, 12, 7, 2};
int roll_rullet_slot(std::mt19937_64& rng);

struct RewardOutcome {
    std::string reply;
    Values changes;  // the ledger after it; empty when nothing changes
};

// A spin of amount index `index` against `held` (the ledger's "rullet_ticket", "ruby", "dun_ticket").
RewardOutcome rullet_spin(int index, int slot, const Values& held);

// Seconds left of the roulette-ad cool-down at `now`.
std::int64_t rullet_ad_left(const Values& held, std::int64_t now);

// The offline reward. Time away: now less the last time seen, none when never seen, at most
// kOfflineCap. The rate is the game's, held to what the server computes from its own record (the
// gold ad buff counted as running, since only the game knows whether it is); gold is one rate for
// every kOfflineGoldEvery seconds, rubies kOfflineRubiesPerHour for every whole hour; under
// kOfflineMin seconds nothing is due.
inline constexpr std::int64_t kOfflineCap = 12 * 3600;
inline constexpr std::int64_t kOfflineMin = 60;
inline constexpr std::int64_t kOfflineGoldEvery = 10;
inline constexpr std::int64_t kOfflineRubiesPerHour = 5;
RewardOutcome offline_reward(const engine::BigInt& asked_rate, const Values& held, std::int64_t step,
                             std::int64_t now, const game::data::Tables& tables);

void register_shop_rewards_scripts(Routes& routes, const Settings& settings);

}  // namespace server
