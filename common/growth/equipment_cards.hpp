#pragma once
// The twenty-one cards of the equipment tab: five kinds in four tiers plus the final-equipment
// card, whose price and effect come from the table item_lv3 by its level. The game tests a
// purchase against this table before it asks and the server decides by the same table (never by
// what a request claims), so both take exactly the same price.
#include <array>
#include <cstdint>
#include <optional>

#include "common/data/cell.hpp"
#include "common/data/tables.hpp"
#include "common/keys/growth.hpp"
#include "engine/base/bigint.hpp"

namespace game::growth {

inline constexpr int kEquipCards = 21;
inline constexpr int kFinalCard = 6;  // priced by item_lv3, no tier

struct EquipTier {
    int stones = 0;   // "enhence_stone"
    int shards = 0;   // "enhence_pieace"
    int special = 0;  // "spl_enhence_stone"
    int rubies = 0;
    int per_level = 0;  // attack percent one level adds
};

// Tiers 1 to 4 (entry 0 unused: the final card).
inline constexpr std::array<EquipTier, 5> kEquipTiers = {{
    {},
    {3, 0, 0, 500, 30},
    {50, 1000, 0, 10000, 750},
    {100, 2000, 0, 20000, 1500},
    {200, 3000, 100, 0, 1000},
}};

struct EquipCard {
    keys::Key<std::int32_t> level;
    int tier;            // 1 to 4; 0 for the final card
    const char* effect;  // the effect label, followed by the total and "%"
};

// By card number, the number the request sends as "enhence_num".
inline constexpr std::array<EquipCard, kEquipCards> kEquipCardTable = {{
    {keys::tier(keys::Kind::gun, 1), 1, "총 장비 공격력 +"},
    {keys::tier(keys::Kind::jjokki, 1), 1, "조끼 장비 공격력 +"},
    {keys::tier(keys::Kind::helmet, 1), 1, "뚜껑 장비 공격력 +"},
    {keys::tier(keys::Kind::gun, 2), 2, "총 장비 2차 공격력 +"},
    {keys::tier(keys::Kind::jjokki, 2), 2, "조끼 장비 2차 공격력 +"},
    {keys::tier(keys::Kind::helmet, 2), 2, "뚜껑 장비 2차 공격력 +"},
    {keys::item_enhence3, 0, "최종 장비 공격력 +"},
    {keys::tier(keys::Kind::knife, 1), 1, "대검 장비 공격력 +"},
    {keys::tier(keys::Kind::knife, 2), 2, "대검 장비 2차 공격력 +"},
    {keys::tier(keys::Kind::gun, 3), 3, "총 장비 3차 공격력 +"},
    {keys::tier(keys::Kind::jjokki, 3), 3, "조끼 장비 3차 공격력 +"},
    {keys::tier(keys::Kind::helmet, 3), 3, "뚜껑 장비 3차 공격력 +"},
    {keys::tier(keys::Kind::knife, 3), 3, "대검 장비 3차 공격력 +"},
    {keys::tier(keys::Kind::gun, 4), 4, "총 장비 4차 공격력 +"},
    {keys::tier(keys::Kind::jjokki, 4), 4, "조끼 장비 4차 공격력 +"},
    {keys::tier(keys::Kind::helmet, 4), 4, "뚜껑 장비 4차 공격력 +"},
    {keys::tier(keys::Kind::knife, 4), 4, "대검 장비 4차 공격력 +"},
    {keys::tier(keys::Kind::small_gun, 1), 1, "권총 장비 공격력 +"},
    {keys::tier(keys::Kind::small_gun, 2), 2, "권총 장비 2차 공격력 +"},
    {keys::tier(keys::Kind::small_gun, 3), 3, "권총 장비 3차 공격력 +"},
    {keys::tier(keys::Kind::small_gun, 4), 4, "권총 장비 4차 공격력 +"},
}};

constexpr const EquipCard* equip_card(int card) {
    return card >= 0 && card < kEquipCards ? &kEquipCardTable[static_cast<std::size_t>(card)] : nullptr;
}

// The whole price of one more level of a card at `level`.
struct EquipPrice {
    int stones = 0, shards = 0, special = 0;
    engine::BigInt rubies{0};
    engine::BigInt gold{0};
};

// The price of card `card` at `level`: the tier's, or row `level` of item_lv3 for the final card;
// nothing for a card that is not one or a final level past the table's end.
inline std::optional<EquipPrice> equip_price(int card, std::int64_t level, const data::item_lv3& lv3) {
    const EquipCard* c = equip_card(card);
    if (!c) return std::nullopt;
    EquipPrice p;
    if (c->tier == 0) {
        const auto* row = lv3.find(0, level);
        if (!row) return std::nullopt;
        p.stones = data::to_int(row->stone);
        p.shards = data::to_int(row->pieace);
        p.gold = data::to_big(row->gold);
        return p;
    }
    const EquipTier& t = kEquipTiers[static_cast<std::size_t>(c->tier)];
    p.stones = t.stones;
    p.shards = t.shards;
    p.special = t.special;
    p.rubies = engine::BigInt(t.rubies);
    return p;
}

// What a purchase may be short of, in the order the tier tests it.
enum class EquipShort { none, ruby, stone, shard, special, gold };

struct EquipHeld {
    int stones = 0, shards = 0, special = 0;
    engine::BigInt rubies{0};
    engine::BigInt gold{0};
};

// The first thing `held` is short of for `price` of a card of `tier`: tiers 1 to 3 test rubies,
// stones, shards; tier 4 special stones, stones, shards; the final card stones, shards, gold.
inline EquipShort equip_short(int tier, const EquipPrice& price, const EquipHeld& held) {
    const bool stone = held.stones < price.stones, shard = held.shards < price.shards;
    if (tier == 4) {
        if (held.special < price.special) return EquipShort::special;
    } else if (tier != 0 && held.rubies < price.rubies) {
        return EquipShort::ruby;
    }
    if (stone) return EquipShort::stone;
    if (shard) return EquipShort::shard;
    if (tier == 0 && held.gold < price.gold) return EquipShort::gold;
    return EquipShort::none;
}

}  // namespace game::growth
