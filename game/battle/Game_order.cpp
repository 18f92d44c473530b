/*
 * Builds the medal window and fills its rows from the medal table and the store. The create
 * function makes one list row per medal and appends the row's widgets to parallel vectors, so a
 * single index reaches the icon, the texts and the table row of the same medal. setInit walks
 * those vectors, and open_order runs it before showing the window, so copies gained since the last
 * opening appear. The texts do not follow the store while the window stays open.
 */
#include "game/battle/Game_order.hpp"

#include <cmath>

#include "engine/base/int32.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "game/battle/battle_util.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/store.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

constexpr const char* kPrefixes[] = {"▶ 추가 공격력 +", "▶ 2차 추가 공격력 +", "▶ 3차 추가 공격력 +",
                                     "▶ 4차 추가 공격력 +"};

engine::GameObject* entry(const std::vector<GameObject*>& v, int i) {
    return battle::at(v, i, static_cast<GameObject*>(nullptr));
}

GameObject& left_text(GameObject& row, const char* name, float x, float y, float w, int size,
                      engine::Color c = {1, 1, 1, 1}) {
    GameObject& t = ui::place(row, name, x, y, w, 34);
    auto& text = t.add_text("");
    text.font_size = size;
    text.align = engine::Text::Align::Left;
    text.color = c;
    return t;
}

}  // namespace

Game_order::Game_order(const data::hoonjang* exl_order) : exl_order(exl_order) {
    for (int n = 1; n <= kMedals; ++n) spr_order.push_back("medals/hoonjang_" + std::to_string(n));
}

// Medals share a prefix in groups of five. Medal 7 with 3 copies and an effect of 20 gives group
// (7 - 1) / 5 = 1, the second prefix, and the figure 3 * 20 = 60.
std::string Game_order::bonus_text(int n, std::int32_t count, double effect) {
    // The effect is a whole number per copy; a cell that is not one has no bonus to show.
    std::int32_t e = 0;
    // The range test must come before the cast, because converting a double outside the int32
    // range is undefined. 2.5 fails the trunc test, NaN and infinity fail isfinite, and a refused
    // cell leaves e at 0, so the line is still drawn with a zero bonus.
    if (std::isfinite(effect) && effect == std::trunc(effect) && std::fabs(effect) <= 2147483647.0) {
        e = static_cast<std::int32_t>(effect);
    } else {
        engine::log("Game_order: the effect of medal " + std::to_string(n) + " is not a whole number");
    }
    // The clamp keeps the index inside the four prefixes even for an n outside 1 to 20.
    int group = std::clamp((n - 1) / 5, 0, 3);
    std::string figure = numToStr::format(engine::BigInt(engine::times_int32(count, e)));
    return std::string(kPrefixes[group]) + figure + "% 증가";
}

void Game_order::setInit() {
    // The loop runs over the rows that exist, so a call before create has added them changes
    // nothing.
    for (int i = 0; i < static_cast<int>(img_order.size()); ++i) {
        int n = i + 1;
        const data::row::hoonjang& row = exl_order->row(i);
        ui::set_sprite(img_order[static_cast<std::size_t>(i)], battle::at(spr_order, i, std::string()));
        ui::set_text(entry(txt_order_name, i), row.name);
        ui::set_text(entry(txt_order_effect, i), row.effect_name);
        std::int32_t c = store::get(keys::order_num(n));
        ui::set_text(entry(txt_order_cnt, i), "보유 개수 : x" + std::to_string(c) + "개");
        ui::set_text(entry(txt_order_my_effect, i), bonus_text(n, c, row.effect));
    }
}

void Game_order::tab_click(int idx) {
    // Exactly the page at idx stays visible; an idx without a page hides them all.
    for (int i = 0; i < static_cast<int>(win_tab.size()); ++i) ui::show(win_tab[static_cast<std::size_t>(i)], i == idx);
}

void Game_order::open_order() {
    battle::sound(&Sound::PlayButtonClick);
    setInit();
    tab_click(0);
    ui::show(win_order, true);
}

void Game_order::close_order() {
    battle::sound(&Sound::PlayButtonClick);
    ui::show(win_order, false);
}

Game_order& Game_order::create(GameObject& parent) {
    GameObject& obj = ui::full(parent, "Game_order");
    GameObject& win = ui::window(obj, "win_order", 680, 1080, ui::Back::main);
    GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "훈장", 490, 400, 60, 40);
    GameObject& page = ui::full(panel, "page_medal");
    ui::List& list = ui::List::create(page, "list_order", 0, -30, 640, 900, 130, 8);

    Game_order& g = obj.add_component<Game_order>();
    // Each pass appends once to every vector. Skipping a push for one row would shift that column
    // against the others and against the table.
    for (int i = 0; i < kMedals; ++i) {
        GameObject& row = list.add_row("row_" + std::to_string(i + 1));
        row.add_image("box_row");
        g.img_order.push_back(&ui::image(row, "img_order", "", -255, 0, 100, 100));
        g.txt_order_name.push_back(&left_text(row, "txt_order_name", 70, 40, 440, 28));
        g.txt_order_effect.push_back(&left_text(row, "txt_order_effect", 70, 8, 440, 22,
                                                engine::Color::rgba8(200, 200, 200)));
        g.txt_order_cnt.push_back(&left_text(row, "txt_order_cnt", 70, -22, 440, 22,
                                             engine::Color::rgba8(255, 220, 120)));
        g.txt_order_my_effect.push_back(&left_text(row, "txt_order_my_effect", 70, -50, 440, 22,
                                                   engine::Color::rgba8(120, 230, 120)));
    }
    // The handler keeps a reference to the component, which sits on the object the window hangs
    // under.
    ui::button(panel, "bt_close", "X", 290, 490, [&g] { g.close_order(); }, 64, 64, "bt_close");
    g.win_tab = {&page};
    g.win_order = &win;
    return g;
}

}  // namespace game
