#include "game/battle/battle_util.hpp"

#include <optional>

#include "engine/base/log.hpp"
#include "game/core/saveData.hpp"

namespace game::battle {

void add_one(std::string_view key) {
    auto& prefs = engine::app().prefs;
    std::string text = prefs.get_text(key);
    std::optional<engine::BigInt> v =
        text.empty() ? std::optional<engine::BigInt>(engine::BigInt()) : engine::BigInt::parse(text);
    if (!v) {
        engine::log("battle: stored \"" + std::string(key) + "\" is not a decimal integer; left as it is");
        return;
    }
    prefs.set_text(key, (*v + 1).str());
}

void ask_upload() {
    // The one place the battle asks the uploader: a change marked earlier goes out when the
    // cool-down is over.
    if (auto* s = saveData::Instance()) s->save_item();
}

}  // namespace game::battle
