#include "game/ui/Tabs.hpp"

#include "game/ui/kit.hpp"

namespace game::ui {

Tabs& Tabs::create(engine::GameObject& parent, std::string name, float x, float y, float w, float h) {
    return place(parent, std::move(name), x, y, w, h).add_component<Tabs>();
}

engine::GameObject& Tabs::add(std::string name, std::string label, engine::GameObject& page) {
    const int index = static_cast<int>(tabs.size());
    engine::GameObject& tab = button(
        object(), std::move(name), std::move(label), 0, 0, [this, index] { select(index); }, 0, 0, kOff);
    tabs.push_back(&tab);
    pages.emplace_back(&page);
    show(&page, index == selected);
    // Equal shares of the bar, left to right.
    const auto n = static_cast<float>(tabs.size());
    const engine::Vec2 bar = object().rect.size;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        tabs[i]->rect.size = {bar.x / n, bar.y};
        tabs[i]->rect.position = {-bar.x / 2 + bar.x / n * (static_cast<float>(i) + 0.5f), 0, 0};
    }
    return tab;
}

void Tabs::select(int i) {
    if (i < 0 || i >= static_cast<int>(tabs.size())) return;
    selected = i;
    for (std::size_t k = 0; k < tabs.size(); ++k) {
        const bool on = static_cast<int>(k) == i;
        set_sprite(tabs[k], on ? kOn : kOff);
        show(pages[k], on);
    }
    if (on_select) on_select(i);
}

}  // namespace game::ui
