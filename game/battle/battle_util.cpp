#include "game/battle/battle_util.hpp"

#include <algorithm>
#include <optional>

#include "engine/log.hpp"
#include "game/core/saveData.hpp"

namespace game::battle {

engine::GameObject& make(engine::GameObject& parent, const std::string& name, float x, float y, float w,
                         float h) {
    engine::GameObject& o = parent.add_child(name);
    o.rect.position = {x, y, 0};
    o.rect.size = {w, h};
    return o;
}

engine::GameObject& make_full(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = parent.add_child(name);
    o.rect.anchor_min = {0, 0};
    o.rect.anchor_max = {1, 1};
    o.rect.size = {0, 0};
    return o;
}

void set_text(engine::GameObject* o, const std::string& text) {
    if (o) o->add_text().text = text;
}

void set_image_color(engine::GameObject* o, engine::Color c) {
    if (o) o->add_image().color = c;
}

void set_text_color(engine::GameObject* o, engine::Color c) {
    if (o) o->add_text().color = c;
}

void set_sprite(engine::GameObject* o, const std::string& sprite) {
    if (o) o->add_image().sprite = sprite;
}

void set_local_position(engine::GameObject* o, engine::Vec3 p) {
    if (o) o->rect.position = p;
}

void set_scale(engine::GameObject* o, float s) {
    if (o) o->scale = {s, s, s};
}

void set_bar(engine::GameObject* o, float v) {
    if (!o) return;
    v = std::clamp(v, 0.0f, 1.0f);
    if (auto* s = o->slider())
        s->value = v;
    else
        o->add_image().fill_amount = v;
}

float bar(const engine::GameObject* o) {
    if (!o) return 0;
    if (auto* s = o->slider()) return s->value;
    if (auto* i = o->image()) return i->fill_amount;
    return 0;
}

void play_effect(engine::GameObject* o) {
    if (!o) return;
    auto& p = o->add_particle();
    p.playing = true;
    ++p.play_count;
    p.started = engine::app().now();
}

void stop_effect(engine::GameObject* o) {
    if (o && o->particle()) o->particle()->playing = false;
}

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
