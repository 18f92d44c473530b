#pragma once
// The battle's script: "get_field_drop_ver3.php", the ticket a boss kill on the stages rolled.
// The client rolls; the server keeps the three ticket counts and grants one only when the roll it
// is told of holds by its own stage drop-info table, lies at or before the account's frontier, and
// no other grant of the account came within the same boss cycle. The reply is the new total, the
// number the next login restores.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/data/tables.hpp"
#include "server/routes.hpp"

namespace server {

// The roll a "dp" text describes: "<chance>(<draw>) [<stage>-<sub-stage>]".
struct DropRoll {
    double chance = 0;
    int draw = 0;
    int stage = 0;
    int sub_stage = 0;
};
std::optional<DropRoll> parse_drop_roll(std::string_view dp);

// The ticket (1 roulette, 2 dungeon, 3 refining) a request may be granted, or nothing: `idx` and
// `dp` as they came, the account's frontier step, the stage drop-info table.
std::optional<int> field_drop_ticket(std::string_view idx, std::string_view dp, std::int64_t frontier,
                                     const game::data::exl_stage_drop_info& drops);

// The shortest time between two grants to one account: a boss intro and the boss button's
// cool-down.
inline constexpr double kBossCycleSeconds = 7.0;

// `clock` gives seconds on a monotonic clock (the system's steady clock when empty).
void register_battle_scripts(Routes& routes, std::function<double()> clock = {});

}  // namespace server
