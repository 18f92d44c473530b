#pragma once
// Foundation and account: the login, the title road, the currencies, the player's settings, the
// low-power state and the maintenance notice.
#include "common/keys/key.hpp"

// clang-format off
#define IDLEFIRE_ACCOUNT_KEYS(KEY, FAMILY)                                                          \
    KEY(std::string, gid)             /* game-services account id; "pc_test" on a development one */ \
    KEY(std::string, nickname)                                                                      \
    KEY(std::string, usertag)         /* the tag shown after "#" */                                 \
    KEY(std::string, login_code)      /* code of the current login, sent back by most requests */   \
    KEY(std::int32_t, black)          /* account blocked (1) */                                     \
    KEY(std::int32_t, blackCode)      /* reason code of the block */                                \
    KEY(std::int32_t, game_term)      /* terms accepted (1) */                                      \
    KEY(std::int32_t, versionCode)    /* this build's version code, written at every start */       \
    KEY(std::int32_t, rank)           /* own rank */                                                \
    KEY(std::int32_t, mark)           /* own rank grade, 0 to 19 */                                 \
    KEY(engine::BigInt, gold)                                                                       \
    KEY(engine::BigInt, ruby)                                                                       \
    KEY(engine::BigInt, mile)         /* mileage */                                                 \
    KEY(std::int32_t, bgm_on)         /* music on (1) */                                            \
    KEY(std::int32_t, efs_on)         /* effect sounds on (1) */                                    \
    KEY(std::int32_t, lowpower)       /* the low-power screen is up (not 0); 0 at every start */    \
    KEY(std::int32_t, lowpower_mode1) /* 1: no damage numbers */                                    \
    KEY(std::int32_t, lowpower_mode2) /* 1: bullets neither drawn nor moved, no hit marks */        \
    KEY(std::int32_t, lowpower_mode3) /* 1: no gold effect on a kill */                             \
    KEY(std::string, server_ins_msg)  /* the maintenance notice's message */                        \
    KEY(std::string, server_ins_txt)  /* the maintenance notice's time */
// clang-format on

namespace keys {
IDLEFIRE_KEY_TABLE(account, IDLEFIRE_ACCOUNT_KEYS)
}  // namespace keys
