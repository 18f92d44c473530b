#pragma once
// Main screen and meta features: missions, the guide, attendance, lifetime totals and the chat.
#include "common/keys/key.hpp"

// clang-format off
#define IDLEFIRE_META_KEYS(KEY, FAMILY)                                                              \
    FAMILY(Numbered<std::int32_t>, mission, "mission_", "", 1, 17) /* mission steps */               \
    KEY(std::int32_t, guide)                      /* guide step, 0 to 13 */                          \
    KEY(std::int32_t, guide_amount)               /* progress in the guide step */                   \
    KEY(std::int32_t, att_cnt)                    /* attendance days, track 1 */                     \
    KEY(std::int32_t, att_cnt2)                   /* attendance days, track 2 */                     \
    KEY(std::string, atd_rwd_date)                /* last attendance claim, "yyyy/MM/dd" or "0" */   \
    KEY(std::string, atd_rwd_date2)                                                                  \
    KEY(std::string, chk_date)                    /* today, "yyyy/MM/dd" */                          \
    KEY(engine::BigInt, total_kills)              /* lifetime totals */                              \
    KEY(engine::BigInt, total_boss_kills)                                                            \
    KEY(engine::BigInt, total_dunclear)                                                              \
    KEY(engine::BigInt, total_worldclear)                                                            \
    KEY(engine::BigInt, total_kills_mis_now)      /* the totals counted for missions */              \
    KEY(engine::BigInt, total_boss_kills_mis_now)                                                    \
    KEY(engine::BigInt, total_dunclear_mis_now)                                                      \
    KEY(engine::BigInt, total_worldclear_mis_now)                                                    \
    KEY(std::int32_t, chatting_black)             /* chat barred (2) */                              \
    KEY(std::uint64_t, chatting_idx)              /* id of the newest chat message seen */           \
    KEY(std::int32_t, chatting_wear_cnt)          /* chat messages dropped for bad words */
// clang-format on

namespace keys {
IDLEFIRE_KEY_TABLE(meta, IDLEFIRE_META_KEYS)
}  // namespace keys
