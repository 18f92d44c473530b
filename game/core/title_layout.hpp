#pragma once
// Layout helpers of the title scene's windows: a full-screen dimmed window that blocks what lies
// under it, with a panel in its middle, texts and buttons on the panel. Plain scene objects; the
// components keep pointers to what they change.
#include <functional>
#include <string>

#include "engine/object.hpp"

namespace game::title_layout {

// Stretches `obj` over its parent.
inline void stretch(engine::GameObject& obj) {
    obj.rect.anchor_min = {0, 0};
    obj.rect.anchor_max = {1, 1};
    obj.rect.size = {0, 0};
}

// A hidden full-screen window with a centred panel named "panel".
inline engine::GameObject& window(engine::GameObject& parent, const std::string& name, float w = 600,
                                  float h = 480) {
    engine::GameObject& win = parent.add_child(name);
    stretch(win);
    win.blocks_input = true;
    win.add_image("dim").color = engine::Color::rgba8(0, 0, 0, 160);
    engine::GameObject& panel = win.add_child("panel");
    panel.rect.size = {w, h};
    panel.add_image("popup_bg");
    win.set_active(false);
    return win;
}

inline engine::GameObject& panel_of(engine::GameObject& win) { return *win.find_child("panel"); }

inline engine::GameObject& text(engine::GameObject& parent, const std::string& name, const std::string& txt,
                                float y, float w = 540, float h = 200, int font_size = 28) {
    engine::GameObject& t = parent.add_child(name);
    t.rect.position = {0, y, 0};
    t.rect.size = {w, h};
    t.add_text(txt).font_size = font_size;
    return t;
}

inline engine::GameObject& button(engine::GameObject& parent, const std::string& name,
                                  const std::string& label, float x, float y, std::function<void()> fn,
                                  float w = 220, float h = 80) {
    engine::GameObject& b = parent.add_child(name);
    b.rect.position = {x, y, 0};
    b.rect.size = {w, h};
    b.add_image("bt_ok");
    b.add_button(std::move(fn));
    // The label covers the whole button, so it wraps only when the button is too narrow for it.
    engine::GameObject& txt = b.add_child("txt");
    txt.rect.anchor_min = {0, 0};
    txt.rect.anchor_max = {1, 1};
    txt.rect.size = {0, 0};
    txt.add_text(label).font_size = 28;
    return b;
}

}  // namespace game::title_layout
