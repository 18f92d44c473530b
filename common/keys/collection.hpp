#pragma once
// The collection, and the pieces and bullets the side modes grant.
#include "common/keys/key.hpp"

// clang-format off
#define IDLEFIRE_COLLECTION_KEYS(KEY, FAMILY)                                                        \
    FAMILY(Numbered<std::int32_t>, collect, "collect_", "", 1, 90)      /* registration counts */    \
    FAMILY(Numbered<std::int32_t>, cnt_parch, "cnt_parch", "", 1, 20)   /* patch pieces */           \
    FAMILY(Numbered<std::int32_t>, cnt_bullet, "cnt_bullet", "", 1, 10) /* bullets */
// clang-format on

namespace keys {
IDLEFIRE_KEY_TABLE(collection, IDLEFIRE_COLLECTION_KEYS)
}  // namespace keys
