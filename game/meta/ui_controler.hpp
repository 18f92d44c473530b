#pragma once
// The two groups of side buttons above the battle, each folding and unfolding on its arrow
// button. The left group holds "bt_rank", "bt_post" and "bt_attend", the right one "bt_mode",
// "bt_help" and "bt_system"; a feature built later binds its button in its start():
//
//   if (auto* ui = ui_controler::Instance())
//       if (auto* bt = ui->side_button("bt_post")) bt->button()->on_click = [this] { openWindow(); };
#include <string_view>

#include "engine/component.hpp"

namespace game {

class ui_controler : public engine::Component, public engine::Single<ui_controler> {
public:
    engine::GameObject* obj_left_grp = nullptr;
    engine::GameObject* obj_right_grp = nullptr;
    engine::GameObject* txt_left_grp = nullptr;  // the fold button's arrow
    engine::GameObject* txt_right_grp = nullptr;
    bool left_isOpen = true;
    bool right_isOpen = true;

    // The groups along the top of `parent` (the canvas strip between the counters and the battle).
    static ui_controler& create(engine::GameObject& parent);

    // Fold buttons: refused while a side mode runs; otherwise the click sound and the flip.
    void left_slider();
    void right_slider();
    // Both folded, or both unfolded; no sound, no gate (the side modes take and give back the screen).
    void hien_slider();
    void open_slider();

    // A button of either group by name, or null.
    engine::GameObject* side_button(std::string_view name) const;

private:
    static void set_group(engine::GameObject* grp, engine::GameObject* arrow, bool& flag, bool open);
};

}  // namespace game
