#include "game/battle/battle_util.hpp"

#include <optional>

#include "game/core/saveData.hpp"
#include "game/core/store.hpp"

namespace game::battle {

void add_one(const keys::Key<engine::BigInt>& key) {
    // A total never written counts from 0; a broken one is left as it is (the store logs it).
    std::optional<engine::BigInt> v =
        store::text(key).empty() ? std::optional<engine::BigInt>(engine::BigInt()) : store::parsed(key);
    if (v) store::set(key, *v + 1);
}

void ask_upload() {
    // The one place the battle asks the uploader: a change marked earlier goes out when the
    // cool-down is over.
    if (auto* s = saveData::Instance()) s->save_item();
}

}  // namespace game::battle
