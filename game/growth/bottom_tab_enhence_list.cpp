/*
 * Runs the list of nine stats that are raised with gold, from the press on a buy button to the
 * redrawn row. A press starts payItem, which pays, stores the new level and redraws, then starts
 * itself again while the button is held. Levels and the discount item count live in the store and
 * are read through inputs(), which caches them until the store's revision moves. Prices, row
 * states and formatted numbers are cached on top of that, so a held button redoes little work each
 * step. Stat indexes run from 0, while the store keys run from 1.
 */
#include "game/growth/bottom_tab_enhence_list.hpp"

#include <algorithm>
#include <bit>
#include <string>

#include "common/data/cell.hpp"
#include "game/battle/battle_util.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/events.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/saveData.hpp"
#include "game/core/store.hpp"
#include "game/growth/level_flash.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::BigInt;
using engine::Color;
using engine::GameObject;
using Row = data::row::enhence;

const Color kMaxRed = Color::rgba8(255, 69, 69, 255);

// What each row reads of a table row: its price and its shown chance (rows 7 and 8 show none).
constexpr double Row::*kPrice[bottom_tab_enhence_list::kStats] = {
    &Row::price_atk,      &Row::price_cri,      &Row::price_pass,  &Row::price_head,     &Row::price_cri_pro,
    &Row::price_pass_pro, &Row::price_head_pro, &Row::price_super, &Row::price_super_pro};
// A null entry means the row has no chance line; draw_row tests for it before reading the column.
constexpr float Row::*kChance[bottom_tab_enhence_list::kStats] = {
    &Row::pro_atk, &Row::pro_cri, &Row::pro_pass, &Row::pro_head, &Row::pro_cri_pro, &Row::pro_pass_pro,
    &Row::pro_head_pro, nullptr, nullptr};

// The locked rows: the overlay that covers each, the stat whose cap opens it, its hint.
struct Lock {
    int row;
    int opened_by;
    const char* hint;
};
// Kept in ascending row order, because create fills obj_lock in that order and draw_row finds the
// overlay by the position in this table. Stat 4 at its cap opens rows 2 and 5, stat 5 opens 3 and
// 6, and stat 6 opens 7 and 8.
constexpr Lock kLocks[6] = {{2, 4, ""},
                            {3, 5, "관통 확률 100% 달성 시 오픈"},
                            {5, 4, "치명타 확률 100% 달성 시 오픈"},
                            {6, 5, "관통 확률 100% 달성 시 오픈"},
                            {7, 6, "헤드샷 확률 100% 달성 시 오픈"},
                            {8, 6, "헤드샷 확률 100% 달성 시 오픈"}};
// Null means the row can never be locked.
const Lock* lock_of(int row) {
    for (const Lock& l : kLocks)
        if (l.row == row) return &l;
    return nullptr;
}

// The labels around the number of each row's value text (row 0's next text reads "공격력 +" and
// the number).
struct Label {
    const char* before;
    const char* after;
};
constexpr Label kLabels[bottom_tab_enhence_list::kStats] = {
    {"", ""},           {"공격력의 x", "배"},    {"치명타의 x", "배"},  {"관통의 x", "배"},
    {"치명타 확률 ", "%"}, {"관통 확률 ", "%"}, {"헤드샷 확률 ", "%"}, {"헤드샷의 x", "배"},
    {"슈퍼 공격력 확률 ", "%"}};

// What row idx reads of a table row for its value text, widened to a double (exactly).
double value_of(int idx, const Row& r) {
    switch (idx) {
        case 0: return r.atk;
        case 1: return r.cri;
        case 2: return r.pass;
        case 3: return r.head;
        case 4: return r.cri_pro;
        case 5: return r.pass_pro;
        case 6: return r.head_pro;
        case 7: return r.super;
        case 8: return r.super_pro;
        default: return 0;
    }
}

// The number of row idx's value text for a value read by value_of: the big-number text for the
// attack, the general format of the column's own type for the others.
std::string number_text(int idx, double v) {
    using G = numToStr;
    // The cast back to float restores the column's value exactly, so the text does not show extra
    // digits that come from the widening.
    switch (idx) {
        case 0: return G::format(data::to_big(v));
        case 1:
        case 4:
        case 5:
        case 6: return G::general(static_cast<float>(v));
        default: return G::general(v);
    }
}

// Row 4 with the number "12.5" gives "치명타 확률 12.5%". Only row 0 has a different wording for its
// next value.
std::string value_text(int idx, std::string_view number, bool next) {
    std::string t(idx == 0 && next ? "공격력 +" : kLabels[idx].before);
    t.append(number).append(kLabels[idx].after);
    return t;
}

GameObject* at(const std::vector<GameObject*>& v, int i) { return battle::at(v, i, static_cast<GameObject*>(nullptr)); }

}  // namespace

// Builds the rows and fills the widget vectors in step, so that index r means the same stat in
// each of them. obj_lock is the exception: it has entries for lockable rows only.
bottom_tab_enhence_list& bottom_tab_enhence_list::create(GameObject& page) {
    GameObject& obj = ui::full(page, "bottom_tab_enhence_list");
    auto& list = obj.add_component<bottom_tab_enhence_list>();
    const float w = page.rect.size.x, h = page.rect.size.y;
    ui::List& rows = ui::List::create(obj, "list", 0, 0, w, h, kRowHeight, 4);
    int lock = 0;
    for (int r = 0; r < kStats; ++r) {
        GameObject& row = rows.add_row("row" + std::to_string(r + 1));
        ui::full(row, "bg").add_image("box_row");
        // Under the texts: a locked row still shows its name, level, hint and price.
        if (lock_of(r)) {
            GameObject& l = ui::full(row, "obj_lock");
            l.add_image("lock_bg").color = Color::rgba8(0, 0, 0, 150);
            ui::image(l, "img_lock", "icon_lock", w / 2 - 105, 12, 56, 56);
            // Counts lockable rows, not all rows: row 5 is the third of them and lands in slot 2,
            // the same position it has in kLocks.
            list.obj_lock[static_cast<std::size_t>(lock++)] = &l;
        }
        list.obj_weapon_img.push_back(&ui::image(row, "obj_weapon_img", "enhence_icon_" + std::to_string(r + 1),
                                                 -w / 2 + 52, 0, 76, 76));
        list.obj_weapon_name_txt.push_back(&ui::label(row, "obj_weapon_name_txt", -w / 2 + 210, 30, 220, 36, 26));
        list.obj_weapon_lv_txt.push_back(&ui::label(row, "obj_weapon_lv_txt", -w / 2 + 210, -4, 220, 32, 24));
        list.obj_now_pro_txt.push_back(&ui::label(row, "obj_now_pro_txt", -w / 2 + 210, -36, 220, 28, 20));
        list.obj_now_lv_txt.push_back(&ui::label(row, "obj_now_lv_txt", 20, 20, 240, 36, 24));
        list.obj_next_lv_txt.push_back(&ui::label(row, "obj_next_lv_txt", 20, -20, 240, 36, 22));
        // The buy button: held down it buys on, so it takes the pointer itself.
        GameObject& bt = ui::image(row, "obj_buy_button", "bt_ok", w / 2 - 105, 14, 170, 60);
        ui::text(bt, "txt", "강화", 0, 170, 60, 28);
        auto& ph = bt.add_pointer_handler();
        // PointerDown records the hold and payTobuy makes the first attempt. The repeats come from
        // payItem, which looks at the recorded hold after each step.
        ph.on_down = [&list, r](engine::Vec2) {
            list.PointerDown(r);
            list.payTobuy(r);
        };
        ph.on_up = [&list, r](engine::Vec2) { list.PointerUp(r); };
        list.obj_buy_button.push_back(&bt);
        list.obj_price_txt.push_back(&ui::label(row, "obj_price_txt", w / 2 - 105, -34, 200, 30, 22,
                                            engine::Text::Align::Center));
        GameObject& flash = ui::full(row, "obj_levelup");
        flash.add_image("white");
        list.obj_levelup.push_back(&flash);
        list.txt_levelup.push_back(&ui::label(flash, "txt_levelup", 0, 0, w, kRowHeight, 40, engine::Text::Align::Center));
    }
    return list;
}

// The caps have to be in place before the first draw, because at_top and locked compare against
// them. The number units are likewise set up before any text is formatted.
void bottom_tab_enhence_list::start() {
    enhenceLvMax = {enhenceLv1Max, enhenceLv2Max, enhenceLv3Max, enhenceLv4Max, enhenceLv5Max,
                    enhenceLv6Max, enhenceLv7Max, enhenceLv8Max, enhenceLv9Max};
    ButtonDown.fill(false);
    bool_btDown = false;
    if (auto* n = numToStr::Instance()) n->setUnit();
    set_enhence_init();
    for (GameObject* f : obj_levelup) ui::show(f, false);
}

// Returns the nine levels and the count of supply item 10 from a cache that is refreshed when the
// watched keys change. The result refers to that cache, so a later call can change its values;
// copy what must outlive a store write.
const bottom_tab_enhence_list::Inputs& bottom_tab_enhence_list::inputs() const {
    static constexpr auto kNames = [] {
        std::array<keys::Key<std::int32_t>, kStats + 1> k{
            keys::enhence_lv(1), keys::enhence_lv(2), keys::enhence_lv(3), keys::enhence_lv(4), keys::enhence_lv(5),
            keys::enhence_lv(6), keys::enhence_lv(7), keys::enhence_lv(8), keys::enhence_lv(9), keys::supply_cnt(10)};
        return k;
    }();
    static const std::array<std::string_view, kStats + 1> kViews = [] {
        std::array<std::string_view, kStats + 1> v;
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = kNames[i].name();
        return v;
    }();
    InputsSeen& seen = inputs_seen_;
    engine::Prefs& prefs = store::prefs();
    // The watch is registered anew when the store object differs or no longer knows the group.
    // Clearing seen.store then forces a full read below, even if the new revision happens to equal
    // the old one.
    if (seen.store != &prefs || seen.group >= prefs.watch_count()) {
        seen.group = prefs.watch(kViews);
        seen.store = nullptr;
    }
    const std::uint64_t revision = prefs.watch_revision(seen.group);
    if (seen.store == &prefs && seen.revision == revision) return seen.values;
    const auto ints = prefs.watched_ints(seen.group);
    std::array<std::int32_t, kStats + 1> now;
    // If the watched values do not come back in the expected number, each key is read singly
    // instead. The last slot is the item count, the ones before it are the levels.
    for (std::size_t i = 0; i < now.size(); ++i)
        now[i] = ints.size() == now.size() ? ints[i] : store::get(prefs, kNames[i]);
    std::copy_n(now.begin(), kStats, seen.values.level.begin());
    seen.values.supply10 = now[kStats];
    seen.store = &prefs;
    seen.revision = revision;
    return seen.values;
}

// An index out of range gives 0, which is below the first real level, 1.
int bottom_tab_enhence_list::level(int idx) const {
    return idx < 0 || idx >= kStats ? 0 : inputs().level[static_cast<std::size_t>(idx)];
}

BigInt bottom_tab_enhence_list::discounted(const BigInt& p, int supply10) {
    // Past the limit the item window names, more items take nothing more off: the price never
    // falls to nothing (or below, which would pay gold for a purchase).
    const int s = std::clamp(supply10, 0, kDiscountItems);
    if (s == 0) return p;
    // Each item takes 0.7 % off. With 3 items a price of 10000 becomes 10000 - 10000 * 21 / 1000 =
    // 9790. Multiplying before dividing keeps small prices from losing the discount to rounding
    // more than needed.
    return p - p * BigInt(7 * s) / BigInt(1000);
}

// Price of the next step for a stat, kept until its level, the item count or the table changes.
// The level must have a table row, so callers ask at_top first; an index out of range costs 0. The
// result refers to the cache entry and changes when the price is next worked out for that stat.
const BigInt& bottom_tab_enhence_list::price(int idx) const {
    static const BigInt kNone(0);
    if (idx < 0 || idx >= kStats) return kNone;
    const Inputs& in = inputs();
    const int lv = in.level[static_cast<std::size_t>(idx)];
    PriceSeen& seen = price_seen_[static_cast<std::size_t>(idx)];
    if (seen.table == en_table && seen.level == lv && seen.supply10 == in.supply10) return seen.price;
    const Row& r = en_table->row(lv - 1);
    seen.price = discounted(data::to_big(r.*kPrice[idx]), in.supply10);
    seen.table = en_table;
    seen.level = lv;
    seen.supply10 = in.supply10;
    return seen.price;
}

// Level l stands on table row l - 1 and the next level on row l, and both must exist for a
// purchase. With a table of 50 rows level 50 is therefore the top, even if the configured cap is
// higher.
bool bottom_tab_enhence_list::at_top(int idx) const {
    if (idx < 0 || idx >= kStats) return true;
    const int l = level(idx);
    // A level the table has no row for (a short table, a broken store) is bought no further.
    return l >= enhenceLvMax[static_cast<std::size_t>(idx)] || l < 1 || !en_table->find(0, l - 1) ||
           !en_table->find(0, l);
}

// Compares with the configured cap rather than at_top, so an opener stopped early by a short table
// does not unlock the row.
bool bottom_tab_enhence_list::locked(int idx) const {
    const Lock* l = lock_of(idx);
    return l && level(l->opened_by) < enhenceLvMax[static_cast<std::size_t>(l->opened_by)];
}

// The hold is recorded only when the connection check returns 1. Without it payItem does not
// repeat, so the press makes a single attempt.
void bottom_tab_enhence_list::PointerDown(int idx) {
    if (idx < 0 || idx >= kStats) return;
    auto* com = Communicator::Instance();
    if (!com || com->chkInternet() != 1) return;
    ButtonDown[static_cast<std::size_t>(idx)] = true;
    bool_btDown = true;
}

void bottom_tab_enhence_list::PointerUp(int idx) {
    if (idx < 0 || idx >= kStats) return;
    ButtonDown[static_cast<std::size_t>(idx)] = false;
    bool_btDown = false;
}

// The compose flag is set before the tab check, so it is set even when no purchase starts.
void bottom_tab_enhence_list::payTobuy(int idx) {
    if (idx < 0 || idx >= kStats) return;
    if (auto* s = saveData::Instance()) s->compose = true;
    auto* tm = tab_manager::Instance();
    if (tm && tm->int_nowtab == tab_manager::kEnhence) start_routine("payItem", payItem(idx));
}

// One attempt to buy, followed by the next one if the button is still held. The new level is
// stored before the redraw, since the redraw reads the store to find out which rows changed.
engine::Routine bottom_tab_enhence_list::payItem(int idx) {
    const bool below = !at_top(idx);
    bool counts = true;
    if (below) {
        // This refers to the price cache, so it is used up before the level is raised; asking for
        // the price at the new level would overwrite it.
        const BigInt& cost = price(idx);
        if (store::get(keys::gold) < cost) {
            levelUp(idx, 2);
            battle::toast(&alert_toast::alarm_msg, "골드가 부족합니다.");
            counts = false;
        } else {
            if (auto* g = goodsManager::Instance()) g->calcGold(-cost);
            levelUp(idx, 0);
            // The level is read again and raised by one, then stored under the key counted from 1:
            // stat 4 is kept in enhence_lv(5).
            const int l = level(idx) + 1;
            store::set(keys::enhence_lv(idx + 1), l);
            store::save();
            events().emit(GoldStatBought{idx, l});
        }
    } else {
        levelUp(idx, 1);
        battle::toast(&alert_toast::alarm_msg, "이미 최고 단계입니다.");
    }
    // A press on a stat already at its top still counts for the guide, so a player who maxed it
    // earlier is not stuck at that step. A press refused for lack of gold does not count.
    if (counts) {
        const int guide = store::get(keys::guide);
        if ((idx == 0 && guide == 0) || (idx == 1 && guide == 6) || (idx == 4 && guide == 7)) {
            store::add(keys::guide_amount, 1);
            events().emit(GuideProgress{store::get(keys::guide)});
            store::save();
        }
    }
    redraw(false);
    // One step a frame while the button is held (and never sooner than 7 ms).
    co_await engine::wait(0.007);
    co_await engine::next_frame();
    // The tab is checked again because it may have changed during the waits; leaving it ends the
    // repetition even if no release was seen.
    auto* tm = tab_manager::Instance();
    if (ButtonDown[static_cast<std::size_t>(idx)] && tm && tm->int_nowtab == tab_manager::kEnhence)
        start_routine("payItem", payItem(idx));
}

// Status 0 flashes a level gained and 1 a stat at its top; other values, such as the 2 sent for
// missing gold, flash a refusal.
void bottom_tab_enhence_list::levelUp(int obj, int status) {
    using growth::Flash;
    const Flash kind = status == 0 ? Flash::level_up : status == 1 ? Flash::at_cap : Flash::refused;
    start_routine("levelUp", growth::level_flash(at(obj_price_txt, obj), at(obj_levelup, obj), at(txt_levelup, obj), kind));
}

void bottom_tab_enhence_list::set_enhence_init() { redraw(true); }

// Collects the values a row's picture depends on, so that comparing two of these tells whether it
// must be redrawn. The opener's level and cap stay 0 for rows that cannot be locked. Anything new
// that draw_row depends on must be added here, or the row will go stale.
bottom_tab_enhence_list::RowDrawn bottom_tab_enhence_list::drawn_from(int r) const {
    const Inputs& in = inputs();
    RowDrawn d{en_table, in.level[static_cast<std::size_t>(r)], enhenceLvMax[static_cast<std::size_t>(r)], 0, 0,
               in.supply10};
    if (const Lock* lk = lock_of(r)) {
        d.opener_level = in.level[static_cast<std::size_t>(lk->opened_by)];
        d.opener_cap = enhenceLvMax[static_cast<std::size_t>(lk->opened_by)];
    }
    return d;
}

// After a purchase usually just the bought row differs. A new level of an opener also redraws the
// rows it unlocks, and a new item count redraws all rows, as it changes their prices.
void bottom_tab_enhence_list::redraw(bool every_row) {
    const int rows = std::min<int>(static_cast<int>(obj_weapon_img.size()), kStats);
    for (int r = 0; r < rows; ++r) {
        const RowDrawn from = drawn_from(r);
        auto& last = drawn_[static_cast<std::size_t>(r)];
        if (!every_row && last == from) continue;
        // The name is taken from table row r, the stat's index, and not from the row of its level.
        ui::set_text(at(obj_weapon_name_txt, r), en_table->row(r).enhence_name);
        ui::set_text(at(obj_weapon_lv_txt, r), "Lv." + std::to_string(from.level));
        ui::show(at(obj_now_pro_txt, r), true);
        draw_row(r);
        last = from;
    }
}

// Draws one row in one of three states: locked, open or at its top. The top state is written last
// and overrides texts set before it, so its position at the end matters.
void bottom_tab_enhence_list::draw_row(int r) {
    const int l = level(r);
    const bool top = at_top(r);
    // A level outside the table draws from a blank row rather than past the end.
    static const Row kBlank{};
    const Row* now = en_table->find(0, l - 1);
    const Row* next = en_table->find(0, l);
    const Row& cur = now ? *now : kBlank;
    Written& w = written_[static_cast<std::size_t>(r)];
    // The number for a value: the one written for it last time (a purchase moves the row one table
    // row on, so the current value is the one the next text showed), or formatted.
    auto number = [&](double v) -> std::string {
        // The bits are compared rather than the doubles, so only an identical value reuses the
        // text. After a purchase from level 5 to 6, the value of table row 5 is found in w.next.
        for (const Written::Number* n : {&w.now, &w.next})
            if (n->set && n->bits == std::bit_cast<std::uint64_t>(v)) return n->text;
        return number_text(r, v);
    };
    // Both texts are worked out before w.next and w.now are replaced, because number() looks into
    // them. With no next row the old w.next may stay, as it is matched by value.
    auto write_values = [&] {
        const double v_now = value_of(r, cur);
        std::string n_now = number(v_now);
        ui::set_text(at(obj_now_lv_txt, r), value_text(r, n_now, false));
        if (next) {
            const double v_next = value_of(r, *next);
            std::string n_next = number(v_next);
            ui::set_text(at(obj_next_lv_txt, r), value_text(r, n_next, true));
            w.next = {std::bit_cast<std::uint64_t>(v_next), std::move(n_next), true};
        } else {
            ui::set_text(at(obj_next_lv_txt, r), "");
        }
        w.now = {std::bit_cast<std::uint64_t>(v_now), std::move(n_now), true};
    };
    auto chance_line = [&] {
        if (!kChance[r]) return;
        const auto bits = std::bit_cast<std::uint32_t>(cur.*kChance[r]);
        if (!w.chance_set || w.chance_bits != bits) {
            w.chance = "강화 확률 : " + numToStr::general(cur.*kChance[r]) + "%";
            w.chance_bits = bits;
            w.chance_set = true;
        }
        ui::set_text(at(obj_now_pro_txt, r), w.chance);
    };
    if (const Lock* lk = lock_of(r)) {
        // The position in kLocks doubles as the index into obj_lock.
        GameObject* overlay = obj_lock[static_cast<std::size_t>(lk - kLocks)];
        if (locked(r)) {
            ui::show(overlay, true);
            ui::set_text(at(obj_now_lv_txt, r), "");
            ui::set_text(at(obj_next_lv_txt, r), lk->hint);
            ui::show(at(obj_buy_button, r), false);
        } else {
            ui::show(overlay, false);
            chance_line();
            write_values();
            ui::show(at(obj_buy_button, r), true);
        }
    } else if (!top) {
        chance_line();
        write_values();
        ui::show(at(obj_buy_button, r), true);
    }
    // The price is written for locked rows as well. price() may be called here because a row below
    // its top has a valid table row.
    if (!top) {
        ui::set_text(at(obj_price_txt, r), numToStr::format(price(r)));
        return;
    }
    ui::set_text(at(obj_now_pro_txt, r), "MAX");
    ui::set_text_color(at(obj_now_pro_txt, r), kMaxRed);
    ui::set_text(at(obj_now_lv_txt, r), "MAX");
    // At the top the second line shows the current value, as there is no next one.
    ui::set_text(at(obj_next_lv_txt, r), value_text(r, number(value_of(r, cur)), true));
    ui::set_text(at(obj_price_txt, r), "MAX");
    ui::set_text_color(at(obj_price_txt, r), kMaxRed);
    // A lockable row had its button set above; showing it here too would bring the button back on
    // a row that is still locked.
    if (!lock_of(r)) ui::show(at(obj_buy_button, r), true);
}

}  // namespace game
