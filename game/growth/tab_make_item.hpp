#pragma once
// The crafting window's four kind tabs (gun, helmet, knife, small gun): the page of the chosen
// kind shows and its button lights. The chosen tab is the kind every confirmation crafts.
#include <array>
#include <string>

#include "engine/component.hpp"

namespace game {

class tab_make_item : public engine::Component, public engine::Single<tab_make_item> {
public:
    std::array<engine::GameObject*, 4> win_tab{};  // the pages, by refine kind
    std::array<engine::GameObject*, 4> bt_item{};  // their buttons
    std::array<std::string, 2> spr_bt = {"tab_off", "tab_on"};
    int tabMax = 4;
    int now_tab = 0;

    // The component with its tab buttons across the top of `panel` and a page per kind under
    // them, `page_h` high; the pages are left empty for their entries.
    static tab_make_item& create(engine::GameObject& panel, float page_h);

    // Shows the first page and lights its button; now_tab stays.
    void start() override;
    void tab_item(int idx);
};

}  // namespace game
