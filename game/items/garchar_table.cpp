/*
 * Builds a pop-up of 40 reusable rows and fills it with the draw rates of one equipment kind.
 * create() makes the rows once; start() loads names, row counts and rates through setInit() and
 * hooks the opening button, so it must run before the table has anything to show. Each opening
 * passes the tab_controler's current tab, or 1 when there is none, to setTable(), which refills or
 * hides every row for that kind.
 */
#include "game/items/garchar_table.hpp"

#include <charconv>

#include "common/data/garchar.hpp"
#include "game/core/LVManaver.hpp"
#include "game/core/Sound.hpp"
#include "game/items/tab_controler.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {
constexpr int kRows = 40;
}

garchar_table& garchar_table::create(engine::GameObject& parent) {
    engine::GameObject& root = parent.add_child("garchar_table");
    garchar_table& gt = root.add_component<garchar_table>();
    engine::GameObject& win = ui::window(root, "window", 620, 1040, ui::Back::popup);
    gt.window = &win;
    engine::GameObject& panel = ui::panel_of(win);
    gt.txt_name = &ui::text(panel, "txt_name", "", 470, 560, 60, 36);
    ui::List& list = ui::List::create(panel, "list", 0, -10, 580, 840, 56, 4);
    for (int i = 0; i < kRows; ++i) {
        engine::GameObject& row = list.add_row("row" + std::to_string(i + 1));
        ui::full(row, "bg").add_image("box_row");
        engine::GameObject& d = ui::place(row, "txt_degree", -120, 0, 300, 50);
        d.add_text().font_size = 26;
        engine::GameObject& p = ui::place(row, "txt_pro", 150, 0, 220, 50);
        p.add_text().font_size = 26;
        gt.txt_degree.push_back(&d);
        gt.txt_pro.push_back(&p);
    }
    ui::button(panel, "bt_close", "닫기", 0, -468, [&gt] { gt.closeWindow(); }, 220, 70);
    return gt;
}

void garchar_table::start() {
    setInit();
    if (auto* tc = tab_controler::Instance())
        if (auto* b = tc->bt_garchar_pro_table ? tc->bt_garchar_pro_table->button() : nullptr)
            b->on_click = [this] { OpenWindow(); };
}

void garchar_table::setInit() {
    str_name = {"뚜껑", "조끼", "총", "장갑", "신발", "대검", "권총"};
    item_max = {30, 30, 40, 30, 30, 30, 30};
    const auto& rates = data::garchar_rates();
    garchar_pro1 = rates.garchar_pro1;
    garchar_pro2 = rates.garchar_pro2;
}

void garchar_table::OpenWindow() {
    if (auto* s = Sound::Instance()) s->PlayButtonClick();
    ui::show(window, true);
    auto* tc = tab_controler::Instance();
    setTable(tc ? tc->tab : 1);
}

void garchar_table::closeWindow() {
    if (auto* s = Sound::Instance()) s->PlayButtonClick();
    ui::show(window, false);
}

// to_chars without a precision writes the shortest form, so 0.1f gives "0.1%" and not a long tail
// of digits. If the conversion fails, a bare "%" is returned.
std::string garchar_table::rate_text(float rate) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rate);
    if (ec != std::errc()) return "%";
    return std::string(buf, end) + "%";
}

void garchar_table::setTable(int idx) {
    // Turns an item window kind into a position in str_name and item_max, where knife and pistol
    // follow the first five: 3 gives 2, 8 gives 5, 9 gives 6. A position outside 0 to 6 returns
    // with the rows as they were.
    const int set = idx == 9 ? 6 : idx == 8 ? 5 : idx - 1;
    if (set < 0 || set >= static_cast<int>(str_name.size())) return;
    const auto s = static_cast<std::size_t>(set);
    ui::set_text(txt_name, str_name[s] + " 뽑기 확률표");
    const std::vector<float>& rates = idx == 3 ? garchar_pro2 : garchar_pro1;
    const int rows = item_max[s];
    for (int i = 0; i < kRows && static_cast<std::size_t>(i) < txt_degree.size(); ++i) {
        const auto r = static_cast<std::size_t>(i);
        // Rows past the kind's grades, or past a rate file that did not load, stay hidden.
        const bool on = i < rows && r < rates.size();
        ui::show(txt_degree[r], on);
        ui::show(txt_pro[r], on);
        // The row is hidden along with its texts, or its background box would stay behind empty.
        if (auto* row = txt_degree[r]->parent()) ui::show(row, on);
        if (!on) continue;
        ui::set_text(txt_degree[r], "[" + std::string(LVManaver::label(i + 1)) + " 등급]");
        ui::set_text(txt_pro[r], rate_text(rates[r]));
    }
}

}  // namespace game
