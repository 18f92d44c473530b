#pragma once
// The item model: copies held and grades ever owned of every kind, the equipped grades, supplies
// and foods, the gacha counters and the item boards.
#include "common/keys/key.hpp"

// clang-format off
#define IDLEFIRE_ITEM_KEYS(KEY, FAMILY)                                                              \
    /* "cnt_" + kind + grade: copies held (crafted grades run to 70, guns to 80) */                  \
    FAMILY(PerKindNumbered<std::int32_t>, cnt, "cnt_", "", kKinds, 1, 80)                            \
    /* "has_" + kind + grade: the grade was ever owned (1) */                                        \
    FAMILY(PerKindNumbered<std::int32_t>, has, "has_", "", kKinds, 1, 80)                            \
    /* "e_" + kind: the equipped grade - 1 */                                                        \
    FAMILY(PerKind<std::int32_t>, equipped, "e_", "", kKinds)                                        \
    FAMILY(Numbered<std::int32_t>, supply_cnt, "supply", "_cnt", 1, 10)                              \
    FAMILY(Numbered<std::int32_t>, food_cnt, "food", "_cnt", 1, 9)                                   \
    /* kind + "_slot" + cell: a board cell, 0 empty, else a grade (device only) */                   \
    FAMILY(PerKindNumbered<std::int32_t>, slot, "", "_slot", kBaseKinds, 1, 25)                      \
    /* "e_" + kind + "_slot": the board's equipped cell, from 1 */                                   \
    FAMILY(PerKind<std::int32_t>, equipped_slot, "e_", "_slot", kBaseKinds)                          \
    KEY(std::int32_t, garchar_point) /* gacha points */                                              \
    KEY(std::int32_t, garchar_count) /* draws made */                                                \
    KEY(std::int32_t, auto_equip)    /* equip the best drawn grade on its own (1) */
// clang-format on

namespace keys {
IDLEFIRE_KEY_TABLE(items, IDLEFIRE_ITEM_KEYS)
}  // namespace keys
