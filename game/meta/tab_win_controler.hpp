#pragma once
// The sub-tabs of a window with tabs: the chosen tab's button lit and its page shown, the others
// plain and hidden. The window that uses it fills the three lists.
#include <array>
#include <string>
#include <vector>

#include "engine/component.hpp"

namespace game {

class tab_win_controler : public engine::Component, public engine::Single<tab_win_controler> {
public:
    std::vector<engine::GameObject*> bt_tab;  // images, the tab buttons
    std::vector<engine::GameObject*> win_tab;  // the page of each tab
    std::array<std::string, 2> spr_bt = {"tab_off", "tab_on"};  // plain, chosen

    // The click sound, then tab idx chosen; an idx outside the tabs leaves every page hidden.
    void tab_click(int idx);
};

}  // namespace game
