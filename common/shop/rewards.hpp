#pragma once
// What the game and the server both compute of the roulette and the offline reward: the wheel's six
// slots and the four amounts of a spin, and the offline gold rate of an account.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/data/tables.hpp"
#include "engine/base/bigint.hpp"

namespace game::shop {

// ---- the roulette ----

enum class Goods { ruby, dun_ticket };

struct RulletSlot {
    std::string_view name;  // the prize's name in its text
    std::int64_t per_ticket;
    Goods goods;
    double angle_from, angle_to;  // the wheel's final rotation for this slot, degrees
};

// Slots 1 to 6 as the server names them, at index slot - 1.
inline constexpr std::array<RulletSlot, 6> kRulletSlots = {{
    {"루비", 100, Goods::ruby, -3327, -3273},
    {"루비", 200, Goods::ruby, -3267, -3213},
    {"던전 입장권", 2, Goods::dun_ticket, -3207, -3153},
    {"던전 입장권", 1, Goods::dun_ticket, -3027, -2973},
    {"던전 입장권", 4, Goods::dun_ticket, -3147, -3093},
    {"루비", 4000, Goods::ruby, -3087, -3033},
}};

// Tickets one spin costs, by amount index 0 to 3.
inline constexpr std::array<std::int32_t, 4> kRulletAmounts = {1, 5, 10, 100};

// The slot of a number 1 to 6, or null.
const RulletSlot* rullet_slot(std::int64_t slot);
// The tickets of amount index i, or nothing outside 0 to 3.
std::optional<std::int32_t> rullet_amount(std::int64_t index);

// Tickets an ad grants, and the time before the next ad may be watched, seconds.
inline constexpr std::int32_t kRulletAdTickets = 2;
inline constexpr std::int64_t kRulletAdCoolTime = 3600;

// ---- the offline reward ----

struct OfflineRateInputs {
    std::int32_t step = 1;  // the first step not yet cleared
    std::int32_t e_foot = 0;  // the equipped boots' grade - 1
    std::int32_t supply2_cnt = 0;
    std::int32_t package_step = 0;
    std::int32_t ad2On = 0;
    std::int32_t item_advertise = 0;
};

// The gold rate: the kill gold of the step's row, then the boots' gold %, 100 % per supply 2, the
// bought step packages' gold % and +500 % for the gold ad buff (running, or bought at level 1),
// each as g + g x k / 100 in that order. Table values are made whole first; a row outside a
// table reads as nothing, and a bonus below nothing counts as none.
engine::BigInt offline_gold_rate(const OfflineRateInputs& in, const data::monster_hp& mon_hp,
                                 const data::item_table& items, const data::exl_package& pack);

}  // namespace game::shop
