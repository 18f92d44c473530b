#include "game/ui/List.hpp"

#include <algorithm>

#include "game/ui/kit.hpp"

namespace game::ui {

namespace {

// Across the parent's width, `h` tall, its top `top` below the parent's top.
void top_row(engine::RectTransform& rt, float top, float h) {
    rt.anchor_min = {0, 1};
    rt.anchor_max = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.position = {0, -top, 0};
    rt.size = {0, h};
}

}  // namespace

List& List::create(engine::GameObject& parent, std::string name, float x, float y, float w, float h,
                   float row_height, float spacing) {
    engine::GameObject& view = place(parent, std::move(name), x, y, w, h);
    view.add_scroll_list();
    engine::GameObject& content = view.add_child("content");
    top_row(content.rect, 0, 0);
    List& list = view.add_component<List>(row_height, spacing);
    list.content = &content;
    list.layout();
    return list;
}

void List::awake() {
    // A drag on the view (between the rows' buttons) scrolls by as much as the finger moves.
    auto& ph = object().add_pointer_handler();
    ph.on_down = [this](engine::Vec2 p) {
        drag_from_y_ = p.y;
        drag_from_value_ = scroll();
    };
    ph.on_drag = [this](engine::Vec2 p) {
        float room = content_height() - view_height();
        if (room <= 0) return;
        scroll_to(drag_from_value_ - (p.y - drag_from_y_) / room);
    };
}

engine::GameObject& List::add_row(std::string name) {
    engine::GameObject& row = (content ? *content : object()).add_child(std::move(name));
    rows_.push_back(&row);
    layout();
    return row;
}

void List::clear() {
    for (engine::GameObject* r : rows_) r->destroy();
    rows_.clear();
    scroll_to(1);
}

float List::content_height() const {
    auto n = static_cast<float>(std::count_if(rows_.begin(), rows_.end(), [](auto* r) { return r->shown(); }));
    return n > 0 ? n * row_height + (n - 1) * spacing : 0;
}

float List::view_height() const {
    const engine::RectTransform& rt = object().rect;
    // A list stretched over its parent takes its height from the screen.
    return rt.anchor_min.y == rt.anchor_max.y ? rt.size.y : object().world_rect().h;
}

float List::scroll() const {
    auto* s = object().scroll_list();
    return s ? s->value : 1;
}

void List::scroll_to(float value) {
    object().add_scroll_list().value = std::clamp(value, 0.0f, 1.0f);
    layout();
}

void List::layout() {
    const float total = content_height();
    // Hidden rows take no room: a list shows a leading part of its rows by hiding the others.
    float top = 0;
    for (engine::GameObject* r : rows_) {
        if (!r->shown()) continue;
        top_row(r->rect, top, row_height);
        top += row_height + spacing;
    }
    engine::ScrollList& s = object().add_scroll_list();
    s.content_height = total;
    if (!content) return;
    const float room = std::max(0.0f, total - view_height());
    top_row(content->rect, 0, total);
    content->rect.position.y = (1 - std::clamp(s.value, 0.0f, 1.0f)) * room;
}

}  // namespace game::ui
