/*
 * Runs a register in which a player gives up five graded items of one kind to raise an entry's
 * stored count. tab_coll_degre() draws a page from the table, the counts and the copies held. A
 * row's button only remembers the row and asks; ok_regist() then tests the need, and regist_item()
 * consumes the items, raises the count and redraws. The chosen page and row are shared between
 * these steps and count from 1, while the table and the widget arrays count from 0.
 * setCollectAttr() separately loads each entry's bonus from the table.
 */
#include "game/collection/collection.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "common/data/loader.hpp"
#include "common/keys/collection.hpp"
#include "engine/base/log.hpp"
#include "game/battle/battle_util.hpp"
#include "game/core/LVManaver.hpp"
#include "game/core/itemSpriManager.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/saveData.hpp"
#include "game/core/store.hpp"
#include "game/items/item_model.hpp"
#include "game/items/tab_controler.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::BigInt;
using engine::Color;
using engine::GameObject;
using Row = data::row::collection_table;

// The five kinds an entry may name: item kind number, and the picture size (0 x 0: as laid out;
// a helmet's height comes from helmet_height). Sizes are half the art's, to fit the tab.
struct RegisterKind {
    const char* word;
    // Number under which the copies, the grade limit, the consumption and the pictures of this
    // kind are looked up.
    int kind;
    float w, h;
};
constexpr RegisterKind kKinds[] = {
    {"helmet", 1, 65, 0}, {"jjokki", 2, 78.75f, 67.5f}, {"gun", 3, 68.55f, 40.65f}, {"hand", 4, 0, 0}, {"foot", 5, 0, 0}};
constexpr float kItemSide = 64;

// The table's word must match exactly, upper and lower case included. Null means the row can be
// neither judged nor registered, and callers test for it.
const RegisterKind* register_kind(const std::string& word) {
    for (const auto& k : kKinds)
        if (word == k.word) return &k;
    return nullptr;
}


// Takes page and order from 1 and shifts both: page 2, order 3 reads sheet 1, row 2. Null when
// there is no table or no such row.
const Row* entry_row(const data::collection_table* t, int page, int order) {
    return t ? t->find(page - 1, order - 1) : nullptr;
}

// The index is not checked; j must lie in 0 to kItems - 1.
int grade_of(const Row& r, int j) {
    const int g[collection::kItems] = {r.item1_lv, r.item2_lv, r.item3_lv, r.item4_lv, r.item5_lv};
    return g[j];
}

// The need rule of a row: item j is covered when the copies of its grade reach the number of
// times that grade is listed in the row. A grade outside the kind's range (broken data) is never
// covered.
struct Need {
    std::array<bool, collection::kItems> covered{};
    // True only when every item is covered; a Need that was not worked out says no.
    bool all = false;
};
// Grades 3, 3, 3, 5, 5 with three copies of grade 3 and one of grade 5: the first three items are
// covered, the last two are not since two copies are needed, and all is false. Comparing with the
// listed number matters because regist_item() consumes once per listed item.
Need need_of(const Row& r, const RegisterKind& k) {
    Need n;
    n.all = true;
    const int top = items::combine_limit(k.kind);
    for (int j = 0; j < collection::kItems; ++j) {
        const int g = grade_of(r, j);
        int listed = 0;
        for (int i = 0; i < collection::kItems; ++i) listed += grade_of(r, i) == g ? 1 : 0;
        n.covered[static_cast<std::size_t>(j)] = g >= 1 && g <= top && items::copies(k.kind, g) >= listed;
        n.all = n.all && n.covered[static_cast<std::size_t>(j)];
    }
    return n;
}

// A stored count, never below 0 (a broken store).
std::int32_t count_of(int entry) { return std::max(0, store::get(keys::collect(entry))); }

// The length limit cuts an overlong number short instead of writing past the buffer.
std::string fixed2(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

void toast(const std::string& m) { battle::toast(&alert_toast::alarm_msg, m); }

}  // namespace

// Builds all widgets once and keeps them in arrays by row, so changing the page rewrites the same
// rows. No table data is drawn here; that begins in start().
collection& collection::create(GameObject& parent) {
    GameObject& obj = parent.add_child("collection");
    collection& c = obj.add_component<collection>();
    c.excel_collect = &data::tables().collection_table;

    constexpr float kW = 720, kH = 390;
    GameObject& win = ui::place(obj, "win_collection", 0, 0, kW, kH);
    win.add_image("box_popup");
    c.window_ = &win;
    // The title leaves the top right to the collection tab's strip.
    c.txt_title = &ui::label(win, "txt_title", -110, kH / 2 - 18, kW - 220, 34, 24, engine::Text::Align::Center);
    for (int p = 0; p < kPages; ++p) {
        GameObject& b = ui::button(win, "bt_degree" + std::to_string(p + 1), std::to_string(p + 1) + "등급",
                                   -kW / 2 + 40 + 80 * static_cast<float>(p), kH / 2 - 56, [&c, p] { c.tab_coll_degre(p); },
                                   76, 38, c.spr_buy[0]);
        if (auto* t = b.find_child("txt"); t && t->text()) t->text()->font_size = 18;
        c.bt_degree[static_cast<std::size_t>(p)] = &b;
    }
    ui::List& list = ui::List::create(win, "list", 0, -38, kW, kH - 80, 124, 4);
    // Array slots use r from 0, while the button passes r + 1, the order that entry_row() and
    // regist_item() expect.
    for (int r = 0; r < kRows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        GameObject& row = list.add_row("row" + std::to_string(r + 1));
        ui::full(row, "bg").add_image("box_row");
        c.txt_ett[i] = &ui::label(row, "txt_ett", -268, 26, 176, 60, 18);
        c.txt_count[i] = &ui::label(row, "txt_count", -268, -32, 176, 48, 16);
        GameObject& done = ui::label(row, "txt_complete", -215, 52, 70, 22, 16, engine::Text::Align::Right);
        done.text()->text = "완료";
        done.text()->color = Color::rgba8(255, 214, 64, 255);
        // Hidden until a drawing finds the count at or above the row's maximum.
        done.set_active(false);
        c.txt_complete[i] = &done;
        for (int j = 0; j < kItems; ++j) {
            const auto jj = static_cast<std::size_t>(j);
            // Item centres fall at -136, -60, 16, 92 and 168; pictures of 64 leave 12 between
            // them.
            const float x = -136 + 76 * static_cast<float>(j);
            c.img_item[i][jj] = &ui::image(row, "img_item" + std::to_string(j + 1), "white", x, 20, kItemSide, kItemSide);
            c.txt_item_kind[i][jj] = &ui::label(row, "txt_item" + std::to_string(j + 1) + "_kind", x, -28, 74, 22, 15,
                                                engine::Text::Align::Center);
            c.txt_item_dgree[i][jj] = &ui::label(row, "txt_item" + std::to_string(j + 1) + "_dgree", x, -48, 74, 22, 16,
                                                 engine::Text::Align::Center);
        }
        GameObject& bt = ui::button(row, "bt_buy", "등록", 292, 24, [&c, r] { c.bt_regist(r + 1); }, 120, 54, c.spr_buy[0]);
        if (auto* t = bt.find_child("txt"); t && t->text()) t->text()->font_size = 22;
        c.bt_buy[i] = &bt;
        c.slider_complete[i] = &ui::bar(row, "slider_complete", "bar_fill", 292, -22, 120, 14, 0);
        c.slider_txt[i] = &ui::label(row, "slider_txt", 292, -44, 120, 22, 16, engine::Text::Align::Center);
        // Added last and as large as the row, so the level-up flash covers everything else in it.
        GameObject& badge = ui::full(row, "obj_levelup");
        badge.add_image("white");
        badge.set_active(false);
        c.obj_levelup[i] = &badge;
        c.txt_levelup[i] = &ui::label(badge, "txt_levelup", 0, 0, kW, 60, 38, engine::Text::Align::Center);
    }

    // Hung under the parent, not under the register's window, which is moved into the collection
    // tab later.
    GameObject& ask = ui::window(parent, "win_regidit", 520, 300, ui::Back::popup);
    GameObject& ask_panel = ui::panel_of(ask);
    ui::text(ask_panel, "txt_msg", "장비를 등록하시겠습니까?\n(등록한 장비는 사라집니다.)", 40, 460, 140, 26);
    ui::button(ask_panel, "bt_ok", "확인", -110, -90, [&c] { c.ok_regist(); }, 180, 70);
    ui::button(ask_panel, "bt_cancel", "취소", 110, -90, [&c] { c.cancle_regist(); }, 180, 70, "bt_no");
    c.win_regidit = &ask;

    GameObject& fail = ui::window(parent, "win_regidit_fail", 520, 260, ui::Back::popup);
    GameObject& fail_panel = ui::panel_of(fail);
    ui::text(fail_panel, "txt_msg", "장비가 부족합니다.", 30, 460, 100, 26);
    ui::button(fail_panel, "bt_ok", "확인", 0, -70, [&c] { c.ok_regist_fail(); }, 180, 70);
    c.win_regidit_fail = &fail;
    return c;
}

void collection::start() {
    // Full heights by helmet grade, grade 1 first. Set before the first drawing below, which reads
    // them.
    helmet_height = {101, 114, 93, 96, 79, 79, 89, 109, 118, 122, 111, 123, 118, 106, 99,
                     123, 126, 123, 125, 92, 92, 113, 144, 130, 130, 121, 128, 115, 115, 122};
    if (auto* tm = tab_manager::Instance(); tm && window_) tm->attach(tab_manager::kCollection, *window_);
    // Copies can change while another tab is open, so coming back redraws the page last chosen.
    on_tab_ = events().on<TabOpened>([this](const TabOpened& t) {
        if (t.idx == tab_manager::kCollection) tab_coll_degre(nowTab - 1);
    });
    tab_coll_degre(0);
}

// Redraws the whole page, with idx counted from 0. An index out of range changes nothing, so
// nowTab stays valid.
void collection::tab_coll_degre(int idx) {
    if (idx < 0 || idx >= kPages) return;
    nowTab = idx + 1;
    for (int p = 0; p < kPages; ++p) {
        if (auto* b = bt_degree[static_cast<std::size_t>(p)]) ui::set_sprite(b, spr_buy[p == idx ? 1 : 0]);
    }
    ui::set_text(txt_title, std::to_string(idx + 1) + "등급 아이템 수집 현황");
    const auto* spr = itemSpriManager::Instance();
    for (int r = 0; r < kRows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const Row* row = entry_row(excel_collect, nowTab, r + 1);
        if (!row) continue;
        // Entries are numbered through all pages from 1: the first row of page 2 is kRows + 1.
        // regist_item() must compute the same number, or it would raise another entry's count.
        const std::int32_t c = count_of(idx * kRows + r + 1);
        const double max = row->max;
        ui::set_text(txt_ett[i], row->str_effect + "\n+" + numToStr::format(BigInt::from_cell(row->effect)) + "증가");
        ui::set_text(txt_count[i], "등록 횟수 : " + std::to_string(c) + "회\n(MAX : " + numToStr::general(max) + "회)");
        ui::show(txt_complete[i], max <= c);
        // A maximum of 0 gives an empty bar instead of a division by zero. With 3 of 8 registered
        // the part is 0.375 and the text reads 37.50%.
        const double part = max > 0 ? c / max : 0;
        ui::set_bar(slider_complete[i], static_cast<float>(part));
        ui::set_text(slider_txt[i], fixed2(part * 100) + "%");
        for (int j = 0; j < kItems; ++j) {
            const auto jj = static_cast<std::size_t>(j);
            ui::set_text(txt_item_kind[i][jj], row->kind_name);
            ui::set_text(txt_item_dgree[i][jj], LVManaver::label(grade_of(*row, j)));
        }
        const RegisterKind* k = register_kind(row->kind);
        if (!k) continue;  // not a register kind: its pictures and button keep what they showed
        const Need need = need_of(*row, *k);
        const auto* pics = itemSpriManager::pictures(k->kind);
        for (int j = 0; j < kItems; ++j) {
            const auto jj = static_cast<std::size_t>(j);
            const int g = grade_of(*row, j);
            GameObject* img = img_item[i][jj];
            static const std::string kNone = "white";
            ui::set_sprite(img, pics && spr ? battle::at(*pics, g - 1, kNone) : kNone);
            if (img && k->w > 0) {
                // Grade 1 has height 101 and is drawn 50.5 high at the fixed width; kinds with
                // their own height skip the table.
                const float h = k->h > 0 ? k->h : static_cast<float>(battle::at(helmet_height, g - 1, 122)) / 2;
                img->rect.size = {k->w, h};
            }
            // The picture is multiplied by this colour: white leaves it as it is, black turns an
            // uncovered item into a silhouette.
            ui::set_image_color(img, need.covered[jj] ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1});
        }
        // The sprite shows only whether the items suffice. The button still takes clicks, and
        // ok_regist() and regist_item() make the decision.
        ui::set_sprite(bt_buy[i], spr_buy[need.all ? 1 : 0]);
    }
}

// Consumes nothing yet; the row is remembered for ok_regist(), as the confirm window does not know
// which row opened it.
void collection::bt_regist(int order) {
    nowOrder = order;
    ui::show(win_regidit, true);
}

void collection::ok_regist() {
    ui::show(win_regidit, false);
    const Row* row = entry_row(excel_collect, nowTab, nowOrder);
    const RegisterKind* k = row ? register_kind(row->kind) : nullptr;
    if (!k) return;
    // Tested on confirmation, not taken from the last drawing, since the copies held may differ by
    // then.
    if (need_of(*row, *k).all)
        regist_item(nowTab, nowOrder);
    else
        open_win_regist_fail("");
}

void collection::cancle_regist() { ui::show(win_regidit, false); }

void collection::ok_regist_fail() { ui::show(win_regidit_fail, false); }

void collection::open_win_regist_fail(const std::string&) {
    toast("장비가 부족합니다.");
    battle::sound(&Sound::PlayButtonArt2);
}

// Does not test the need itself: the caller must have found every item covered, as ok_regist()
// does.
void collection::regist_item(int page, int order) {
    const Row* row = entry_row(excel_collect, page, order);
    const RegisterKind* k = row ? register_kind(row->kind) : nullptr;
    // A missing row leaves k null too, so row is valid after this line.
    if (!k || order < 1 || order > kRows) return;
    const int entry = (page - 1) * kRows + order;
    const std::int32_t c = count_of(entry);
    // Refused before anything is consumed, so a click on a finished entry costs no items.
    if (row->max <= c) {
        toast("이미 수집이 완료되었습니다.");
        battle::sound(&Sound::PlayButtonArt2);
        return;
    }
    for (int j = 0; j < kItems; ++j) items::consume(k->kind, grade_of(*row, j));
    store::save();
    // Clicks the tab already chosen there, now that copies have been consumed.
    if (auto* tc = tab_controler::Instance()) tc->click_tab(tc->tab);
    store::set(keys::collect(entry), c + 1);
    store::save();
    // After the count is stored, so that the new count, bar and covered items are drawn.
    tab_coll_degre(page - 1);
    if (auto* s = saveData::Instance()) s->compose = true;
    start_routine(levelUp(order - 1));
    toast("장비가 등록되었습니다.");
    battle::sound(&Sound::PlayButton1);
}

// Flashes the badge of one row, obj counted from 0. An index out of range yields null handles
// instead of reading past the arrays.
engine::Routine collection::levelUp(int obj) {
    engine::ObjectHandle badge(battle::at(std::vector<GameObject*>(obj_levelup.begin(), obj_levelup.end()), obj,
                                          static_cast<GameObject*>(nullptr)));
    engine::ObjectHandle label(obj >= 0 && obj < kRows ? txt_levelup[static_cast<std::size_t>(obj)] : nullptr);
    ui::show(badge, true);
    ui::set_image_color(badge, Color::rgba8(237, 238, 109, 198));
    // Fades from alpha 198 to 80 in 0.35 seconds, the same time as the wait below; a shorter wait
    // would hide the badge in mid-fade.
    if (auto* b = badge.get()) battle::tweens().to(*b, engine::TweenProp::ImageAlpha, 80.0f / 255.0f, 0.35);
    ui::set_text(label, "LEVEL UP");
    ui::set_text_color(label, Color::rgba8(254, 255, 186, 255));
    co_await engine::wait(0.35);
    ui::show(badge, false);
}

// Stores each entry's bonus for a single registration, at its entry number minus 1. The
// registration counts play no part here, and an entry without a table row keeps its former value.
void collection::setCollectAttr() {
    if (!excel_collect) return;
    const auto& t = *excel_collect;
    for (int d = 0; d < kPages; ++d)
        for (int r = 0; r < kRows; ++r)
            if (const Row* row = t.find(d, r))
                collect_attr[static_cast<std::size_t>(d * kRows + r)] = BigInt::from_cell(row->effect);
}

}  // namespace game
