#pragma once
// The world boss's and the duel's scripts. The server keeps the tries and tickets of each day,
// the pending fight of each account (one result per accepted entry, not before it can have
// ended), the two boards (a world-boss score is the best damage reported, a duel's points move
// +3 / -1), and it picks the duel's opponent among its own accounts, a stand-in when there is no
// other. Rubies move in its ledger exactly as the game moves them on the same reply.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/routes.hpp"

namespace server {

inline constexpr int kWorldBossFreeTries = 3;
inline constexpr int kWorldBossPrice = 100;
inline constexpr int kDuelTicketsPerDay = 5;
inline constexpr int kDuelRubies = 200;
// A reported total longer than this is no total the game can make.
inline constexpr std::size_t kMaxScoreDigits = 40;

// The nickname of the stand-in opponent when the server holds no other account.
inline constexpr std::string_view kStandInNickname = "훈련교관";

// A reported total: decimal digits only, no leading zero, at most kMaxScoreDigits.
std::optional<std::string> score_text(std::string_view s);

// The duel's verdict from the two totals: the player wins only by dealing more.
bool duel_won(const std::string& dealt, const std::string& taken);

// The opponent record sent to the game: the login record's layout with only the fields the duel
// reads taken from the opponent's values; every other field a placeholder, so no other value
// (gold, the login code) leaves the server.
std::optional<std::string> opponent_record(const Values& opponent, std::string* error = nullptr);

struct ModeClock {
    std::function<std::int64_t()> seconds;  // seconds since the epoch
    std::function<std::int64_t()> day;      // the server's day number
    std::function<std::uint64_t()> random;  // the opponent draw
};

// Empty members take the system clock, the UTC day and a random device.
void register_modes_scripts(Routes& routes, ModeClock clock = {});

}  // namespace server
