#pragma once
// The stone-conversion window: refining stones ("jr_ticket") turned into refine points
// ("jr_point") in three sizes of 2, 20 and 200 stones; the server says how many points come out.
// Two tabs: the conversion and the point balance. Nothing is kept beyond the store and the texts.
#include <array>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/task.hpp"

namespace game {

class jr_system : public engine::Component, public engine::Single<jr_system> {
public:
    std::array<engine::GameObject*, 2> bt_tab{};   // the tab buttons
    std::array<engine::GameObject*, 2> win_tab{};  // their panels
    std::array<std::string, 2> spr_bt = {"tab_off", "tab_on"};
    engine::GameObject* txt_jr_stone = nullptr;     // "x" + stones
    engine::GameObject* txt_jr_point = nullptr;     // points + " 포인트"
    engine::GameObject* txt_bg_jr_stone = nullptr;  // the plain numbers again
    engine::GameObject* txt_bg_jr_point = nullptr;
    engine::GameObject* win_jr_piont_result = nullptr;
    engine::GameObject* txt_jr_piont_result = nullptr;

    // The component and its hidden window under `parent` (over the whole screen).
    static jr_system& create(engine::GameObject& parent);
    engine::GameObject* window() const { return window_; }

    // The window, opened on its conversion tab, and closed.
    void openWindow();
    void closeWindow();
    void tab_click(int idx);
    // The conversion button of size idx (0 to 2).
    void try_make_jrpoint(int idx);
    void showJrPointRst(const std::string& msg);
    void closeJrPointRst();
    static std::string getMD5(std::string_view value);

private:
    engine::GameObject* window_ = nullptr;

    engine::Routine try_makeJrPoint(int idx);
    void show_balances();
};

}  // namespace game
