// The set window of the stat sheet.
#include <string>

#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "common/keys/items.hpp"
#include "game/battle/battle_util.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/collection/Game_myspec.hpp"
#include "game/collection/game_collect.hpp"
#include "game/core/LVManaver.hpp"
#include "game/core/itemSpriManager.hpp"
#include "game/core/store.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

// Per tab: the sets of its sheet, the kind of its ever-owned keys and pictures, its name.
struct SetTab {
    // Row count used twice: build_set_window() lays out this many rows for the tab, and
    // setiItemCollect() hides a row at or past it.
    int sets;
    keys::Kind kind;
    int item_kind;  // the item window's kind number (3 gun, 1 helmet, 8 knife), for the pictures
    const char* name;
};
// Indexed by tab number, which is also the sheet number passed to item_collect->find(). The order
// here has to match the three row lists: reordering the entries alone would draw helmets from the
// gun sheet.
constexpr SetTab kSetKinds[Game_myspec::kSetTabs] = {
    {48, keys::Kind::gun, 3, "총"},
    {38, keys::Kind::helmet, 1, "뚜껑"},
    {38, keys::Kind::knife, 8, "대검"},
};

constexpr float kSlotW = 98, kSlotH = 112;

// Grade 0 marks an empty slot and returns before the store is read, so no key is built for it.
// Only a stored value of exactly 1 counts as owned.
bool ever_owned(keys::Kind k, int grade) { return grade != 0 && store::get(keys::has(k, grade)) == 1; }

// Gathers the six item columns so a slot number can pick one. The index is not checked: k must lie
// in 0 to kSlotsPerSet - 1.
int grade_of(const data::row::item_collect& r, int k) {
    const double g[Game_myspec::kSlotsPerSet] = {r.item1, r.item2, r.item3, r.item4, r.item5, r.item6};
    return data::to_int(g[k]);
}

}  // namespace

// Builds both popups once, with every row of every tab, so that later drawings only change texts
// and pictures. Rows are appended to the lists, so a second call would leave the old rows in front
// of the new ones. The button callbacks hold this and need the component to stay in place.
void Game_myspec::build_set_window(GameObject& parent) {
    item_collect = &data::tables().item_collect;
    GameObject& win = ui::window(parent, "win_collect", 680, 1060, ui::Back::popup);
    GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "아이템 수집 세트", 490, 600, 50, 34);
    ui::button(
        panel, "bt_help", "?", 290, 490, [this] { refreshCollect(); }, 60, 50, "bt_no");
    // Same order as kSetKinds, so that tab t fills the list setiItemCollect() later picks for it.
    std::vector<GameObject*>* lists[kSetTabs] = {&obj_collect_list, &obj_collect_list2, &obj_collect_list3};
    for (int t = 0; t < kSetTabs; ++t) {
        const auto ti = static_cast<std::size_t>(t);
        img_tab[ti] = &ui::button(
            panel, "bt_tab" + std::to_string(t + 1), kSetKinds[t].name, -200 + 200 * static_cast<float>(t),
            430, [this, t] { tab_click_item_collect(t); }, 190, 60, spr_tab[1]);
        GameObject& content = ui::place(panel, "obj_contents" + std::to_string(t + 1), 0, -20, 660, 820);
        obj_contents[ti] = &content;
        ui::List& list = ui::List::create(content, "list", 0, 0, 660, 820, 176, 6);
        for (int i = 0; i < kSetKinds[t].sets; ++i) {
            GameObject& row = list.add_row("row" + std::to_string(i + 1));
            row.add_image("box_row");
            // The child order is a contract with setiItemCollect(), which finds the effect name at
            // child 0, the set name at child 1 and the slots from child 2 on. A widget added ahead
            // of them would shift every text.
            ui::label(row, "txt_effect", -90, 64, 440, 34, 22);
            ui::label(row, "txt_lv", 230, 64, 160, 34, 22, engine::Text::Align::Right);
            for (int k = 0; k < kSlotsPerSet; ++k) {
                // Slot centres run from -270 to 270 in steps of 108; with a width of 98 that
                // leaves 10 between neighbours.
                GameObject& slot = ui::place(row, "slot" + std::to_string(k + 1),
                                             -270 + 108 * static_cast<float>(k), -18, kSlotW, kSlotH);
                // Frames start out as missing; a slot that is not redrawn keeps this look.
                slot.add_image(spr_tab[1]);
                // An empty slot shows no picture.
                ui::image(slot, "img_item", "", 0, 18, 60, 60).set_active(false);
                ui::label(slot, "txt_type", 0, -22, kSlotW, 22, 16, engine::Text::Align::Center);
                ui::label(slot, "txt_grade", 0, -42, kSlotW, 22, 16, engine::Text::Align::Center);
            }
            lists[t]->push_back(&row);
        }
    }
    ui::button(
        panel, "bt_close", "닫기", 0, -480, [this] { closeWinCollect(); }, 180, 60);
    win_collect = &win;

    GameObject& msg = ui::window(parent, "win_msg_collect", 560, 420, ui::Back::popup);
    GameObject& mp = ui::panel_of(msg);
    ui::text(mp, "txt_msg",
             "세트에 표시된 장비를 모두 한 번씩 보유하면\n세트가 완성되어 최종 공격력이 증가합니다.\n\n"
             "새로 얻은 장비는 이 창을 열 때\n세트 효과에 반영됩니다.",
             50, 500, 260, 22);
    ui::button(
        mp, "bt_ok", "확인", 0, -150, [this] { close_refreshCollect(); }, 180, 60);
    win_msg_collect = &msg;
}

void Game_myspec::openWinCollect() {
    ui::show(win_collect, true);
    setiItemCollect(0);
}

void Game_myspec::tab_click_item_collect(int tab) {
    ui::show(win_collect, true);
    setiItemCollect(tab);
}

void Game_myspec::closeWinCollect() { ui::show(win_collect, false); }
void Game_myspec::refreshCollect() { ui::show(win_msg_collect, true); }
void Game_myspec::close_refreshCollect() { ui::show(win_msg_collect, false); }

// Ownership is read from the store for each slot, not from the recomputed flags, so the frames and
// the bonuses are worked out separately. An item counts once it was ever held, even if no copy is
// left.
void Game_myspec::setiItemCollect(int tab) {
    for (int j = 0; j < kSetTabs; ++j) ui::show(obj_contents[static_cast<std::size_t>(j)], j == tab);
    // All three kinds are recomputed whichever tab is drawn, and before the range check below, so
    // a new knife also counts when only the gun tab is opened.
    if (auto* gc = game_collect::Instance())
        for (int idx = 0; idx < 3; ++idx) gc->setItemCollect(idx);
    if (auto* sm = spec_manager::Instance())
        for (int idx = 0; idx < 3; ++idx) sm->setItemCollect(idx);
    for (int j = 0; j < kSetTabs; ++j)
        ui::set_sprite(img_tab[static_cast<std::size_t>(j)], spr_tab[j == tab ? 0 : 1]);
    // A tab outside the range has by now hidden all panels and unlit all buttons; going on would
    // index kSetKinds out of bounds.
    if (tab < 0 || tab >= kSetTabs) return;

    const SetTab& st = kSetKinds[tab];
    const std::vector<GameObject*>& rows =
        tab == 0 ? obj_collect_list : (tab == 1 ? obj_collect_list2 : obj_collect_list3);
    const auto* pics = itemSpriManager::pictures(st.item_kind);
    static const std::string kNone;
    for (std::size_t j = 0; j < rows.size(); ++j) {
        GameObject* row = rows[j];
        // Row j of the list is row j of the sheet, both counted from 0.
        const auto* r = item_collect ? item_collect->find(tab, static_cast<std::int64_t>(j)) : nullptr;
        if (!row) continue;
        // Rows past the kind's sets (or past a short table) stay hidden.
        if (static_cast<int>(j) >= st.sets || !r) {
            row->set_active(false);
            continue;
        }
        row->set_active(true);
        ui::set_text(row->child(0), r->effect_name);
        ui::set_text(row->child(1), r->lv);
        for (int k = 0; k < kSlotsPerSet; ++k) {
            GameObject* slot = row->child(static_cast<std::size_t>(2 + k));
            if (!slot) continue;
            const int g = grade_of(*r, k);
            if (g != 0) {
                // Grades count from 1 and pictures from 0, so grade 5 takes picture 4.
                ui::set_sprite(slot->child(0), pics ? battle::at(*pics, g - 1, kNone) : kNone);
                ui::show(slot->child(0), true);
            }
            // The gun tab frames every slot, an empty one as missing; the others leave an empty
            // slot's frame as it was.
            if (tab == 0 || g != 0) ui::set_sprite(slot, spr_tab[ever_owned(st.kind, g) ? 0 : 1]);
            ui::set_text(slot->child(1), r->type);
            if (g != 0) ui::set_text(slot->child(2), LVManaver::label(g));
        }
    }
}

}  // namespace game
