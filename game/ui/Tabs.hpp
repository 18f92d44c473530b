#pragma once
// A tab bar: tab buttons side by side, each with its page; one page shows at a time and its tab is
// lit. The pages may live anywhere in the scene (they are held by handle).
//
//   ui::Tabs& tabs = ui::Tabs::create(panel, "tabs", 0, 400, 600, 70);
//   tabs.add("bt_tab_gear", "장비", gear_page);
//   tabs.add("bt_tab_items", "아이템", items_page);
//   tabs.on_select = [](int i) { ... };
//   tabs.select(0);
#include <functional>
#include <string>
#include <vector>

#include "engine/component.hpp"

namespace game::ui {

class Tabs : public engine::Component {
public:
    static constexpr const char* kOn = "tab_on";
    static constexpr const char* kOff = "tab_off";

    std::vector<engine::GameObject*> tabs;  // the buttons, in the bar's subtree
    std::vector<engine::ObjectHandle> pages;
    int selected = -1;
    // After a tab was chosen (by its button or by select), with its index.
    std::function<void(int)> on_select;

    // The bar w x h, centred (x, y) from the parent's centre, with the component.
    static Tabs& create(engine::GameObject& parent, std::string name, float x, float y, float w, float h);

    // A tab at the end of the bar, sharing its width equally with the others; its page is hidden
    // until the tab is chosen.
    engine::GameObject& add(std::string name, std::string label, engine::GameObject& page);
    // Shows page i, hides the others and lights tab i; an index out of range is ignored.
    void select(int i);
};

}  // namespace game::ui
