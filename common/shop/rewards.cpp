/*
 * Checks roulette numbers against their tables and works out the offline gold rate. The rate
 * starts from one monster row's gold and passes through a chain of percentage steps, each working
 * on the result of the one before. The steps drop fractions as they go, so their order is part of
 * the result.
 */
#include "common/shop/rewards.hpp"

#include <algorithm>

#include "common/data/cell.hpp"

namespace game::shop {

const RulletSlot* rullet_slot(std::int64_t slot) {
    if (slot < 1 || slot > static_cast<std::int64_t>(kRulletSlots.size())) return nullptr;
    return &kRulletSlots[static_cast<std::size_t>(slot - 1)];
}

// The index is compared at its full 64 bits before it is narrowed, so a huge value cannot wrap
// into range.
std::optional<std::int32_t> rullet_amount(std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(kRulletAmounts.size())) return std::nullopt;
    return kRulletAmounts[static_cast<std::size_t>(index)];
}

engine::BigInt offline_gold_rate(const OfflineRateInputs& in, const data::monster_hp& mon_hp,
                                 const data::item_table& items, const data::exl_package& pack) {
    using engine::BigInt;
    BigInt g;
    if (const auto* row = mon_hp.find(0, static_cast<std::int64_t>(in.step) - 1)) g = data::to_big(row->gold);
    // Bonuses compound instead of adding up: 1000 gold with a supply2_cnt of 2 (200 %) becomes
    // 3000, and the ad's 500 % then makes it 18000.
    auto step = [&g](const BigInt& k) {
        if (k.sign() > 0) g = g.percent_step(k);
    };
    if (const auto* row = items.find(0, in.e_foot)) step(data::to_big(row->foot));
    // Widened before the multiplication, so a large count does not overflow 32 bits.
    if (in.supply2_cnt > 0) step(BigInt(static_cast<std::int64_t>(in.supply2_cnt) * 100));
    // Past the last package the last one's bonus holds, as in the battle.
    if (in.package_step >= 1 && pack.row_count(0) > 0) {
        const std::int64_t last = static_cast<std::int64_t>(pack.row_count(0)) - 1;
        step(data::to_big(pack.row(std::min<std::int64_t>(in.package_step - 1, last)).effect_gold));
    }
    // Either flag gives the bonus, and both together still give it once.
    if (in.ad2On == 1 || in.item_advertise == 1) step(BigInt(500));
    return g;
}

}  // namespace game::shop
