/*
 * Lays out a strip with two foldable groups of side buttons and runs the folding. One helper
 * builds both groups, mirrored by a sign, and hands back the group and its arrow text. Presses and
 * the forced fold or unfold all end in set_group(), which keeps flag, visibility and arrow in
 * agreement. The side buttons get no click action here; features find them by name and bind their
 * own.
 */
#include "game/meta/ui_controler.hpp"

#include "game/battle/battle_util.hpp"
#include "game/battle/mode_check.hpp"
#include "engine/math.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

constexpr const char* kUp = "▲";
constexpr const char* kDown = "▼";
constexpr float kButtonW = 100, kFoldW = 46, kH = 56;

struct Side {
    const char* name;
    const char* label;
};

// A fold button and a group of three buttons; `sign` -1 lays them out from the left edge, +1
// from the right one.
GameObject& group(GameObject& strip, const char* name, float sign, std::initializer_list<Side> buttons,
                  GameObject*& arrow, std::function<void()> fold) {
    // With sign -1 and a strip 720 wide, edge is -352, the fold button sits at -329, the first
    // side button at -250 and the next at -150; sign +1 mirrors these.
    const float edge = sign * (strip.rect.size.x / 2 - 8);
    GameObject& fold_bt = ui::button(strip, std::string("bt_fold_") + name, kUp, edge - sign * kFoldW / 2, 0,
                                     std::move(fold), kFoldW, kH, "bt_fold");
    arrow = fold_bt.find_child("txt");
    float x = edge - sign * (kFoldW + 6 + kButtonW / 2);
    // The group holds just the side buttons. The fold button stays on the strip, or folding would
    // hide the button that unfolds it again.
    GameObject& grp = ui::place(strip, std::string("obj_") + name + "_grp", 0, 0, strip.rect.size.x, kH);
    for (const Side& s : buttons) {
        ui::button(grp, s.name, s.label, x, 0, {}, kButtonW - 6, kH, "bt_side");
        x -= sign * kButtonW;
    }
    return grp;
}

}  // namespace

ui_controler& ui_controler::create(GameObject& parent) {
    // Between the counters and the battle.
    GameObject& strip = ui::place(parent, "ui_controler", 0, engine::kCanvasHeight / 2 - 110, engine::kCanvasWidth, 60);
    ui_controler& u = strip.add_component<ui_controler>();
    u.obj_left_grp = &group(strip, "left", -1, {{"bt_rank", "랭킹"}, {"bt_post", "우편"}, {"bt_attend", "출석"}},
                            u.txt_left_grp, [&u] { u.left_slider(); });
    // Laid out from the right edge inwards, so "bt_system" is the outermost button and "bt_mode"
    // the one nearest the middle.
    u.obj_right_grp = &group(strip, "right", 1, {{"bt_system", "알림"}, {"bt_help", "도움말"}, {"bt_mode", "모드"}},
                             u.txt_right_grp, [&u] { u.right_slider(); });
    return u;
}

void ui_controler::set_group(GameObject* grp, GameObject* arrow, bool& flag, bool open) {
    flag = open;
    ui::show(grp, open);
    ui::set_text(arrow, open ? kUp : kDown);
}

void ui_controler::left_slider() {
    if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck()) return;
    battle::sound(&Sound::PlayButtonClick);
    set_group(obj_left_grp, txt_left_grp, left_isOpen, !left_isOpen);
}

void ui_controler::right_slider() {
    if (auto* mc = mode_check::Instance(); mc && !mc->modeCheck()) return;
    battle::sound(&Sound::PlayButtonClick);
    set_group(obj_right_grp, txt_right_grp, right_isOpen, !right_isOpen);
}

void ui_controler::hien_slider() {
    set_group(obj_left_grp, txt_left_grp, left_isOpen, false);
    set_group(obj_right_grp, txt_right_grp, right_isOpen, false);
}

void ui_controler::open_slider() {
    set_group(obj_left_grp, txt_left_grp, left_isOpen, true);
    set_group(obj_right_grp, txt_right_grp, right_isOpen, true);
}

GameObject* ui_controler::side_button(std::string_view name) const {
    // The left group is searched first and a group not built yet is skipped.
    for (GameObject* g : {obj_left_grp, obj_right_grp})
        if (GameObject* b = g ? g->find_child(name) : nullptr) return b;
    return nullptr;
}

}  // namespace game
