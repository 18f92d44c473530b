#pragma once
// The fifteen cards of the ability tab: what a level of each costs and what it adds. The game
// tests a purchase against this table before it asks, and the server decides by the same table
// (never by what a request claims), so both take exactly the same price.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/keys/growth.hpp"

namespace game::growth {

struct AbilityCard {
    keys::Key<std::int32_t> level;     // the level the card raises
    keys::Key<std::int32_t> material;  // "ability", "jjambab" or "energy_drink"
    int amount = 0;                    // of the material, per level
    int rubies = 0;                    // per level; 0 for none
    bool gold = false;                 // also the gold price of the next jjambab level
    int tiger_needed = 0;              // "jjam_tiger" at least this before the card opens
    int per_level = 0;                 // percent one level adds
};

inline constexpr int kAbilityCards = 15;

// By card number, the number the request sends as "enhence_num".
inline constexpr std::array<AbilityCard, kAbilityCards> kAbilityCardTable = {{
    {keys::ability_atk, keys::ability, 100, 0, false, 0, 10},
    {keys::ability_cri, keys::ability, 100, 0, false, 0, 10},
    {keys::ability_pass, keys::ability, 100, 0, false, 0, 10},
    {keys::ability_head, keys::ability, 100, 0, false, 0, 10},
    {keys::jjambab_lv, keys::jjambab, 100, 0, true, 0, 200},
    {keys::jjam_tiger, keys::jjambab, 500, 5000, false, 0, 1500},
    {keys::jjam_tiger2, keys::jjambab, 800, 10000, false, 5, 4000},
    {keys::jjam_tiger3, keys::energy_drink, 100, 500, false, 0, 200},
    {keys::jjam_tiger4, keys::energy_drink, 500, 5000, false, 0, 2000},
    {keys::ability_super, keys::ability, 100, 0, false, 0, 10},
    {keys::ability_atk2, keys::ability, 100, 0, false, 0, 10},
    {keys::ability_cri2, keys::ability, 100, 0, false, 0, 10},
    {keys::ability_pass2, keys::ability, 100, 0, false, 0, 10},
    {keys::ability_head2, keys::ability, 100, 0, false, 0, 10},
    {keys::ability_super2, keys::ability, 100, 0, false, 0, 10},
}};

// The card of a number, or nothing out of range.
constexpr const AbilityCard* ability_card(int card) {
    return card >= 0 && card < kAbilityCards ? &kAbilityCardTable[static_cast<std::size_t>(card)] : nullptr;
}

// The card that is bought with jjambab and gold: its level selects the row of the price table.
inline constexpr int kJjambabCard = 4;

}  // namespace game::growth
