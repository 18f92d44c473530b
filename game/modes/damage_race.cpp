/*
 * Supplies the common building blocks of a damage race: the ModeRun settings and the labels,
 * questions, tabbed window, ranking rows and fade that its screens are made of. The functions keep
 * no state; each builds under the parent it is given and returns the new objects, while the
 * behaviour comes in as handlers. Game_worldboss::create shows the usual order, with the window
 * first, its pages inside the window's panel and the fade last.
 */
#include "game/modes/damage_race.hpp"

#include "game/battle/game_scene1.hpp"
#include "game/ui/List.hpp"

namespace game {

// Sets only what a race needs to differ in; the other Looks fields keep their defaults. `flag` is
// a pointer to member, so it names which game_scene1 switch belongs to the mode without needing a
// scene to exist yet.
ModeRun::Looks damage_race_looks(bool game_scene1::*flag, std::string run_timer) {
    ModeRun::Looks l;
    l.flag = flag;
    l.run_timer = std::move(run_timer);
    l.timer_prefix = "종료까지 남은 시간 ";
    return l;
}

engine::GameObject& race_label(engine::GameObject& parent, const char* name, const char* text, float x,
                               float y, float w, int size, engine::Text::Align align) {
    // The box is 16 taller than the font size, so size 28 gives a height of 44.
    engine::GameObject& t = ui::label(parent, name, x, y, w, static_cast<float>(size + 16), size, align);
    ui::set_text(&t, text);
    return t;
}

// The buttons just run the handlers and do not hide the window, so `yes` and `no` each have to
// close it themselves.
engine::GameObject& race_confirmation(engine::GameObject& parent, const char* name, const char* message,
                                      const char* yes_label, std::function<void()> yes,
                                      std::function<void()> no) {
    engine::GameObject& win = ui::window(parent, name, 560, 360, ui::Back::popup);
    engine::GameObject& p = ui::panel_of(win);
    ui::text(p, "txt_msg", message, 50, 500, 160, 30);
    ui::button(p, "bt_yes", yes_label, -120, -120, std::move(yes), 200, 70);
    ui::button(p, "bt_no", "취소", 120, -120, std::move(no), 200, 70);
    return win;
}

engine::GameObject& race_window(engine::GameObject& parent, const char* name, const char* title,
                                std::function<void()> close, const char* rank_tab, std::function<void()> rank,
                                const char* rwd_tab, std::function<void()> rwd) {
    engine::GameObject& win = ui::window(parent, name, 680, 1120, ui::Back::popup);
    engine::GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", title, 520, 600, 60, 36);
    ui::image_button(panel, "bt_close", "bt_close", 295, 515, std::move(close), 64, 64);
    ui::button(panel, "bt_tab_rank", rank_tab, -160, 440, std::move(rank), 200, 60);
    ui::button(panel, "bt_tab_rwd", rwd_tab, 60, 440, std::move(rwd), 200, 60);
    return win;
}

// With text the page starts hidden, without it the page is empty and stays active. A window built
// with one of each therefore opens on the page without text, the ranking.
engine::GameObject& race_page(engine::GameObject& panel, const char* name, const char* text) {
    engine::GameObject& page = ui::place(panel, name, 0, -40, 640, 880);
    if (text) {
        ui::text(page, "txt_rwd", text, 120, 600, 500, 30);
        page.set_active(false);
    }
    return page;
}

// Returns the rows in list order, named by prefix and index, such as rank_row_0. Callers fetch the
// labels by child index, so the order rank, nickname, score must not change. Zero rows give an
// empty vector.
std::vector<engine::GameObject*> race_rank_rows(engine::GameObject& page, const char* row_name, float y,
                                                float h, int rows) {
    std::vector<engine::GameObject*> out;
    ui::List& list = ui::List::create(page, "list_rank", 0, y, 640, h, 56, 4);
    for (int i = 0; i < rows; ++i) {
        engine::GameObject& row = list.add_row(row_name + std::to_string(i));
        row.add_image("box_rank_row");
        race_label(row, "txt_rank", "", -230, 0, 140, 24);
        race_label(row, "txt_nickname", "", -10, 0, 280, 24);
        race_label(row, "txt_score", "", 210, 0, 200, 24);
        out.push_back(&row);
    }
    return out;
}

engine::GameObject& race_fade_overlay(engine::GameObject& parent) {
    engine::GameObject& fade = ui::full(parent, "scene_move_eft");
    // Starts fully transparent and inactive, so the screen beneath stays visible until a scene
    // move uses the overlay.
    fade.add_image("white").color = engine::Color{0, 0, 0, 0};
    fade.set_active(false);
    return fade;
}

}  // namespace game
