#pragma once
// The battle: the step index, the kills of the step, the boss repeat and auto-advance switches and
// the medals.
#include "common/keys/key.hpp"

// clang-format off
#define IDLEFIRE_BATTLE_KEYS(KEY, FAMILY)                                                            \
    KEY(std::int32_t, step)         /* first step not yet cleared, 1 to 1,900 */                     \
    KEY(std::int32_t, stage)        /* 1 to 38, from "step" */                                       \
    KEY(std::int32_t, substage)     /* 1 to 50, from "step" */                                       \
    KEY(std::int32_t, kills)        /* kills in the current step */                                  \
    KEY(std::int32_t, boss_repeat)  /* boss repeat on (1) */                                         \
    KEY(std::int32_t, boss_auto)    /* auto-advance on (1) */                                        \
    KEY(std::int32_t, now_boss_stg) /* the step the boss repeat fights */                            \
    KEY(std::int32_t, bossSuccess)  /* the last boss fight under auto-advance won (1) */             \
    FAMILY(Numbered<std::int32_t>, order_num, "order_num", "", 1, 20) /* medal counts */
// clang-format on

namespace keys {
IDLEFIRE_KEY_TABLE(battle, IDLEFIRE_BATTLE_KEYS)
}  // namespace keys
