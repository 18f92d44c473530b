/*
 * Builds the objects a mode lays over its scene and swaps the run panel with the guide-quest
 * panel. The builders create their objects under the parent passed in, move the callbacks into the
 * buttons and return pointers or references for the mode to keep. result_window also writes into
 * the caller's ModeRun, which is how the mode reaches those controls. Entering a run goes through
 * take_run_panel and leaving through leave_run_panel; they belong together, since the first hides
 * the guide and the second decides whether it returns.
 */
#include "game/modes/mode_screens.hpp"

#include "game/core/store.hpp"
#include "game/meta/guide_quest.hpp"
#include "game/ui/kit.hpp"

namespace game::mode_screens {

using engine::GameObject;

RunPanel run_panel(GameObject& field, const std::string& name, std::function<void()> exit) {
    RunPanel p;
    GameObject& grp = ui::full(field, name);
    p.group = &grp;
    GameObject& title = ui::place(grp, "txt_nowStage", 0, 245, 420, 40);
    title.add_text("").font_size = 32;
    title.text()->outline_color = engine::Color::rgba8(20, 30, 50, 230);
    p.txt_nowStage = &title;
    GameObject& board = ui::image(grp, "win_explain", "title_panel", -205, 160, 290, 90);
    p.txt_time = &ui::label(board, "txt_time", 0, 20, 280, 36, 22, engine::Text::Align::Center);
    p.txt_contents =
        &ui::label(board, "win_txt_dun_contents", 0, -20, 280, 34, 22, engine::Text::Align::Center);
    ui::button(grp, "bt_exit", "나가기", 285, 225, std::move(exit), 110, 56, "bt_boss_exit");
    // Switched off last, with the children in place; take_run_panel shows it.
    grp.set_active(false);
    return p;
}

ResultWindow result_window(GameObject& root, const std::string& name, ModeRun& mode, ResultActions act) {
    ResultWindow w;
    GameObject& win = ui::window(root, name, 600, 640);
    w.win = &win;
    GameObject& p = ui::panel_of(win);
    w.txt_result_game = &ui::text(p, "txt_result_game", "", 230, 540, 60, 36);
    GameObject& slot = ui::image(p, "frame_rwd", "frame_slot", 0, 70, 150, 150);
    w.img_result_game = &ui::image(slot, "img_result_game", "", 0, 0, 110, 110);
    w.txt_result_rwd_name = &ui::text(p, "txt_result_rwd_name", "", -35, 500, 40, 26);
    w.txt_result_rwd = &ui::text(p, "txt_result_rwd", "", -80, 500, 44, 30);
    w.txt_line = &ui::text(p, "txt_line", "", -130, 540, 40, 24);
    GameObject& bt_exit = ui::button(p, "bt_exit", "", -190, -240, std::move(act.exit), 180, 84, "bt_cancel");
    // The exit button's own caption doubles as the auto timer text, and the next button's caption
    // as txt_auto_start, so both are created empty and linked here. The links rely on the kit
    // naming a button's caption "txt".
    mode.txt_auto_timer = bt_exit.find_child("txt");
    mode.bt_auto_start =
        &ui::button(p, "bt_auto_start", "자동", 0, -240, std::move(act.toggle_auto), 180, 84, "white");
    mode.bt_auto_start->find_child("txt")->text()->color = engine::Color::rgba8(30, 30, 30);
    GameObject& next = ui::button(p, "bt_next", "", 190, -240, std::move(act.next), 180, 84);
    mode.bt_next = &next;
    mode.txt_auto_start = next.find_child("txt");
    mode.win_dungeon_rst = &win;
    return w;
}

GameObject& exit_question(GameObject& root, const std::string& name, const std::string& msg,
                          std::function<void()> yes, std::function<void()> no) {
    GameObject& ask = ui::window(root, name, 520, 340, ui::Back::popup);
    GameObject& p = ui::panel_of(ask);
    ui::text(p, "txt_msg", msg, 60, 460, 80, 30);
    ui::button(p, "bt_yes", "나가기", -120, -100, std::move(yes), 200, 76, "bt_yes");
    ui::button(p, "bt_no", "취소", 120, -100, std::move(no), 200, 76, "bt_no");
    return ask;
}

void hide_guide() {
    if (auto* g = guide_quest::Instance()) ui::show(g->win_guide, false);
}

void give_guide_back() {
    // Any stored value other than kSteps shows the guide; at kSteps this call keeps it hidden.
    if (auto* g = guide_quest::Instance())
        ui::show(g->win_guide, store::get(keys::guide) != guide_quest::kSteps);
}

void take_run_panel(GameObject* group, GameObject* txt_time) {
    hide_guide();
    ui::show(group, true);
    // Written at once, so the panel does not open with the time the previous run left in the text.
    ui::set_text(txt_time, "종료까지 남은 시간 60초");
}

void leave_run_panel(GameObject* group) {
    ui::show(group, false);
    give_guide_back();
}

GameObject& fade_overlay(GameObject& canvas, const std::string& name) {
    GameObject& fade = ui::full(canvas, name);
    // Black with alpha 0, so switching the object on darkens nothing until a fade raises the
    // alpha.
    fade.add_image("white").color = engine::Color{0, 0, 0, 0};
    fade.set_active(false);
    return fade;
}

}  // namespace game::mode_screens
