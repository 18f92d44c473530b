/*
 * Builds and drives the item window, the draw menu and the draw result window. Clicks on a tab, a
 * row or a draw button all work on the kind held in tab, so opening a tab or starting a draw
 * changes what the other handlers act on. A draw runs as two routines: getGarcharData asks the
 * server, checks the reply, takes the price and writes the results into the slots; garchar then
 * reveals the slots one at a time and grants the items. isGacharing blocks further draws and
 * closing from the request until end_draw clears it. create must build the objects before start
 * fills the tables and opens the first tab.
 */
#include "game/items/tab_controler.hpp"

#include <algorithm>
#include <cstdio>

#include "common/data/cell.hpp"
#include "common/data/garchar.hpp"
#include "engine/base/log.hpp"
#include "game/battle/mode_check.hpp"
#include "game/battle/spec_manager.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/LVManaver.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alertMessage.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/events.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/itemSpriManager.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/saveData.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/items/auto_equipment.hpp"
#include "game/items/garchar_lockChk.hpp"
#include "game/items/garchar_table.hpp"
#include "game/items/item_model.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/ui/List.hpp"
#include "game/ui/Tabs.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;

// Tints for item pictures: white shows the picture as it is, black leaves a silhouette for
// something not owned or not yet revealed.
const Color kWhite{1, 1, 1, 1};
const Color kBlack{0, 0, 0, 1};

// Indexed by kind minus one, for the tabs of the item window as well as the rows of the draw menu,
// so the order must follow the kind numbers.
constexpr std::array<const char*, 9> kTabNames = {"헬멧", "조끼", "총", "장갑", "신발", "보급", "음식", "칼", "권총"};

void click() {
    if (auto* s = Sound::Instance()) s->PlayButtonClick();
}
void refuse() {
    if (auto* s = Sound::Instance()) s->PlayButtonArt2();
}
void success() {
    if (auto* s = Sound::Instance()) s->PlayButton1();
}
// With no mode_check in place the action goes ahead. online() decides the other way: without a
// Communicator it reports no connection.
bool gate() {
    auto* m = mode_check::Instance();
    return !m || m->modeCheck();
}
// Only a result of exactly 1 counts as connected.
bool online() {
    auto* c = Communicator::Instance();
    return c && c->chkInternet() == 1;
}
void ask_upload() {
    if (auto* s = saveData::Instance()) s->save_item();
}
void short_of_rubies() {
    refuse();
    if (auto* t = alert_toast::Instance()) t->alarm_system("[알림]\n\n루비가 부족합니다.");
}
// The guide step's action happened: one more on "guide_amount", reported, saved.
void guide_hook_at(int step) {
    // Callers pass 4 after equipping and 3 after a draw reply, so an action counts only while the
    // guide stands on its own step.
    if (store::get(keys::guide) != step) return;
    store::add(keys::guide_amount, 1);
    events().emit(GuideProgress{store::get(keys::guide)});
    store::save();
}

// Entry i of a sprite list, or the empty name when the list is short of it.
std::string entry(const std::vector<std::string>* list, int i) {
    if (!list || i < 0 || static_cast<std::size_t>(i) >= list->size()) return {};
    return (*list)[static_cast<std::size_t>(i)];
}

const std::vector<std::string>* pictures(int kind) { return itemSpriManager::pictures(kind); }

// How a list row lays out the picture of an equipment kind.
struct RowPicture {
    float x, y, rotation, w, h, scale;
};
// Places the picture inside the row's frame; the scale applies on top of w and h, so kind 3 at 914
// x 542 and 0.18 comes out about 165 x 98. For kind 1 the height here is a fallback: draw_row
// prefers the height listed for the grade.
RowPicture row_picture(int kind) {
    switch (kind) {
        case 1:
            return {0, 10.8f, 0, 130, 101, 1};
        case 2:
            return {-13, 2, 0, 350, 300, 0.48f};
        case 3:
            return {-1, 2, 38, 914, 542, 0.18f};
        case 4:
            return {-14, 9, 0, 250, 200, 0.65f};
        case 5:
            return {-3.6f, -0.6f, 0, 250, 250, 0.5f};
        case 8:
            return {-7, -2, 5, 150, 150, 1};
        case 9:
            return {10, 1, 0, 496, 354, 0.32f};
        default:
            return {0, 0, 0, 0, 0, 1};
    }
}

// Ends with a line break and the arrow, so the caller's effect text starts on the second line. A
// cap of 0 or less is printed as no limit.
std::string header(int cap) {
    const std::string limit = cap > 0 ? std::to_string(cap) + "개" : std::string("없음");
    return "<color=#FFB400>현재 보유 효과</color><color=#69FF00>  (제한 개수 : " + limit + ")</color>\n▶";
}

// Supply types with a display cap, and the sign and unit of each type's total.
bool capped(int k) { return k == 1 || k == 3 || k == 8 || k == 9 || k == 10; }
const char* sign_of(int k) { return k == 3 || k == 8 || k == 10 ? " -" : " +"; }
const char* unit_of(int k) { return k == 9 ? "초" : "%"; }

}  // namespace

// ---- building ----

tab_controler& tab_controler::create(GameObject& parent) {
    // The component sits on root, the parent of the three windows. The button callbacks keep a
    // reference to it, so it has to live as long as the buttons do.
    GameObject& root = parent.add_child("tab_controler");
    tab_controler& tc = root.add_component<tab_controler>();
    garchar_lockChk::create(root);

    // The item window.
    GameObject& win = ui::window(root, "win_item", 700, 1180, ui::Back::main);
    tc.win_item = &win;
    GameObject& panel = ui::panel_of(win);
    ui::text(panel, "txt_title", "아이템", 545, 400, 60, 40);
    ui::button(panel, "bt_close", "", 300, 545, [&tc] { tc.close_item_window(); }, 64, 64, "bt_close");
    tc.bt_merge_board = &ui::button(panel, "bt_merge_board", "보드", -270, 545, {}, 110, 60);
    ui::Tabs& tabs = ui::Tabs::create(panel, "tabs", 0, 470, 680, 70);
    tc.tabs_ = &tabs;
    for (int p = 0; p < 8; ++p) {
        GameObject& page = ui::place(panel, "win_tab" + std::to_string(p + 1), 0, -85, 680, 980);
        // Pages start hidden; click_tab hides them all and shows the one that belongs to the
        // chosen kind.
        page.set_active(false);
        tc.win_tab[static_cast<std::size_t>(p)] = &page;
    }
    for (int k = 1; k <= items::kKindCount; ++k) {
        // All equipment kinds share page 0, whose rows are redrawn for the kind on show; supply
        // uses page 5 and food page 6. The other pages get no tab here.
        GameObject* page = tc.win_tab[k == items::kSupply ? 5 : k == items::kFood ? 6 : 0];
        GameObject& bt = tabs.add("bt_tab" + std::to_string(k), kTabNames[static_cast<std::size_t>(k - 1)], *page);
        if (auto* t = bt.find_child("txt"); t && t->text()) t->text()->font_size = 26;
        tc.bt_img.push_back(&bt);
    }
    // Tabs count from 0 and kinds from 1, so the first tab calls click_tab(1).
    tabs.on_select = [&tc](int i) { tc.click_tab(i + 1); };

    // The equipment page: a row per grade.
    ui::List& list = ui::List::create(*tc.win_tab[0], "list", 0, 0, 680, 980, kRowHeight, 0);
    tc.list_ = &list;
    tc.contents = list.content;
    // The rows are built once and reused by every equipment kind. Each callback holds the row
    // index from 0, and the handlers add one to get the grade. The item1 lists are filled
    // together, so one index addresses the same row in all of them.
    for (int r = 0; r < kRows; ++r) {
        GameObject& row = list.add_row("slot" + std::to_string(r + 1));
        ui::full(row, "bg").add_image("box_row").color = Color::rgba8(255, 255, 255, 235);
        GameObject& frame = ui::place(row, "frame", -262, 12, 150, 130);
        tc.item1_img.push_back(&ui::image(frame, "item1_img", "", 0, 0, 130, 101));
        tc.item1_grade.push_back(&ui::label(row, "item1_grade", -262, -36, 155, 50, 42, engine::Text::Align::Center));
        tc.item1_attr.push_back(&ui::label(row, "item1_attr", -39.5f, 23, 310, 70, 25, engine::Text::Align::Center));
        tc.item1_count.push_back(&ui::label(row, "item1_count", -39.5f, -40, 310, 40, 28, engine::Text::Align::Center));
        tc.item1_bt_equip.push_back(&ui::button(row, "item1_bt_equip", "장착", 235, 32, [&tc, r] { tc.bt_equipment(r); },
                                                170, 58, tc.spr_bt[0]));
        tc.item1_bt_merge.push_back(&ui::button(row, "item1_bt_merge", "합성", 235, -38, [&tc, r] { tc.bt_combine(r); },
                                                170, 58, tc.spr_bt[0]));
        tc.slot.push_back(&row);
    }

    // The supply and food pages.
    auto stock_page = [](GameObject& page, int rows, int kind, std::vector<GameObject*>& name,
                         std::vector<GameObject*>& attr, std::vector<GameObject*>& count,
                         std::vector<GameObject*>& total) {
        ui::List& l = ui::List::create(page, "list", 0, 0, 680, 980, 200, 0);
        for (int k = 1; k <= rows; ++k) {
            GameObject& row = l.add_row("row" + std::to_string(k));
            ui::full(row, "bg").add_image("box_row");
            ui::image(row, "img", entry(pictures(kind), k - 1), -262, 10, 120, 120);
            name.push_back(&ui::label(row, "name", 10, 64, 380, 50, 32, engine::Text::Align::Left));
            count.push_back(&ui::label(row, "count", 205, 64, 250, 50, 26, engine::Text::Align::Right));
            attr.push_back(&ui::label(row, "attr", 70, 18, 500, 44, 22, engine::Text::Align::Left));
            total.push_back(&ui::label(row, "total_attr", 70, -50, 500, 80, 22, engine::Text::Align::Left));
        }
    };
    stock_page(*tc.win_tab[5], items::kSupplyTypes, items::kSupply, tc.item2_name, tc.item2_attr, tc.item2_count,
               tc.item2_total_attr);
    stock_page(*tc.win_tab[6], items::kFoodTypes, items::kFood, tc.item3_name, tc.item3_attr, tc.item3_count,
               tc.item3_total_attr);

    // The draw buttons of every kind.
    GameObject& menu = ui::window(root, "win_garchar_menu", 700, 1180, ui::Back::main);
    tc.win_garchar_menu = &menu;
    GameObject& mpanel = ui::panel_of(menu);
    ui::text(mpanel, "txt_title", "뽑기", 545, 400, 60, 40);
    ui::button(mpanel, "bt_close", "", 300, 545, [&tc] { tc.close_garchar_menu(); }, 64, 64, "bt_close");
    // Bound by the gacha-point shop when it starts.
    tc.bt_garchar_shop = &ui::button(mpanel, "bt_garchar_shop", "확정 상점", -230, 545, [] {}, 190, 64);
    ui::List& draws = ui::List::create(mpanel, "list", 0, -40, 680, 1060, 116, 2);
    for (int k = 1; k <= items::kKindCount; ++k) {
        GameObject& row = draws.add_row("row" + std::to_string(k));
        ui::full(row, "bg").add_image("box_row");
        ui::image(row, "img", entry(pictures(k), 0), -280, 0, 96, 96);
        ui::label(row, "name", -160, 0, 140, 60, 32, engine::Text::Align::Center);
        row.find_child("name")->text()->text = kTabNames[static_cast<std::size_t>(k - 1)];
        const float x0 = 0;
        // Column s calls the handler for draw size s. The callback copies fn and k, because both
        // loop variables are gone by the time a button is pressed.
        const std::array<void (tab_controler::*)(int), 3> fns = {&tab_controler::bt_garcher1, &tab_controler::bt_garcher2,
                                                                 &tab_controler::bt_garcher3};
        for (int s = 1; s <= 3; ++s) {
            const std::string text = std::to_string(draw_count(s)) + "회\n" + std::to_string(price(k, s)) + "루비";
            auto fn = fns[static_cast<std::size_t>(s - 1)];
            // The three buttons sit at x = -10, 100 and 210.
            GameObject& b = ui::button(row, "bt_garcher" + std::to_string(s), text, x0 + 110 * static_cast<float>(s - 1) - 10,
                                       0, [&tc, fn, k] { (tc.*fn)(k); }, 104, 90);
            b.find_child("txt")->text()->font_size = 22;
        }
    }

    // The draw window: one result panel per draw size.
    GameObject& dwin = ui::window(root, "win_garchar", 700, 1100, ui::Back::stays);
    tc.win_garchar = &dwin;
    GameObject& dpanel = ui::panel_of(dwin);
    ui::text(dpanel, "txt_title", "뽑기 결과", 505, 400, 60, 40);
    // Lays a slot out at 140 x 140 and scales the whole frame, so one layout serves the three
    // panels: size 260 gives a scale of about 1.86, size 80 about 0.57.
    auto make_slot = [](GameObject& parent, std::string name, float x, float y, float size) {
        GameObject& s = ui::place(parent, std::move(name), x, y, 140, 140);
        s.scale = {size / 140, size / 140, 1};
        s.add_image("white");
        GameObject& inner = ui::image(s, "inner", "box_slot", 0, 0, 128, 128);
        GameObject& img = ui::image(inner, "img", "", 0, 0, 100, 100);
        GameObject& txt = ui::label(s, "txt", 0, -48, 140, 40, 26, engine::Text::Align::Center);
        GameObject& eff = ui::label(s, "txt_effect", 0, 46, 140, 46, 16, engine::Text::Align::Center);
        GameObject& burst = ui::place(s, "garchar_effect", 0, 0, 140, 140);
        auto& p = burst.add_particle();
        p.count = 24;
        p.lifetime = 0.6f;
        p.color = Color::rgba8(255, 236, 120);
        // The result pointer stays null here. slots_of builds the slots that a draw uses and
        // points each one at its result.
        return DrawSlot{&s, &img, &txt, &eff, &burst, nullptr};
    };
    {
        GameObject& p1 = ui::place(dpanel, "win_garcher1", 0, 80, 680, 700);
        tc.win_garcher1 = &p1;
        DrawSlot d = make_slot(p1, "slot", 0, 0, 260);
        tc.slot_garcher1 = d.frame;
        tc.img_garcher1 = d.img;
        tc.txt_garcher1 = d.txt;
        tc.txt_effect_garcher1 = d.effect;
        tc.garchar_effect1 = d.burst;
        GameObject& p11 = ui::place(dpanel, "win_garcher11", 0, 80, 680, 700);
        tc.win_garcher11 = &p11;
        for (int i = 0; i < 11; ++i) {
            DrawSlot s = make_slot(p11, "slot" + std::to_string(i + 1), -240 + 160 * static_cast<float>(i % 4),
                                   170 - 170 * static_cast<float>(i / 4), 150);
            tc.slot_garcher11.push_back(s.frame);
            tc.img_garcher11.push_back(s.img);
            tc.txt_garcher11.push_back(s.txt);
            tc.txt_effect_garcher11.push_back(s.effect);
            tc.garchar_effect11.push_back(s.burst);
        }
        GameObject& p56 = ui::place(dpanel, "win_garcher56", 0, 80, 680, 700);
        tc.win_garcher56 = &p56;
        for (int i = 0; i < 56; ++i) {
            DrawSlot s = make_slot(p56, "slot" + std::to_string(i + 1), -294 + 84 * static_cast<float>(i % 8),
                                   264 - 88 * static_cast<float>(i / 8), 80);
            tc.slot_garcher56.push_back(s.frame);
            tc.img_garcher56.push_back(s.img);
            tc.txt_garcher56.push_back(s.txt);
            tc.txt_effect_garcher56.push_back(s.effect);
            tc.garchar_effect56.push_back(s.burst);
        }
        for (GameObject* p : {&p1, &p11, &p56}) p->set_active(false);
    }
    // Makes a row of buttons that repeat a draw without leaving the window. They pass only the
    // size; play_garcher takes the kind from tab, which the menu button set. Two groups exist
    // because the labels carry the prices, and garcher_button shows the one that fits the kind.
    auto again = [&tc](GameObject& parent, std::string name, bool stock) {
        GameObject& g = ui::place(parent, std::move(name), 0, -370, 680, 100);
        for (int s = 1; s <= 3; ++s) {
            const std::string text =
                std::to_string(draw_count(s)) + "회 " + std::to_string(price(stock ? items::kSupply : 1, s)) + "루비";
            ui::button(g, "bt_again" + std::to_string(s), text, -220 + 220 * static_cast<float>(s - 1), 0,
                       [&tc, s] { tc.play_garcher(s); }, 200, 80);
        }
        return &g;
    };
    tc.grp_garchar_bt1 = again(dpanel, "grp_garchar_bt1", false);
    tc.grp_garchar_bt2 = again(dpanel, "grp_garchar_bt2", true);
    tc.bt_garchar_pro_table = &ui::button(dpanel, "bt_garchar_pro_table", "확률표", -200, -480, [] { click(); }, 200, 70,
                                          "bt_no");
    tc.bt_garchar_winClose =
        &ui::button(dpanel, "bt_garchar_winClose", "닫기", 200, -480, [&tc] { tc.win_garcher_close(); }, 200, 70);
    // Over the draw window: the rate window and the auto-equip offer.
    garchar_table::create(root);
    auto_equipment::create(root, dpanel);
    return tc;
}

// Fills the tables the drawing code reads and sizes the result lists, then subscribes to tab
// changes and draws the first tab. Lists that grow by appending are cleared first, so a second run
// would not double them.
void tab_controler::start() {
    // The units of big numbers are constants (numToStr::format), so nothing has to start first.
    max_step_item.clear();
    for (int k = 1; k <= items::kSupplyTypes; ++k) {
        const int cap = data::garchar_supply_cap(k);
        // A type without a cap gets a number far beyond any ordinary stock, so the list keeps one
        // entry per type and can be indexed by type minus one.
        max_step_item.push_back(cap > 0 ? cap : 99999999);
    }
    itme1_height = {101, 114, 93, 96, 79, 79, 89, 109, 118, 122, 111, 123, 118, 106, 99, 123, 126, 123, 125, 92,
                    92,  113, 144, 130, 130, 121, 128, 115, 115};
    // Twenty-nine heights are listed; grades 30 to 39 take 122.
    itme1_height.resize(39, 122);
    itme4_speed_str.clear();
    for (int g = 1; g <= 30; ++g) itme4_speed_str.emplace_back(items::glove_speed(g));
    // slots_of hands out pointers into these two lists, so they must not change size while a draw
    // is running.
    reulst11.assign(11, 0);
    reulst56.assign(56, 0);
    isGacharing = false;
    item_list_num.clear();
    setGarcharObjSet();
    // The item tab opens the window, the gacha tab the draw menu over it; any other tab closes them.
    on_tab_ = events().on<TabOpened>([this](const TabOpened& t) {
        if (t.idx == tab_manager::kItems) {
            ui::show(win_garchar_menu, false);
            open_item_window();
        } else if (t.idx == tab_manager::kGacha) {
            open_garchar_menu();
        } else {
            ui::show(win_garchar_menu, false);
            ui::show(win_item, false);
        }
    });
    // Setting tab first makes click_tab see the same tab as before, so it does not ask the list to
    // scroll.
    tab = 1;
    click_tab(1);
}

// Prepares the unrevealed look of a slot for each kind: the picture of the first entry with its
// position, size, scale and rotation. ghachar_init copies these into the slots, so this has to run
// before the first draw.
void tab_controler::setGarcharObjSet() {
    struct Look {
        float x, y;
        int w, h;
        float scale, rotation;
    };
    static constexpr std::array<Look, 9> kLooks = {{{0, -5.7f, 130, 101, 0.55f, 0},
                                                    {-5.4f, -2.5f, 350, 300, 0.3f, 0},
                                                    {5.9f, -3.6f, 914, 542, 0.125f, 33},
                                                    {-7.5f, -2.5f, 250, 200, 0.4f, 0},
                                                    {2.6f, -3.3f, 250, 250, 0.4f, 0},
                                                    {0.1f, -0.1f, 250, 250, 0.33f, 0},
                                                    {0.1f, -0.1f, 250, 250, 0.33f, 0},
                                                    {0, -1, 180, 180, 0.5f, 0},
                                                    {0, -1, 180, 180, 0.5f, 0}}};
    // Entry e belongs to kind e + 1. A kind whose picture list is empty gets an empty sprite name
    // from entry().
    for (std::size_t e = 0; e < kLooks.size(); ++e) {
        const Look& l = kLooks[e];
        sprite_garchar_kind[e] = entry(pictures(static_cast<int>(e) + 1), 0);
        position_garchar_kind[e] = {l.x, l.y, 0};
        size_x_garchar_kind[e] = l.w;
        size_y_garchar_kind[e] = l.h;
        scale_garchar_kind[e] = l.scale;
        rotation_garchar_kind[e] = {0, 0, l.rotation};
    }
}

// ---- the item window ----

void tab_controler::open_item_window() {
    // Redraws before showing, so changes made to the store while the window was closed appear.
    // Passing the current tab keeps the scroll position.
    click_tab(tab);
    ui::show(win_item, true);
}

void tab_controler::close_item_window() {
    click();
    ui::show(win_item, false);
}

// Switches the window to kind idx and redraws its page; it also serves as a plain redraw when idx
// is already open, as finish_draw and open_item_window use it. A set isFirst silences the click
// for one call, which lets the call from start stay quiet.
void tab_controler::click_tab(int idx) {
    if (!isFirst) click();
    isFirst = false;

    // Rows of the kind shown, the rest hidden (they take no room in the list).
    int rows = 30;
    if (idx == 1 || idx == 3 || idx == 8 || idx == 9) rows = items::top_grade(idx);
    for (std::size_t r = 0; r < slot.size(); ++r) ui::show(slot[r], static_cast<int>(r) < rows);
    // A new tab starts at its top; a redraw of the open one keeps the place.
    if (list_ && idx != tab) list_->scroll_to(1);

    for (GameObject* b : bt_img) ui::set_sprite(b, spr_bt[0]);
    if (idx >= 1 && static_cast<std::size_t>(idx) <= bt_img.size())
        ui::set_sprite(bt_img[static_cast<std::size_t>(idx - 1)], spr_bt[1]);
    if (tabs_) tabs_->selected = idx - 1;

    ask_upload();

    tab = idx;
    for (GameObject* p : win_tab) ui::show(p, false);
    if (auto* lv = LVManaver::Instance()) lv->setAttr();
    if (items::is_equipment(idx))
        ui::show(win_tab[0], true);
    else if (idx == items::kSupply)
        ui::show(win_tab[5], true);
    else if (idx == items::kFood)
        ui::show(win_tab[6], true);

    // The rows are shared between kinds, so the text size and place are put back to the standard
    // ones at every switch.
    for (GameObject* a : item1_attr) {
        if (!a) continue;
        a->add_text().font_size = 25;
        a->rect.position = {-39.5f, 23, 0};
        a->rect.size = {310, 70};
    }

    if (items::is_equipment(idx))
        draw_equipment_rows(idx, true);
    else if (idx == items::kSupply)
        draw_supply_page();
    else if (idx == items::kFood)
        draw_food_page();
}

// Redraws the rows when kind idx is the one on show and ignores the call otherwise, since the
// shared rows then belong to another kind. The combine buttons keep the visibility that click_tab
// gave them.
void tab_controler::setItemStatus(int idx) {
    if (idx != tab || !items::is_equipment(idx)) return;
    draw_equipment_rows(idx, false);
}

// Lights the combine button of row r once there are enough copies of grade r + 1. The range check
// lets bt_combine pass the row after the last one.
void tab_controler::set_combine_sprite(int r, int kind) {
    if (r < 0 || static_cast<std::size_t>(r) >= item1_bt_merge.size()) return;
    const bool ready = items::copies(kind, r + 1) >= items::kCombineCopies;
    ui::set_sprite(item1_bt_merge[static_cast<std::size_t>(r)], spr_bt[ready ? 1 : 0]);
}

// Draws grade r + 1 of a kind into row r. It sets place, size, rotation and scale as well as the
// sprite, because the row may still carry the values of another kind.
void tab_controler::draw_row(int kind, int r) {
    if (r < 0 || static_cast<std::size_t>(r) >= item1_img.size()) return;
    const auto i = static_cast<std::size_t>(r);
    const int g = r + 1;
    GameObject* img = item1_img[i];
    if (img) {
        const RowPicture p = row_picture(kind);
        img->rect.position = {p.x, p.y, 0};
        img->rotation = {0, 0, p.rotation};
        ui::set_sprite(img, entry(pictures(kind), r));
        // Helmet heights vary by grade: row 0 gets 101 and row 2 gets 93. Other kinds use the one
        // height from row_picture.
        const float h = kind == 1 && i < itme1_height.size() ? static_cast<float>(itme1_height[i]) : p.h;
        img->rect.size = {p.w, h};
        img->scale = {p.scale, p.scale, 1};
    }
    ui::set_image_color(img, items::owned(kind, g) ? kWhite : kBlack);
    // Crafted grades show just whether they are owned; the others show their copies against the
    // five in the label.
    if (items::crafted(kind, g))
        ui::set_text(item1_count[i], items::owned(kind, g) ? "보유중" : "미보유");
    else
        ui::set_text(item1_count[i], std::to_string(items::copies(kind, g)) + "/5");
    // The table held by spec_manager comes first; the loaded one is used when there is no manager
    // or its pointer is null.
    const data::item_table_edit* table = nullptr;
    if (auto* sm = spec_manager::Instance()) table = sm->itemTb_edit;
    ui::set_text(item1_attr[i], items::stat_text(kind, g, table ? *table : data::tables().item_table_edit));
    if (GameObject* gl = item1_grade[i]) {
        ui::set_text(gl, LVManaver::label(g));
        gl->rect.position = {-262, -36, 0};
        gl->rect.size = {155, 50};
        gl->add_text().font_size = 42;
    }
    // equipped_index is compared with the row directly, so it counts from 0 while the grade g
    // counts from 1.
    ui::set_sprite(item1_bt_equip[i], spr_bt[r == items::equipped_index(kind) ? 1 : 0]);
    set_combine_sprite(r, kind);
}

void tab_controler::draw_equipment_rows(int kind, bool set_merge_visibility) {
    const int rows = items::top_grade(kind);
    for (int r = 0; r < rows && static_cast<std::size_t>(r) < item1_img.size(); ++r) {
        // Only grades below the combine limit get the button: with a limit of 30, rows 0 to 28
        // (grades 1 to 29) show it and row 29 does not.
        if (set_merge_visibility) ui::show(item1_bt_merge[static_cast<std::size_t>(r)], r + 1 < items::combine_limit(kind));
        draw_row(kind, r);
    }
    // The hidden rows past the kind's grades.
    for (std::size_t r = static_cast<std::size_t>(rows); r < item1_img.size(); ++r) {
        ui::set_sprite(item1_img[r], entry(pictures(kind), 29));
        ui::set_image_color(item1_img[r], kBlack);
        ui::set_image_color(item1_bt_equip[r], kWhite);
        ui::set_image_color(item1_bt_merge[r], kWhite);
    }
}

// Row 0 of exl_supply holds the supply types and row 1 the food types, both indexed by type minus
// one. Names and effects are written first, then the totals that depend on the stock.
void tab_controler::draw_supply_page() {
    const int n = std::min<int>(items::kSupplyTypes, static_cast<int>(item2_name.size()));
    for (int k = 1; k <= n; ++k) {
        const auto& p = exl_supply->row(0, k - 1);
        ui::set_text(item2_name[static_cast<std::size_t>(k - 1)], p.name);
        ui::set_text(item2_attr[static_cast<std::size_t>(k - 1)], p.str_effect);
    }
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const auto& p = exl_supply->row(0, k - 1);
        const std::int32_t c = items::stock(items::kSupply, k);
        const int cap = capped(k) ? max_step_item[i] : 0;
        // The total is the effect of one piece times the stock: an effect of 0.5 with 12 pieces
        // gives 6, with the sign and unit of the type around it.
        ui::set_text(item2_total_attr[i], header(cap) + p.str_name + sign_of(k) +
                                              numToStr::general(p.effect * static_cast<double>(c)) + unit_of(k));
        std::string count = "x" + std::to_string(c) + "개";
        // The mark appears from the cap upwards; a cap of 0 means no limit and never earns it.
        if (cap > 0 && c >= cap) count += " <color=#FFB400>(MAX)</color>";
        ui::set_text(item2_count[i], count);
    }
}

// Same layout as the supply page, but food has no caps, and its totals are always a plus and a
// percentage.
void tab_controler::draw_food_page() {
    const int n = std::min<int>(items::kFoodTypes, static_cast<int>(item3_name.size()));
    for (int k = 1; k <= n; ++k) {
        const auto& p = exl_supply->row(1, k - 1);
        ui::set_text(item3_name[static_cast<std::size_t>(k - 1)], p.name);
        ui::set_text(item3_attr[static_cast<std::size_t>(k - 1)], p.str_effect);
    }
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const auto& p = exl_supply->row(1, k - 1);
        const std::int32_t c = items::stock(items::kFood, k);
        ui::set_text(item3_total_attr[i], header(0) + p.str_name + " +" + numToStr::general(p.effect * static_cast<double>(c)) + "%");
        ui::set_text(item3_count[i], "x" + std::to_string(c) + "개");
    }
}

// idx is the row, so the grade is idx + 1. A grade that is not owned is refused before anything
// changes. The choice is stored and saved before setSpec runs and Equipped is sent, so both find
// the new item in place.
void tab_controler::bt_equipment(int idx) {
    if (!gate()) return;
    const int kind = tab;
    if (!items::is_equipment(kind)) return;
    if (!items::owned(kind, idx + 1)) {
        refuse();
        return;
    }
    click();
    // Exactly one row may look equipped, so all the buttons are set again rather than just the
    // pressed one.
    for (std::size_t b = 0; b < item1_bt_equip.size(); ++b)
        ui::set_sprite(item1_bt_equip[b], spr_bt[static_cast<int>(b) == idx ? 1 : 0]);
    items::equip(kind, idx + 1);
    store::save();
    if (auto* sm = spec_manager::Instance()) sm->setSpec();
    events().emit(Equipped{kind, idx + 1});
    guide_hook_at(4);
}

// Combines copies of grade idx + 1 of the open kind. The copies are counted first so that a short
// stock gives the refusal sound; items::combine then has the last word, and unless it reports
// combined, nothing is saved or redrawn.
void tab_controler::bt_combine(int idx) {
    if (!gate()) return;
    if (auto* s = saveData::Instance()) s->compose = true;
    const int kind = tab;
    if (!items::is_equipment(kind)) return;
    const int n = idx + 1;
    if (items::copies(kind, n) < items::kCombineCopies) {
        refuse();
        return;
    }
    success();
    if (items::combine(kind, n) != items::Combine::combined) return;
    store::save();
    set_combine_sprite(idx, kind);
    set_combine_sprite(idx + 1, kind);
    // Only the pressed row and the next one are refreshed. If combining ever touched another
    // grade, that row would stay stale until the next full redraw. The range check covers a press
    // on the last row.
    for (int r : {idx, idx + 1}) {
        if (r < 0 || static_cast<std::size_t>(r) >= item1_img.size()) continue;
        const auto i = static_cast<std::size_t>(r);
        ui::set_image_color(item1_img[i], items::owned(kind, r + 1) ? kWhite : kBlack);
        ui::set_text(item1_count[i], std::to_string(items::copies(kind, r + 1)) + "/5");
        const data::item_table_edit* table = nullptr;
        if (auto* sm = spec_manager::Instance()) table = sm->itemTb_edit;
        ui::set_text(item1_attr[i], items::stat_text(kind, r + 1, table ? *table : data::tables().item_table_edit));
        ui::set_text(item1_grade[i], LVManaver::label(r + 1));
    }
}

// ---- the draw ----

int tab_controler::draw_count(int idx) { return data::garchar_draw_count(idx); }

int tab_controler::price(int kind, int idx) { return data::garchar_price(kind, idx); }

// Turns a grade into an index of the frame colours: 0 to 9 give 0, then each band of nine grades
// gives the next, so 10 gives 1, 20 gives 2 and 45 gives 4. Anything outside 0 to 45 falls back to
// 0.
int tab_controler::getGarcharBoxColor(int step) {
    if (step >= 0 && step <= 9) return 0;
    if (step >= 10 && step <= 18) return 1;
    if (step >= 19 && step <= 27) return 2;
    if (step >= 28 && step <= 36) return 3;
    if (step >= 37 && step <= 45) return 4;
    return 0;
}

std::string tab_controler::getMD5(std::string_view text) { return Communicator::getMD5(text); }

void tab_controler::open_garchar_menu() { ui::show(win_garchar_menu, true); }

void tab_controler::close_garchar_menu() {
    click();
    ui::show(win_garchar_menu, false);
}

void tab_controler::bt_garcher1(int num) { garcher_button(num, 1); }
void tab_controler::bt_garcher2(int num) { garcher_button(num, 2); }
void tab_controler::bt_garcher3(int num) { garcher_button(num, 3); }

// Opens the draw window for kind num and starts a draw of the given size. The connection and the
// balance are checked before the window is shown, so a draw that cannot be paid for leaves the
// player in the menu. play_garcher checks again because the repeat buttons call it directly.
void tab_controler::garcher_button(int num, int size) {
    // While a draw runs the buttons do nothing: the running draw keeps its kind and its panel.
    if (isGacharing) return;
    if (!gate()) return;
    // price() below and play_garcher both read the kind from tab, so it has to be set before them.
    tab = num;
    if (!garchar_lockChk::open(num)) {
        if (auto* l = garchar_lockChk::Instance()) l->check(num);
        return;
    }
    ask_upload();
    if (!online()) return;
    if (store::get(keys::ruby) < engine::BigInt(price(tab, size))) {
        short_of_rubies();
        return;
    }
    // Supply and food use the second group of repeat buttons and hide the rate table button.
    const bool stock = num == items::kSupply || num == items::kFood;
    ui::show(bt_garchar_pro_table, !stock);
    ui::show(grp_garchar_bt1, !stock);
    ui::show(grp_garchar_bt2, stock);
    ui::show(win_garchar, true);
    // Only supply and food results carry an effect text, so these labels are hidden for equipment
    // in the panel of 56.
    for (GameObject* e : txt_effect_garcher56) {
        ui::show(e, stock);
        if (stock) ui::set_text(e, "");
    }
    // ghachar_init takes the look of the slots from garchar_kind, so this must precede it.
    garchar_kind = tab;
    ghachar_init(size);
    play_garcher(size);
}

// Starts a draw of size idx for the kind in tab; both the menu and the repeat buttons end up here.
// A second press during a draw is dropped, which keeps one request and one reveal running at a
// time.
void tab_controler::play_garcher(int idx) {
    if (!gate()) return;
    if (isGacharing) return;
    const int kind = tab;
    const int cost = price(kind, idx);
    if (!online()) return;
    // A price of zero or less is refused like a short balance, so a kind or size without a price
    // cannot be drawn for free.
    if (cost <= 0 || store::get(keys::ruby) < engine::BigInt(cost)) {
        short_of_rubies();
        return;
    }
    // From here the close button is hidden and draws are blocked until end_draw. Each way out of
    // the routines has to reach end_draw, or the window could be neither closed nor used again.
    ui::show(bt_garchar_winClose, false);
    isGacharing = true;
    garchar_kind = kind;
    ghachar_init(idx);
    start_routine("getGarcharData", getGarcharData(idx, kind));
}

// Gathers the objects of one panel into slots and ties each to the place of its result. An idx
// other than 1, 2 or 3 gives an empty list.
std::vector<tab_controler::DrawSlot> tab_controler::slots_of(int idx) {
    std::vector<DrawSlot> out;
    if (idx == 1)
        out.push_back({slot_garcher1, img_garcher1, txt_garcher1, txt_effect_garcher1, garchar_effect1, &reulst1});
    auto many = [&](std::vector<GameObject*>& f, std::vector<GameObject*>& im, std::vector<GameObject*>& t,
                    std::vector<GameObject*>& e, std::vector<GameObject*>& b, std::vector<int>& res) {
        // The shortest list sets the number of slots, so a list that was not filled yields fewer
        // slots instead of a read past its end.
        const std::size_t n = std::min({f.size(), im.size(), t.size(), e.size(), b.size(), res.size()});
        for (std::size_t i = 0; i < n; ++i) out.push_back({f[i], im[i], t[i], e[i], b[i], &res[i]});
    };
    if (idx == 2) many(slot_garcher11, img_garcher11, txt_garcher11, txt_effect_garcher11, garchar_effect11, reulst11);
    if (idx == 3) many(slot_garcher56, img_garcher56, txt_garcher56, txt_effect_garcher56, garchar_effect56, reulst56);
    return out;
}

// Shows the panel for draw size idx and puts its slots back to the unrevealed state: a black
// picture, question marks and a result of -1. The caller sets garchar_kind first.
void tab_controler::ghachar_init(int idx) {
    ui::show(win_garcher1, false);
    ui::show(win_garcher11, false);
    ui::show(win_garcher56, false);
    if (idx == 1) ui::show(win_garcher1, true);
    if (idx == 2) ui::show(win_garcher11, true);
    if (idx == 3) ui::show(win_garcher56, true);
    const int e = garchar_kind - 1;
    // A kind outside 1 to 9 has no prepared look; the slots are still reset but keep their former
    // picture and layout.
    const bool known = e >= 0 && e < 9;
    const auto ue = static_cast<std::size_t>(known ? e : 0);
    for (DrawSlot& s : slots_of(idx)) {
        *s.result = -1;
        if (GameObject* img = s.img; img && known) {
            ui::set_sprite(img, sprite_garchar_kind[ue]);
            img->rect.position = position_garchar_kind[ue];
            const float sc = scale_garchar_kind[ue];
            img->scale = {sc, sc, 1};
            img->rect.size = {static_cast<float>(size_x_garchar_kind[ue]), static_cast<float>(size_y_garchar_kind[ue])};
            img->rotation = rotation_garchar_kind[ue];
        }
        ui::set_image_color(s.frame, kWhite);
        ui::show(s.img, true);
        ui::set_image_color(s.img, kBlack);
        ui::set_text(s.txt, "???");
        ui::set_text(s.effect, "");
    }
}

// The flag is tested even though the button is hidden during a draw, so a call from elsewhere
// cannot close the window in the middle of a reveal.
void tab_controler::win_garcher_close() {
    if (isGacharing) return;
    ui::show(win_garchar, false);
}

void tab_controler::end_draw() {
    isGacharing = false;
    ui::show(bt_garchar_winClose, true);
}

// Asks the server for the draw and judges the reply; rubies are taken and results stored only
// after the whole reply has passed. The kind comes in as a parameter because tab may change while
// the request is awaited.
engine::Routine tab_controler::getGarcharData(int idx, int kind) {
    const int count = draw_count(idx);
    // Joins the stock of every supply type in type order, for example "3. 0. 12"; the first one
    // gets no separator.
    std::string supplies;
    for (int k = 1; k <= items::kSupplyTypes; ++k)
        supplies += (k > 1 ? ". " : "") + std::to_string(store::get(keys::supply_cnt(k)));
    engine::log("tab!!! -> " + std::to_string(kind));
    engine::log("strSupply_cnt : " + supplies);
    // The view points into supplies, a local of this routine, which stays alive while the call is
    // awaited.
    auto r = co_await call(&Communicator::fn_garchar,
                           {{"count", count}, {"tab", kind}, {"supply_cnt", std::string_view(supplies)}},
                           {.check = false});
    engine::log("ok > " + r.text());
    // A duplicate login ends the draw without a message to the player and without counting the
    // guide step.
    if (r.failure() == CallFailure::dup) {
        engine::log("중복 접속으로 종료됩니다.");
        end_draw();
        co_return;
    }
    // "ok." and exactly as many grades (or types) as drawn, each one the kind can be drawn as.
    std::vector<int> drawn;
    bool ok = r && r->first_is("ok") && r->size() == 2;
    if (ok) {
        // The highest value the reply may contain: a grade for equipment, a type number for supply
        // and food. Values beyond it would have no valid entry to show or grant.
        const int top = items::is_equipment(kind) ? items::combine_limit(kind) : items::type_count(kind);
        for (const std::string& f : r->split_at(1, ",")) {
            // One bad field rejects the whole reply: "4,x,2" stops at x, and nothing is paid or
            // granted.
            auto v = parse_int(f);
            if (!v || *v < 1 || *v > top) {
                ok = false;
                break;
            }
            drawn.push_back(*v);
        }
        // The number of values must equal the number asked for, so eleven draws answered with ten
        // values fail.
        ok = ok && static_cast<int>(drawn.size()) == count;
    }
    if (ok) {
        // Taken only while the balance still covers the price; the items come all the same.
        const int cost = price(kind, idx);
        auto* g = goodsManager::Instance();
        if (g && store::get(keys::ruby) >= engine::BigInt(cost)) {
            // The counters that grow with a draw depend on its kind and count. They are added
            // together with the payment, so a draw that is not charged adds none of them.
            const data::GarcharGains gains = data::garchar_gains(kind, count);
            g->calcRuby(engine::BigInt(-cost));
            g->calcGarchar_count(gains.garchar_count);
            if (gains.garchar_point) g->calcGarchar_point(gains.garchar_point);
            g->calcAbility(gains.ability);
            if (gains.jjambab) g->calcJjambab(gains.jjambab);
            if (gains.energy_drink) g->calcDrink(gains.energy_drink);
        }
        std::vector<DrawSlot> slots = slots_of(idx);
        // garchar reads the grades through these pointers, so they must be written before it is
        // started.
        for (std::size_t i = 0; i < slots.size() && i < drawn.size(); ++i) *slots[i].result = drawn[i];
        // Sent before the reveal, so listeners hear of the draw while its items are not yet
        // granted.
        events().emit(Drawn{kind, count});
        start_routine("garchar", garchar(idx, kind));
    } else if (r && r->is("false")) {
        // The server answered that the rubies do not suffice; nothing is taken or granted, and the
        // buttons come back at once.
        refuse();
        if (auto* t = alert_toast::Instance()) t->alarm_system("[경고]\n\n루비가 부족합니다.");
        end_draw();
    } else {
        // Covers a call that failed as well as a reply that did not pass the checks. Neither the
        // balance nor the stock has changed at this point.
        refuse();
        if (auto* a = alertMessage::Instance()) a->showMessage("[알림]\n\n통신에 실패하였습니다.");
        end_draw();
    }
    guide_hook_at(3);
}

// Reveals one slot and also grants and saves its item, so it must be called exactly once per drawn
// item; a second call would grant it again. g is a grade for equipment and a type number for
// supply and food.
void tab_controler::show_slot(const DrawSlot& s, int kind, int g) {
    const bool stock = !items::is_equipment(kind);
    auto* lv = LVManaver::Instance();
    const auto tier = static_cast<std::size_t>(getGarcharBoxColor(g));
    if (lv && tier < lv->garchar_color.size()) ui::set_image_color(s.frame, lv->garchar_color[tier]);
    ui::set_text(s.txt, LVManaver::label(g));
    ui::set_sprite(s.img, entry(pictures(kind), g - 1));
    // ghachar_init gave every helmet slot the same height; now that the grade is known, the height
    // listed for it replaces that one.
    if (kind == 1 && s.img && g >= 1 && static_cast<std::size_t>(g) <= itme1_height.size())
        s.img->rect.size = {130, static_cast<float>(itme1_height[static_cast<std::size_t>(g - 1)])};
    items::grant(kind, g);
    store::save();
    if (stock) {
        ui::set_text(s.txt, "");
        // Supply and food have no grade to show, so the label is emptied and the short effect text
        // takes its place.
        ui::set_text(s.effect, exl_supply->row(kind == items::kSupply ? 0 : 1, g - 1).str_effect2);
        if (kind == items::kSupply) {
            // Supply frames are coloured by type instead of by grade band: types 4 to 6 red, type
            // 1 orange, the rest pale yellow. Food keeps the band colour set above.
            const Color c = g >= 4 && g <= 6 ? Color{1, 0, 0, 1}
                            : g == 1         ? Color{1, 133.0f / 255, 0, 1}
                                             : Color{1, 1, 146.0f / 255, 1};
            ui::set_image_color(s.frame, c);
        }
    }
}

// Reveals the slots in order with pauses between them, then hands over to finish_draw. Items are
// granted along the way by show_slot, not at the start.
engine::Routine tab_controler::garchar(int idx, int kind) {
    // The slots and their grades as the accepted reply left them; the draw buttons stay refused
    // until the end, so nothing rewrites them meanwhile.
    const std::vector<DrawSlot> slots = slots_of(idx);
    // The pause tables are indexed by draw size minus one, so idx has to be 1, 2 or 3.
    const auto size = static_cast<std::size_t>(idx - 1);
    if (idx == 1) co_await engine::wait(kFirstSlotWait);
    // The two larger draws publish the slot being revealed in a member, which returns to 0 at the
    // end; the single draw has none.
    int* cursor = idx == 2 ? &nowGarcharCnt11 : idx == 3 ? &nowGarcharCnt56 : nullptr;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (cursor) *cursor = static_cast<int>(i);
        const DrawSlot& s = slots[i];
        const int g = *s.result;
        // Must be asked before show_slot, which grants the item and makes it owned. When a new
        // grade comes up twice in one draw, only its first slot counts as fresh and gets the
        // burst.
        const bool fresh = items::is_equipment(kind) ? !items::owned(kind, g) : items::stock(kind, g) == 0;
        if (fresh) {
            // Stopping first lets the burst start from the beginning even if it is still playing
            // from an earlier draw.
            ui::stop_effect(s.burst);
            ui::play_effect(s.burst);
            co_await engine::wait(kNewItemPause[size]);
        }
        show_slot(s, kind, g);
        ui::set_image_color(s.img, kWhite);
        // There is no pause after the last slot, so the buttons return as soon as it is shown.
        if (i + 1 < slots.size()) co_await engine::wait(kSlotWait[size]);
    }
    if (cursor) *cursor = 0;
    finish_draw(kind);
}

// Unlocks the window, redraws the item page with the new stock and, for equipment, offers a better
// item. click_tab also puts tab back on the drawn kind, so the repeat buttons go on with the same
// one.
void tab_controler::finish_draw(int kind) {
    end_draw();
    click_tab(kind);
    if (!items::is_equipment(kind)) return;
    // A result of 0 means there is nothing to offer.
    const int n = auto_equipment::best_item(kind);
    if (n == 0) return;
    // equipment_kind is dereferenced without a test, which relies on the return above for kinds
    // that are not equipment.
    engine::log("has_" + std::string(keys::word(*items::equipment_kind(kind))) + " " + std::to_string(n) +
                "가 장착된 장비 " + std::to_string(items::equipped_grade(kind)) + "보다 높습니다.");
    // The offer appears only while the stored auto-equip setting is 1; otherwise the better item
    // is just logged.
    if (store::get(keys::auto_equip) != 1) return;
    if (auto* ae = auto_equipment::Instance()) ui::show(ae->win_auto_equip, true);
}

}  // namespace game
