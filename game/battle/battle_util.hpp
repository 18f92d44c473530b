#pragma once
// Small helpers the battle's components share. Scene objects are given by the scene and may be
// missing (a test that adds a bare component, a scene without a part), so every touch is null-safe.
#include <string>
#include <string_view>

#include "common/keys/key.hpp"
#include "engine/base/bigint.hpp"
#include "engine/engine.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alert_toast.hpp"

namespace game::battle {

inline void show(engine::GameObject* o, bool on) {
    if (o) o->set_active(on);
}
inline bool shown(const engine::GameObject* o) { return o && o->shown(); }

// A sound or a banner, skipped while its owner is not in the scene.
inline void sound(void (Sound::*play)()) {
    if (auto* s = Sound::Instance()) (s->*play)();
}
inline void toast(void (alert_toast::*banner)(const std::string&), const std::string& msg) {
    if (auto* t = alert_toast::Instance()) (t->*banner)(msg);
}
inline engine::Tweens& tweens() { return engine::app().tweens; }

// A child laid out around the parent's centre: (x, y) is the offset of its centre, w x h its size.
engine::GameObject& make(engine::GameObject& parent, const std::string& name, float x, float y, float w,
                         float h);
// A child stretched over the whole parent.
engine::GameObject& make_full(engine::GameObject& parent, const std::string& name);

void set_text(engine::GameObject* o, const std::string& text);
void set_image_color(engine::GameObject* o, engine::Color c);
void set_text_color(engine::GameObject* o, engine::Color c);
void set_sprite(engine::GameObject* o, const std::string& sprite);
void set_local_position(engine::GameObject* o, engine::Vec3 p);
void set_scale(engine::GameObject* o, float s);
// A bar: the slider's value, or an image's fill; held to 0..1.
void set_bar(engine::GameObject* o, float v);
float bar(const engine::GameObject* o);
// A particle effect.
void play_effect(engine::GameObject* o);
void stop_effect(engine::GameObject* o);

// A lifetime counter kept as decimal text: one more (never written counts as 0). A text that is
// not a number (a broken store) is left as it is, and that is logged.
void add_one(const keys::Key<engine::BigInt>& key);

// Asks for an upload of the user state (the uploader keeps its own cool-down).
void ask_upload();

}  // namespace game::battle
