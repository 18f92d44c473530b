/*
 * Draws a three-tab strip whose second and third tabs list held pieces and bullets with the bonus
 * they add up to. create() builds the two lists and the buttons; start() then fetches the
 * register's window as tab 0, so the tab array is incomplete until it has run. A click shows one
 * window and refills its list from the medal table and the stored counts. A bullet change refills
 * the bullet list whether or not it is showing. Nothing here writes to the store.
 */
#include "game/collection/collect_tab.hpp"

#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "common/keys/collection.hpp"
#include "engine/base/bigint.hpp"
#include "game/collection/collection.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/store.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

// The same size as the register's own window, so the lists cover it exactly.
constexpr float kW = 720, kH = 390;

// A list window of the strip: its title and `rows` rows laid out by the child order the lists
// are drawn by.
GameObject& list_window(GameObject& holder, const std::string& name, const std::string& title,
                        const std::string& icon, int rows, std::vector<GameObject*>& out) {
    GameObject& win = ui::place(holder, name, 0, 0, kW, kH);
    win.add_image("box_popup");
    ui::set_text(
        &ui::label(win, "txt_title", -110, kH / 2 - 18, kW - 220, 34, 24, engine::Text::Align::Center),
        title);
    ui::List& list = ui::List::create(win, "list", 0, -22, kW, kH - 48, 96, 4);
    for (int i = 0; i < rows; ++i) {
        GameObject& row = list.add_row("row" + std::to_string(i + 1));
        row.add_image("box_row");
        // refresh() reaches these children by number, so a new widget belongs after the last one.
        // The numbers at the line ends are those indexes.
        ui::image(row, "img_slot", "box_slot", -310, 0, 80, 80);                                          // 0
        ui::image(row, "img_icon", icon, -310, 4, 56, 56);                                                // 1
        GameObject& num = ui::label(row, "txt_num", -310, -28, 80, 22, 16, engine::Text::Align::Center);  // 2
        // Written once here, since a row keeps its place; refresh() leaves it alone.
        ui::set_text(&num, std::to_string(i + 1));
        ui::label(row, "txt_name", -130, 20, 220, 34, 22);                               // 3
        GameObject& tag = ui::image(row, "obj_effect", "box_info", -130, -20, 220, 32);  // 4
        // A child of the tag, not of the row, so it takes no index of its own among the row's
        // children.
        ui::label(tag, "txt_effect_name", 0, 0, 212, 30, 16, engine::Text::Align::Center);
        // Both backgrounds are added before the texts at the same positions, so the texts lie over
        // them.
        ui::image(row, "img_count_bg", "box_slot", 170, 20, 330, 34);    // 5
        ui::image(row, "img_effect_bg", "box_slot", 170, -20, 330, 34);  // 6
        ui::label(row, "txt_count", 170, 20, 314, 34, 20);               // 7
        ui::label(row, "txt_effect", 170, -20, 314, 34, 20);             // 8
        out.push_back(&row);
    }
    return win;
}

// The rows of a list from sheet `sheet` and the counts of `family`.
template <class Family>
void refresh(const std::vector<GameObject*>& rows, const data::hoonjang* table, int sheet,
             const Family& family) {
    // Table rows count from 0 but the stored counts from 1: list row 0 reads table row 0 and the
    // count of number 1.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        GameObject* row = rows[i];
        const auto* r = table ? table->find(sheet, static_cast<std::int64_t>(i)) : nullptr;
        // A row without table data keeps the texts it had.
        if (!row || !r) continue;
        const std::int32_t n = store::get(family(static_cast<int>(i) + 1));
        ui::set_text(row->child(3), r->name);
        if (GameObject* tag = row->child(4)) ui::set_text(tag->child(0), r->effect_name);
        ui::set_text(row->child(7), "보유 개수 : x" + std::to_string(n) + "개");
        // The count is widened to 64 bits before the product: 100000 held at 50000 each make
        // 5000000000, which a 32-bit integer could not hold. The effect cell is made an integer
        // first, so the bonus is a whole number.
        const engine::BigInt bonus(static_cast<std::int64_t>(n) * data::to_int(r->effect));
        ui::set_text(row->child(8), "▶ " + r->effect_ + " +" + numToStr::format(bonus) + "% 증가");
    }
}

}  // namespace

collect_tab& collect_tab::create(GameObject& parent) {
    GameObject& obj = parent.add_child("collect_tab");
    collect_tab& c = obj.add_component<collect_tab>();
    c.exl_collect = &data::tables().hoonjang;
    GameObject& holder = ui::place(obj, "grp_collect_tab", 0, 0, kW, kH);
    c.holder_ = &holder;
    // The index in win_tab equals the medal table sheet that fills the list: 1 for the pieces, 2
    // for the bullets. Slot 0 stays null until start().
    c.win_tab[1] = &list_window(holder, "win_parch", "보상 조각 보유 현황", "star", kPieces, c.list_parch);
    c.win_tab[2] = &list_window(holder, "win_bullet", "총알 보유 현황", "bullet", kBullets, c.list_bullet);
    static constexpr const char* kNames[kTabs] = {"도감", "조각", "총알"};
    // Button centres fall at 134, 222 and 310; at 84 wide the last ends at 352, inside the half
    // width of 360. They are added after the list windows and so lie above them.
    for (int t = 0; t < kTabs; ++t) {
        GameObject& b = ui::button(
            holder, "bt_tab" + std::to_string(t + 1), kNames[t], 134 + 88 * static_cast<float>(t),
            kH / 2 - 18, [&c, t] { c.click_tab(t); }, 84, 34, c.spr_bt[0]);
        if (auto* txt = b.find_child("txt"); txt && txt->text()) txt->text()->font_size = 18;
        c.img_bt[static_cast<std::size_t>(t)] = &b;
    }
    return c;
}

void collect_tab::start() {
    // The dungeon pays bullets: their list shows the new counts.
    on_bullets_ = events().on<BulletsChanged>([this](const BulletsChanged&) { reFresh_collect3(); });
    if (auto* reg = collection::Instance()) win_tab[0] = reg->window();
    // Attached before the sibling test below, which reorders only when the strip and the
    // register's window already share a parent.
    if (auto* tm = tab_manager::Instance(); tm && holder_) tm->attach(tab_manager::kCollection, *holder_);
    // Over the register's window, so the strip and the lists lie on top of it.
    if (GameObject* reg = win_tab[0]; reg && holder_ && reg->parent() == holder_->parent() &&
                                      holder_->sibling_index() < reg->sibling_index())
        holder_->set_sibling_index(reg->sibling_index());
    for (int i = 0; i < kTabs; ++i) {
        ui::show(win_tab[static_cast<std::size_t>(i)], i == 0);
        // Here sprite 1 is the chosen tab and 0 the others, the reverse of the pair in the set
        // window of the stat sheet.
        ui::set_sprite(img_bt[static_cast<std::size_t>(i)], spr_bt[i == 0 ? 1 : 0]);
    }
}

// Lists are refilled on opening, so counts changed while a list was hidden show up at the next
// click. Tab 0 is only shown, not redrawn.
void collect_tab::click_tab(int tab) {
    for (int i = 0; i < kTabs; ++i) {
        ui::show(win_tab[static_cast<std::size_t>(i)], i == tab);
        ui::set_sprite(img_bt[static_cast<std::size_t>(i)], spr_bt[i == tab ? 1 : 0]);
    }
    if (tab == 2)
        reFresh_collect3();
    else if (tab == 1)
        reFresh_collect2();
}

// The sheet number and the key family must name the same kind, or names would stand beside another
// kind's counts.
void collect_tab::reFresh_collect2() { refresh(list_parch, exl_collect, 1, keys::cnt_parch); }
void collect_tab::reFresh_collect3() { refresh(list_bullet, exl_collect, 2, keys::cnt_bullet); }

}  // namespace game
