#pragma once
// Enhancement and refining: gold-stat levels, abilities, jjambab and tiger items, stones,
// equipment tiers, refine points and the growth level.
#include "common/keys/key.hpp"

// clang-format off
#define IDLEFIRE_GROWTH_KEYS(KEY, FAMILY)                                                            \
    FAMILY(Numbered<std::int32_t>, enhence_lv, "enhence", "_lv", 1, 9) /* gold-stat levels, >= 1 */  \
    KEY(std::int32_t, ability)            /* ability points */                                       \
    KEY(std::int32_t, ability_atk)                                                                   \
    KEY(std::int32_t, ability_cri)                                                                   \
    KEY(std::int32_t, ability_pass)                                                                  \
    KEY(std::int32_t, ability_head)                                                                  \
    KEY(std::int32_t, ability_super)                                                                 \
    KEY(std::int32_t, ability_atk2)                                                                  \
    KEY(std::int32_t, ability_cri2)                                                                  \
    KEY(std::int32_t, ability_pass2)                                                                 \
    KEY(std::int32_t, ability_head2)                                                                 \
    KEY(std::int32_t, ability_super2)                                                                \
    KEY(std::int32_t, jjambab)            /* jjambab stock */                                        \
    KEY(std::int32_t, jjambab_lv)                                                                    \
    KEY(std::int32_t, jjam_tiger)         /* tiger item levels 1 to 4 */                             \
    KEY(std::int32_t, jjam_tiger2)                                                                   \
    KEY(std::int32_t, jjam_tiger3)                                                                   \
    KEY(std::int32_t, jjam_tiger4)                                                                   \
    KEY(std::int32_t, energy_drink)                                                                  \
    KEY(std::int32_t, jr_ticket)          /* refining stones */                                      \
    KEY(std::int32_t, enhence_stone)                                                                 \
    KEY(std::int32_t, enhence_pieace)                                                                \
    KEY(std::int32_t, spl_enhence_stone)                                                             \
    /* kind + "_enhence", kind + "_enhence" + n: equipment tier 1, tiers 2 to 4 (see tier()) */      \
    FAMILY(PerKind<std::int32_t>, kind_enhence, "", "_enhence", kTierKinds)                          \
    FAMILY(PerKindNumbered<std::int32_t>, kind_enhence_n, "", "_enhence", kTierKinds, 2, 4)          \
    KEY(std::int32_t, item_enhence3)      /* the final-equipment level */                            \
    KEY(std::int32_t, iron_cnt)           /* scrap iron */                                           \
    KEY(std::int32_t, jr_point)           /* refine points */                                        \
    FAMILY(Numbered<std::int32_t>, jr_level, "jr_level", "", 1, 3) /* refine-point levels */         \
    KEY(std::int32_t, char_lv)            /* growth level */
// clang-format on

namespace keys {
IDLEFIRE_KEY_TABLE(growth, IDLEFIRE_GROWTH_KEYS)

// Equipment tier 1 to 4 of a kind: "gun_enhence", "gun_enhence2" ... "gun_enhence4".
constexpr Key<std::int32_t> tier(Kind k, int level) {
    return level <= 1 ? kind_enhence(k) : kind_enhence_n(k, level);
}
}  // namespace keys
