#pragma once
// Shop and rewards: packages and their periods, ad buffs, the roulette and the nickname ticket.
#include "common/keys/key.hpp"

// clang-format off
#define IDLEFIRE_SHOP_KEYS(KEY, FAMILY)                                                              \
    KEY(std::int32_t, item_starter)   /* starter pack level, 0 to 3 */                               \
    KEY(std::int32_t, item_advertise) /* ad-buff level, 0 to 3 */                                    \
    KEY(std::int32_t, package_step)   /* step packages bought, 0 to 21 */                            \
    KEY(std::int32_t, package_week1)  /* period packages, as the server mirrors them */              \
    KEY(std::int32_t, package_week2)                                                                 \
    KEY(std::int32_t, package_week3)                                                                 \
    KEY(std::int32_t, package_month1)                                                                \
    KEY(std::int32_t, package_month2)                                                                \
    KEY(std::int32_t, package_month3)                                                                \
    KEY(std::int32_t, ad1On)          /* the three ad buffs running (1); off at every start */       \
    KEY(std::int32_t, ad2On)                                                                         \
    KEY(std::int32_t, ad3On)                                                                         \
    KEY(std::int32_t, adKind)         /* the ad kind waiting for its reward, 1 to 4 */               \
    KEY(std::int32_t, rullet_ticket)  /* roulette tickets */                                         \
    KEY(std::int32_t, rullet_skip)    /* skip the roulette's spin (1) */                             \
    KEY(std::int32_t, nickTicket)     /* nickname-change tickets */                                  \
    KEY(std::int32_t, nickBuy)                                                                       \
    KEY(std::string, pending_purchase) /* store purchases paid and not yet answered by the server */
// clang-format on

namespace keys {
IDLEFIRE_KEY_TABLE(shop, IDLEFIRE_SHOP_KEYS)
}  // namespace keys
