/*
 * Puts a red dot on the corner of two buttons and shows or hides it by index; start hides both,
 * and badge turns an unknown index into null.
 */
#include "game/meta/mark_controler.hpp"

#include "game/ui/kit.hpp"

namespace game {

namespace {

engine::GameObject* red_dot(engine::GameObject* bt, const char* name) {
    if (!bt) return nullptr;
    // The dot's centre lies 10 in from the upper right corner: on a 100 by 80 button it is at (40,
    // 30). The caller gets null when there is no button.
    engine::GameObject& dot = ui::image(*bt, name, "dot_red", bt->rect.size.x / 2 - 10, bt->rect.size.y / 2 - 10, 22, 22);
    dot.image()->color = engine::Color::rgba8(230, 40, 40, 255);
    return &dot;
}

}  // namespace

mark_controler& mark_controler::create(engine::GameObject& parent, engine::GameObject* bt_post,
                                       engine::GameObject* bt_attend) {
    mark_controler& m = ui::full(parent, "mark_controler").add_component<mark_controler>();
    m.mark_post = red_dot(bt_post, "mark_post");
    m.mark_att = red_dot(bt_attend, "mark_att");
    return m;
}

void mark_controler::start() {
    ui::show(mark_post, false);
    ui::show(mark_att, false);
}

engine::GameObject* mark_controler::badge(int idx) const {
    return idx == 0 ? mark_post : idx == 1 ? mark_att : nullptr;
}

void mark_controler::markEnable(int idx) { ui::show(badge(idx), true); }
void mark_controler::markDisable(int idx) { ui::show(badge(idx), false); }

}  // namespace game
