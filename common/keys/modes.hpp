#pragma once
// The side modes: dungeon, tower, weekday dungeon, world boss and duel.
#include "common/keys/key.hpp"

// clang-format off
#define IDLEFIRE_MODE_KEYS(KEY, FAMILY)                                                              \
    KEY(std::int32_t, dun_ticket)           /* dungeon tickets */                                    \
    KEY(std::int32_t, dun_auto)             /* dungeon auto repeat on (1) */                         \
    KEY(std::int32_t, dun_auto_cnt)         /* runs the auto repeat may still start */               \
    KEY(std::int32_t, top_stage)            /* tower floors cleared */                               \
    KEY(std::int32_t, top_auto)             /* tower auto on (1) */                                  \
    KEY(std::int32_t, week_dun_auto)        /* weekday-dungeon auto on (1) */                        \
    KEY(std::int32_t, week_dun_buy_cnt)     /* weekday-dungeon tickets bought today */               \
    KEY(std::int32_t, week_dun_free_ticket) /* weekday free tickets left */                          \
    KEY(std::int32_t, world_boss_count)     /* world-boss tries used today */                        \
    KEY(std::int32_t, pvp_ticket)           /* duel tickets */                                       \
    KEY(std::string, usr_nickname)          /* the current duel opponent's nickname */
// clang-format on

namespace keys {
IDLEFIRE_KEY_TABLE(modes, IDLEFIRE_MODE_KEYS)
}  // namespace keys
