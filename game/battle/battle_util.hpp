#pragma once
// Small helpers the battle's components share: the store, sounds and banners skipped while their
// owner is not in the scene, tweens, counters and the upload request. Scene objects are touched
// through the UI kit (game/ui/kit.hpp).
#include <string>
#include <string_view>
#include <vector>

#include "common/keys/key.hpp"
#include "engine/base/bigint.hpp"
#include "engine/engine.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"

namespace game::battle {


// A sound or a banner, skipped while its owner is not in the scene.
inline void sound(void (Sound::*play)()) {
    if (auto* s = Sound::Instance()) (s->*play)();
}
inline void toast(void (alert_toast::*banner)(const std::string&), const std::string& msg) {
    if (auto* t = alert_toast::Instance()) (t->*banner)(msg);
}
inline engine::Tweens& tweens() { return engine::app().tweens; }
// Whether the frames are looked at: unseen (the headless run), work that only moves the picture
// (bullets in flight, damage numbers, smoke, coin bursts, hit bumps) is left out; its draws come
// from the engine's `look_random`, so the game's own draws are the same either way.
inline bool seen() { return engine::app().drawing; }

// Entry i of a picture or object list, or `fallback` past its ends (a list shorter than the scene
// promised).
template <class T>
const T& at(const std::vector<T>& v, int i, const T& fallback) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : fallback;
}

// A lifetime counter kept as decimal text: one more (never written counts as 0). A text that is
// not a number (a broken store) is left as it is, and that is logged.
void add_one(const keys::Key<engine::BigInt>& key);

// Asks for an upload of the user state (the uploader keeps its own cool-down).
void ask_upload();

}  // namespace game::battle
