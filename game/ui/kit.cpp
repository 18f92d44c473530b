#include "game/ui/kit.hpp"

#include <algorithm>

#include "engine/engine.hpp"

namespace game::ui {

GameObject& stretch(GameObject& obj) {
    obj.rect.anchor_min = {0, 0};
    obj.rect.anchor_max = {1, 1};
    obj.rect.size = {0, 0};
    return obj;
}

GameObject& full(GameObject& parent, std::string name) { return stretch(parent.add_child(std::move(name))); }

GameObject& place(GameObject& parent, std::string name, float x, float y, float w, float h) {
    GameObject& o = parent.add_child(std::move(name));
    o.rect.position = {x, y, 0};
    o.rect.size = {w, h};
    return o;
}

GameObject& image(GameObject& parent, std::string name, std::string sprite, float x, float y, float w,
                  float h) {
    GameObject& o = place(parent, std::move(name), x, y, w, h);
    o.add_image(std::move(sprite));
    return o;
}

GameObject& label(GameObject& parent, std::string name, float x, float y, float w, float h, int font_size,
                  engine::Text::Align align) {
    GameObject& t = place(parent, std::move(name), x, y, w, h);
    auto& tx = t.add_text();
    tx.font_size = font_size;
    tx.align = align;
    return t;
}

GameObject& text(GameObject& parent, std::string name, std::string txt, float y, float w, float h,
                 int font_size) {
    GameObject& t = place(parent, std::move(name), 0, y, w, h);
    t.add_text(std::move(txt)).font_size = font_size;
    return t;
}

GameObject& image_button(GameObject& parent, std::string name, std::string sprite, float x, float y,
                         std::function<void()> fn, float w, float h) {
    GameObject& b = image(parent, std::move(name), std::move(sprite), x, y, w, h);
    b.add_button(std::move(fn));
    return b;
}

GameObject& button(GameObject& parent, std::string name, std::string label, float x, float y,
                   std::function<void()> fn, float w, float h, std::string sprite) {
    GameObject& b = image_button(parent, std::move(name), std::move(sprite), x, y, std::move(fn), w, h);
    full(b, "txt").add_text(std::move(label)).font_size = 28;
    return b;
}

GameObject& bar(GameObject& parent, std::string name, std::string sprite, float x, float y, float w, float h,
                float value) {
    GameObject& b = image(parent, std::move(name), std::move(sprite), x, y, w, h);
    b.add_slider(value);
    return b;
}

GameObject& window(GameObject& parent, std::string name, float w, float h, Back back) {
    GameObject& win = full(parent, std::move(name));
    win.set_blocks_input(true);
    win.add_image("dim").color = engine::Color::rgba8(0, 0, 0, 160);
    place(win, "panel", 0, 0, w, h).add_image("popup_bg");
    closes_on_back(win, back);
    win.set_active(false);
    return win;
}

GameObject& panel_of(GameObject& win) { return *win.find_child("panel"); }

void closes_on_back(GameObject& win, Back level) {
    if (level == Back::stays) return;
    if (auto* mark = win.get_component<BackClose>())
        mark->level = level;
    else
        win.add_component<BackClose>(level);
}

Back back_of(const GameObject& obj) {
    auto* mark = obj.get_component<BackClose>();
    return mark ? mark->level : Back::stays;
}

void show(Ref o, bool on) {
    if (auto* obj = o.get()) obj->set_active(on);
}

bool shown(Ref o) { return o.get() && o.get()->shown(); }

void set_text(Ref o, std::string_view text) {
    if (auto* obj = o.get()) obj->add_text().text = std::string(text);
}

void set_text_color(Ref o, engine::Color c) {
    if (auto* obj = o.get()) obj->add_text().color = c;
}

void set_image_color(Ref o, engine::Color c) {
    if (auto* obj = o.get()) obj->add_image().color = c;
}

void set_sprite(Ref o, std::string_view sprite) {
    if (auto* obj = o.get()) obj->add_image().sprite = std::string(sprite);
}

void set_local_position(Ref o, engine::Vec3 p) {
    if (auto* obj = o.get()) obj->rect.position = p;
}

void set_scale(Ref o, float s) {
    if (auto* obj = o.get()) obj->scale = {s, s, s};
}

void set_bar(Ref o, float v) {
    auto* obj = o.get();
    if (!obj) return;
    v = std::clamp(v, 0.0f, 1.0f);
    if (auto* s = obj->slider())
        s->value = v;
    else
        obj->add_image().fill_amount = v;
}

std::string input_text(Ref o) {
    auto* obj = o.get();
    auto* f = obj ? obj->input_field() : nullptr;
    return f ? f->text : std::string();
}

void set_input_text(Ref o, std::string_view text) {
    if (auto* f = o.get() ? o.get()->input_field() : nullptr) f->text = std::string(text);
}

float bar(Ref o) {
    auto* obj = o.get();
    if (!obj) return 0;
    if (auto* s = obj->slider()) return s->value;
    if (auto* i = obj->image()) return i->fill_amount;
    return 0;
}

void play_effect(Ref o) {
    auto* obj = o.get();
    if (!obj) return;
    auto& p = obj->add_particle();
    p.playing = true;
    ++p.play_count;
    p.started = engine::app().now();
}

void stop_effect(Ref o) {
    if (auto* obj = o.get(); obj && obj->particle()) obj->particle()->playing = false;
}

}  // namespace game::ui
