/*
 * Builds the enhancement screen under its tab bar and runs the purchases made on the ability and
 * equipment pages. create() lays out the window and fills the label lists in card order, so a card
 * number indexes both the labels and the card tables. A buy press first passes local checks
 * against the store, then a coroutine asks the server; on "ok" the matching _up method takes the
 * price, raises the level, saves and redraws the row. Labels hold no state of their own: they are
 * redrawn from the store when the screen or a tab opens and after a purchase. Each of the two
 * pages has its own busy flag, which keeps a second request from going out while one is under way.
 */
#include "game/growth/game_enhence.hpp"

#include <algorithm>
#include <string>

#include "common/data/cell.hpp"
#include "common/growth/ability_cards.hpp"
#include "common/growth/equipment_cards.hpp"
#include "engine/base/log.hpp"
#include "game/battle/battle_util.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/store.hpp"
#include "game/growth/bottom_tab_enhence_list.hpp"
#include "game/growth/level_flash.hpp"
#include "game/growth/special_enhence.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/ui/List.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::BigInt;
using engine::Color;
using engine::GameObject;
using growth::kAbilityCardTable;
using growth::kEquipCardTable;
using growth::kFinalCard;
using A = game_enhence::Applies;

// Stage locks of tabs 1 to 3: the tab opens once "step" is past the bound.
struct TabLock {
    // The last "step" that is still locked. The tests use <=, so with a bound of 310 step 310 is
    // refused and 311 gets in.
    int bound;
    // Shown when the locked tab is pressed, and also when a buy check finds the page still locked.
    // The stage named in the text is fixed, so it has to be changed together with the bound.
    const char* toast;
};
// Indexed by tab number. Entry 0 only fills the place of the gold tab, which click_bt opens
// without a lock test; tab 4 has no entry because click_bt turns it away before reading this
// table.
constexpr TabLock kTabLocks[4] = {{0, ""},
                                  {310, "스테이지 7-10을 클리어하세요."},
                                  {350, "스테이지 7-50을 클리어하세요."},
                                  {500, "스테이지 10-50을 클리어하세요."}};
// The answer to tab 4, which has a button in the bar but no page behind it.
constexpr const char* kNotReady = "장비 초월은 준비 중입니다.";
constexpr const char* kTabLabels[game_enhence::kTabs] = {"골드 강화", "어빌리티", "장비 강화", "장비 제련", "장비 초월"};

// The effect label of each card; cards 4 to 6 end in a blank after a level-up.
constexpr const char* kEffect[game_enhence::kCards] = {
    "어빌리티 공격력 + ",       "어빌리티 치명타 공격력 + ",     "어빌리티 관통 공격력 + ",
    "어빌리티 헤드샷 공격력 + ", "짬밥 공격력 +",                 "짬타이거 공격력 +",
    "짬타이거 초월 공격력 +",   "짬타이거 각성 공격력 +",        "짬타이거 2차 각성 공격력 +",
    "어빌리티 슈퍼 공격력 + ",   "2차 어빌리티 공격력 + ",        "2차 어빌리티 치명타 공격력 + ",
    "2차 어빌리티 관통 공격력 + ", "2차 어빌리티 헤드샷 공격력 + ", "2차 어빌리티 슈퍼 공격력 + "};
// What each card's button says it costs.
constexpr const char* kCost[game_enhence::kCards] = {
    "어빌리티 100", "어빌리티 100", "어빌리티 100", "어빌리티 100", "짬밥 100\n+ 골드",
    "짬밥 500\n루비 5000", "짬밥 800\n루비 10000", "드링크 100\n루비 500", "드링크 500\n루비 5000",
    "어빌리티 100", "어빌리티 100", "어빌리티 100", "어빌리티 100", "어빌리티 100", "어빌리티 100"};

// The order is by what a level applies to, not by stat number: stat 8 stands before 5, 6, 7 and 9,
// which are the chance stats. A row's position therefore says nothing about its stat; go by the
// key. IDLEFIRE_TIERS writes the four tier rows of one equipment kind, so five uses give twenty
// rows, and it is undefined again right after them.
constexpr game_enhence::LevelKey kLevelKeys[] = {
    {keys::enhence_lv(1), 0, A::base_attack, "gold stat list"},
    {keys::enhence_lv(2), 0, A::critical, "gold stat list"},
    {keys::enhence_lv(3), 0, A::penetration, "gold stat list"},
    {keys::enhence_lv(4), 0, A::head_shot, "gold stat list"},
    {keys::enhence_lv(8), 0, A::super_hit, "gold stat list"},
    {keys::enhence_lv(5), 0, A::chance, "gold stat list"},
    {keys::enhence_lv(6), 0, A::chance, "gold stat list"},
    {keys::enhence_lv(7), 0, A::chance, "gold stat list"},
    {keys::enhence_lv(9), 0, A::chance, "gold stat list"},
    {keys::ability_atk, 10, A::base_attack, "ability tab"},
    {keys::ability_atk2, 10, A::base_attack, "ability tab"},
    {keys::ability_cri, 10, A::critical, "ability tab"},
    {keys::ability_cri2, 10, A::critical, "ability tab"},
    {keys::ability_pass, 10, A::penetration, "ability tab"},
    {keys::ability_pass2, 10, A::penetration, "ability tab"},
    {keys::ability_head, 10, A::head_shot, "ability tab"},
    {keys::ability_head2, 10, A::head_shot, "ability tab"},
    {keys::ability_super, 10, A::super_hit, "ability tab"},
    {keys::ability_super2, 10, A::super_hit, "ability tab"},
    {keys::jjambab_lv, 200, A::final_chain, "ability tab"},
    {keys::jjam_tiger, 1500, A::final_chain, "ability tab"},
    {keys::jjam_tiger2, 4000, A::final_chain, "ability tab"},
    {keys::jjam_tiger3, 200, A::final_chain, "ability tab"},
    {keys::jjam_tiger4, 2000, A::final_chain, "ability tab"},
#define IDLEFIRE_TIERS(kind, applies)                                                     \
    {keys::tier(keys::Kind::kind, 1), 30, applies, "equipment tab"},                      \
        {keys::tier(keys::Kind::kind, 2), 750, applies, "equipment tab"},                 \
        {keys::tier(keys::Kind::kind, 3), 1500, applies, "equipment tab"},                \
        {keys::tier(keys::Kind::kind, 4), 1000, applies, "equipment tab"}
    IDLEFIRE_TIERS(gun, A::base_attack),
    IDLEFIRE_TIERS(jjokki, A::critical),
    IDLEFIRE_TIERS(helmet, A::penetration),
    IDLEFIRE_TIERS(small_gun, A::head_shot),
    IDLEFIRE_TIERS(knife, A::super_hit),
#undef IDLEFIRE_TIERS
    {keys::item_enhence3, 0, A::final_chain, "equipment tab"},
    {keys::jr_level(1), 1000, A::final_chain, "refine-point levels"},
    {keys::jr_level(2), 5000, A::final_chain, "refine-point levels"},
    {keys::jr_level(3), 10000, A::final_chain, "refine-point levels"},
    {keys::char_lv, 0, A::final_chain, "growth level"},
};

// What each equipment tier's button says it costs (the final card shows its row's price).
constexpr const char* kEquipCost[5] = {"", "강화석 3개\n루비 500", "강화석 50개\n파편 1000개\n루비 10000",
                                       "강화석 100개\n파편 2000개\n루비 20000",
                                       "강화석 200개\n파편 3000개\n특수 강화석 100개"};
constexpr const char* kAtMax = "이미 최고 단계입니다.";

// Plain decimal digits, without the number format of numToStr that prices and effects go through.
std::string count_text(const keys::Key<std::int32_t>& k) { return std::to_string(store::get(k)); }

// A strip of material counters across the top of a page: a caption and a count each.
// `reserve`: room kept at the right end (for a button).
void counters(GameObject& page, std::initializer_list<std::pair<const char*, GameObject**>> list, float reserve = 120) {
    // The page must already have its size, since the strip and its cells are measured from it. On
    // a page 720 wide with 120 reserved, three counters get cells of 200 and the first is centred
    // at x = -360 + 10 + 100 = -250.
    const float w = page.rect.size.x;
    // The strip is 44 high and its centre lies 22 below the page's top edge, so it ends flush with
    // that edge.
    GameObject& strip = ui::place(page, "grp_counters", 0, page.rect.size.y / 2 - 22, w, 44);
    strip.add_image("box_info");
    const float cell = (w - reserve) / static_cast<float>(list.size());
    int i = 0;
    for (auto [caption, out] : list) {
        // The caption is centred a quarter of a cell left of this x and the count 0.4 of a cell
        // right of it. The count label is handed back through `out`, which is how the screen's
        // members come to point at the labels that show_counters fills.
        const float x = -w / 2 + 10 + cell * (static_cast<float>(i) + 0.5f);
        GameObject& c = ui::label(strip, "txt_item_cnt_caption" + std::to_string(i + 1), x - cell * 0.25f, 0, cell * 0.6f, 40, 20,
                              engine::Text::Align::Right);
        c.text()->text = caption;
        c.text()->color = Color::rgba8(200, 206, 220, 255);
        *out = &ui::label(strip, "txt_item_cnt" + std::to_string(i + 1), x + cell * 0.4f, 0, cell * 0.5f, 40, 22);
        (*out)->text()->text = "0";
        ++i;
    }
}

// The sound of an accepted press; refuse() below is its counterpart for a press that is turned
// down, and callers follow that one with a toast saying why.
void click() { battle::sound(&Sound::PlayButtonClick); }
void refuse() { battle::sound(&Sound::PlayButtonArt2); }
void toast(const std::string& m) { battle::toast(&alert_toast::alarm_msg, m); }

}  // namespace

// A view of a constant table with static storage, so the span stays valid for the whole run.
std::span<const game_enhence::LevelKey> game_enhence::level_keys() { return kLevelKeys; }

// The button callbacks hold references to this component and to the special_enhence made here, so
// both must outlive the buttons. Rows are pushed into the label lists in card order; inserting,
// skipping or reordering a push would make purchases redraw the wrong row.
game_enhence& game_enhence::create(GameObject& parent) {
    GameObject& obj = parent.add_child("game_enhence");
    game_enhence& ge = obj.add_component<game_enhence>();
    special_enhence& sp = special_enhence::create(parent);

    // The screen fills the enhancement tab's slot: the tab bar on top, the pages under it.
    constexpr float kW = 720, kH = 390, kBar = 56;
    GameObject& win = ui::place(obj, "win_enhence", 0, 0, kW, kH);
    win.add_image("bg_panel");
    ge.window_ = &win;
    // Five tabs share the width: 720 / 5 = 144 each, which centres tab 0 at x = -288 and tab 4 at
    // 288.
    const float bw = kW / kTabs;
    for (int i = 0; i < kTabs; ++i) {
        // The index is captured by value because the loop variable is gone by the time the button
        // is pressed.
        GameObject& bt = ui::button(win, "bt_tab" + std::to_string(i), kTabLabels[i], -kW / 2 + bw * (i + 0.5f),
                                    kH / 2 - kBar / 2, [&ge, i] { ge.click_bt(i); }, bw - 6, kBar - 6, ge.spr_bt[0]);
        if (auto* t = bt.find_child("txt"); t && t->text()) t->text()->font_size = 22;
        ge.img_bt[static_cast<std::size_t>(i)] = &bt;
        // Tab 0 has no stage bound and tab 4 is refused at any stage, so neither gets a lock
        // object.
        if (i >= 1 && i <= 3) {
            // The stage lock over the tab: it takes the press, which then refuses with the stage.
            GameObject& lock = ui::full(bt, "bt_lock" + std::to_string(i));
            lock.add_image("lock_bg").color = Color::rgba8(0, 0, 0, 170);
            ui::image(lock, "img_lock", "icon_lock", bw / 2 - 24, 0, 34, 34);
            // Runs the same handler as the tab under it. click_bt reads "step" afresh, so a lock
            // drawn before the stage was cleared still lets the press through and is hidden then.
            lock.add_button([&ge, i] { ge.click_bt(i); });
            (i == 1 ? ge.bt_lock1 : i == 2 ? ge.bt_lock2 : ge.bt_lock3) = &lock;
        }
    }
    // 390 - 56 leaves 334 for a page, and moving its centre down by half the bar (28) puts it
    // right under the tabs.
    const float ph = kH - kBar;
    // Four pages for five tabs. show_tab walks the same four, so a page added for the last tab has
    // to be counted in both loops.
    for (int p = 0; p < 4; ++p) {
        GameObject& page = ui::place(win, "enhence_window" + std::to_string(p), 0, -kBar / 2, kW, ph);
        page.set_active(p == 0);
        ge.enhence_window[static_cast<std::size_t>(p)] = &page;
    }

    // Tab 0: the gold stat list.
    bottom_tab_enhence_list::create(*ge.enhence_window[0]);

    // Tab 1: the counters, the materials pop-up and the fifteen cards.
    GameObject& p1 = *ge.enhence_window[1];
    counters(p1, {{"어빌리티", &ge.txt_item_cnt1}, {"짬밥", &ge.txt_item_cnt2}, {"드링크", &ge.txt_item_cnt5}});
    // The strip is looked up by the name counters() gave it, so this has to come after that call.
    // The button is centred at x = 305, within the 120 that counters() keeps free at the right end
    // by default.
    GameObject& info = ui::button(*p1.find_child("grp_counters"), "bt_popup_sp_en", "보유", kW / 2 - 55, 0,
                                  [&sp] { sp.openWindow_popup(); }, 96, 38, "bt_no");
    if (auto* t = info.find_child("txt"); t && t->text()) t->text()->font_size = 20;
    // Leaves the strip uncovered: the list is 334 - 48 = 286 high and centred at -24, so it
    // reaches from the page's bottom edge at -167 up to 119, while the strip begins at 123.
    ui::List& cards = ui::List::create(p1, "list", 0, -24, kW, ph - 48, 92, 4);
    for (int c = 0; c < kCards; ++c) {
        GameObject& row = cards.add_row("card" + std::to_string(c));
        ui::full(row, "bg").add_image("box_row");
        ui::image(row, "img_card", "ability_icon_" + std::to_string(c + 1), -kW / 2 + 48, 0, 68, 68);
        ge.obj_price_txt.push_back(&ui::label(row, "obj_price_txt", -kW / 2 + 190, 20, 180, 34, 26));
        ge.txt_nowEffect.push_back(&ui::label(row, "txt_nowEffect", -kW / 2 + 330, -18, 460, 34, 22));
        // This card's gold price changes with its level, so it needs a label that can be
        // rewritten. What the other cards cost is fixed text on their buttons, from kCost.
        if (c == growth::kJjambabCard) {
            ui::image(row, "icon_gold", "icon_gold", 40, 20, 28, 28);
            ge.txt_price_jjambab = &ui::label(row, "txt_price_jjambab", 140, 20, 170, 32, 22);
        }
        // Indexed by card, in step with kEffect, kCost and kAbilityCardTable. The handlers all end
        // in card_checks, which takes the actual terms from the card's table row; they differ in
        // the name they log.
        static constexpr void (game_enhence::*kOps[kCards])(int) = {
            &game_enhence::enhence2_chk_ability,  &game_enhence::enhence2_chk_ability,
            &game_enhence::enhence2_chk_ability,  &game_enhence::enhence2_chk_ability,
            &game_enhence::enhence2_chk_jjambab,  &game_enhence::enhence2_chk_jjambab2,
            &game_enhence::enhence2_chk_jjambab3, &game_enhence::enhence2_chk_drink1,
            &game_enhence::enhence2_chk_drink2,   &game_enhence::enhence2_chk_ability,
            &game_enhence::enhence2_chk_ability,  &game_enhence::enhence2_chk_ability,
            &game_enhence::enhence2_chk_ability,  &game_enhence::enhence2_chk_ability,
            &game_enhence::enhence2_chk_ability};
        auto op = kOps[c];
        GameObject& bt = ui::button(row, "bt_enhence", kCost[c], kW / 2 - 90, 0, [&ge, op, c] { (ge.*op)(c); }, 160, 74);
        if (auto* t = bt.find_child("txt"); t && t->text()) t->text()->font_size = 20;
        // A sheet over the whole row, hidden until levelUp hands it to the flash together with the
        // text on it. It is added after the row's other parts.
        GameObject& badge = ui::full(row, "obj_levelup");
        badge.add_image("white");
        badge.set_active(false);
        ge.obj_levelup.push_back(&badge);
        ge.txt_levelup.push_back(&ui::label(badge, "txt_levelup", 0, 0, kW, 92, 38, engine::Text::Align::Center));
    }

    // Tab 2: the counters and the twenty-one equipment cards.
    GameObject& p2 = *ge.enhence_window[2];
    counters(p2, {{"강화석", &ge.txt_item_cnt3}, {"강화 조각", &ge.txt_item_cnt4}, {"특수 강화석", &ge.txt_item_cnt6}});
    ui::List& equip = ui::List::create(p2, "list", 0, -24, kW, ph - 48, 92, 4);
    // Five equipment kinds with four tiers each, plus the final card. The same number c indexes
    // the label lists and kEquipCardTable and is what the server is asked about.
    for (int c = 0; c < growth::kEquipCards; ++c) {
        GameObject& row = equip.add_row("card" + std::to_string(c));
        ui::full(row, "bg").add_image("box_row");
        ge.obj_now_lv_txt2.push_back(&ui::label(row, "obj_now_lv_txt2", -kW / 2 + 110, 20, 200, 34, 26));
        ge.txt_nowEffect2.push_back(&ui::label(row, "txt_nowEffect2", -kW / 2 + 200, -18, 380, 34, 22));
        // The final card's price comes from a table row and changes with each level, hence three
        // labels that set_final_prices rewrites. From top to bottom they show stones, shards and
        // gold, so item3_price3_txt sits above item3_price2_txt.
        if (c == kFinalCard) {
            GameObject& prices = ui::place(row, "grp_item3_price", 110, 0, 200, 84);
            ge.item3_price1_txt = &ui::label(prices, "item3_price1_txt", 0, 26, 200, 26, 18, engine::Text::Align::Center);
            ge.item3_price3_txt = &ui::label(prices, "item3_price3_txt", 0, 0, 200, 26, 18, engine::Text::Align::Center);
            ge.item3_price2_txt = &ui::label(prices, "item3_price2_txt", 0, -26, 200, 26, 18, engine::Text::Align::Center);
        } else {
            // Runs from 1 to 4 here; tier 0 marks the final card, which took the branch above, so
            // the empty first entry of kEquipCost is not shown.
            const int tier = kEquipCardTable[static_cast<std::size_t>(c)].tier;
            GameObject& cost = ui::label(row, "txt_cost", 110, 0, 220, 80, 18, engine::Text::Align::Center);
            cost.text()->text = kEquipCost[tier];
            cost.text()->color = Color::rgba8(200, 206, 220, 255);
        }
        GameObject& bt = ui::button(row, "bt_enhence", "강화", kW / 2 - 90, 0, [&ge, c] { ge.enhence3_chk_item_enhence(c); },
                                    160, 74);
        if (auto* t = bt.find_child("txt"); t && t->text()) t->text()->font_size = 24;
        GameObject& flash = ui::full(row, "obj_levelup2");
        flash.add_image("white");
        flash.set_active(false);
        ge.obj_levelup2.push_back(&flash);
        ge.txt_levelup2.push_back(&ui::label(flash, "txt_levelup2", 0, 0, kW, 92, 38, engine::Text::Align::Center));
    }

    // Tab 3: its counters, the refine cards and the windows they open.
    GameObject& p3 = *ge.enhence_window[3];
    // Stones and pieces are counted on this page and on tab 2 through separate labels, and
    // show_counters fills those of the tab being opened. The reserve is 20 because no button
    // shares this strip, which gives five cells of 140.
    counters(p3, {{"제련석", &ge.txt_item_cnt4_1},
                  {"강화석", &ge.txt_item_cnt4_2},
                  {"조각", &ge.txt_item_cnt4_3},
                  {"고철", &ge.txt_item_cnt4_4},
                  {"포인트", &ge.txt_item_cnt4_5}},
             20);
    ge.build_refine(p3, parent);
    return ge;
}

// The window goes to the tab manager if there is one. setInit runs once here so that the labels
// and locks are right before the first TabOpened, and again whenever the enhancement tab is
// opened.
void game_enhence::start() {
    if (auto* tm = tab_manager::Instance(); tm && window_) tm->attach(tab_manager::kEnhence, *window_);
    on_tab_ = events().on<TabOpened>([this](const TabOpened& t) {
        // TabOpened is sent for other tabs too, and those must not reset this screen to its first
        // page.
        if (t.idx == tab_manager::kEnhence) setInit();
    });
    if (auto* n = numToStr::Instance()) n->setUnit();
    setInit();
}

std::string game_enhence::getMD5(std::string_view value) { return Communicator::getMD5(value); }

// Changes what is visible and nothing else: no lock test, no counter refresh, and now_enhence_tab
// is left to click_bt. An index without a page would hide all four, so callers pass 0 to 3.
void game_enhence::show_tab(int idx) {
    for (int p = 0; p < 4; ++p) ui::show(enhence_window[static_cast<std::size_t>(p)], p == idx);
    for (int b = 0; b < kTabs; ++b) ui::set_sprite(img_bt[static_cast<std::size_t>(b)], spr_bt[b == idx ? 1 : 0]);
}

// Puts the screen back on the gold page and redraws locks, levels and prices from the store. The
// counters are not filled here but when click_bt opens their tab.
void game_enhence::setInit() {
    show_tab(0);
    // One reading serves all three locks. At step 351, for example, the locks of tabs 1 and 2 go
    // (bounds 310 and 350) and that of tab 3 stays (bound 500).
    const int step = store::get(keys::step);
    ui::show(bt_lock1, step <= kTabLocks[1].bound);
    set_ability_labels(false);
    ui::show(bt_lock2, step <= kTabLocks[2].bound);
    for (int c = 0; c < growth::kEquipCards; ++c) set_equip_label(c);
    set_final_prices(false);
    ui::show(bt_lock3, step <= kTabLocks[3].bound);
    for (int k = 0; k < 4; ++k) chkJerunStep(k);
}

// Called just before a tab's page is shown. While the page stays open, a purchase refreshes the
// counts it spent by itself, so an item gained elsewhere in the meantime shows at the next opening
// or purchase.
void game_enhence::show_counters(int tab) {
    switch (tab) {
        case 1:
            ui::set_text(txt_item_cnt1, count_text(keys::ability));
            ui::set_text(txt_item_cnt2, count_text(keys::jjambab));
            ui::set_text(txt_item_cnt5, count_text(keys::energy_drink));
            break;
        case 2:
            ui::set_text(txt_item_cnt3, count_text(keys::enhence_stone));
            ui::set_text(txt_item_cnt4, count_text(keys::enhence_pieace));
            ui::set_text(txt_item_cnt6, count_text(keys::spl_enhence_stone));
            break;
        case 3:
            for (int k = 0; k < 4; ++k) chkJerunStep(k);
            ui::set_text(txt_item_cnt4_1, count_text(keys::jr_ticket));
            ui::set_text(txt_item_cnt4_2, count_text(keys::enhence_stone));
            ui::set_text(txt_item_cnt4_3, count_text(keys::enhence_pieace));
            ui::set_text(txt_item_cnt4_4, count_text(keys::iron_cnt));
            ui::set_text(txt_item_cnt4_5, count_text(keys::jr_point));
            break;
        default: break;
    }
}

// Handles the tab buttons and the locks over them. Tab 0 opens at once, tab 4 is refused at once,
// and tabs 1 to 3 depend on the stage reached.
void game_enhence::click_bt(int idx) {
    if (idx == 0) {
        click();
        show_tab(0);
        now_enhence_tab = 0;
        return;
    }
    if (idx == 4) {
        refuse();
        toast(kNotReady);
        return;
    }
    // Keeps any other index away from kTabLocks, which has four entries, and from the choice of
    // lock below.
    if (idx < 1 || idx > 3) return;
    GameObject* lock = idx == 1 ? bt_lock1 : idx == 2 ? bt_lock2 : bt_lock3;
    const TabLock& tl = kTabLocks[idx];
    // Reads the stage now instead of relying on whether the lock is showing, because "step" can
    // have moved since setInit drew it.
    if (store::get(keys::step) <= tl.bound) {
        refuse();
        toast(tl.toast);
        ui::show(lock, true);
    } else {
        // Filled before show_tab, so the page does not appear with old counts.
        show_counters(idx);
        ui::show(lock, false);
        click();
        show_tab(idx);
    }
    now_enhence_tab = idx;
}

// ---- the shared form ----

bool game_enhence::may_send(const bool* busy) {
    // The common gate of a purchase: the network must be reachable and the page's busy flag down.
    // A null `busy` means there is no flag to respect and leaves the network as the one condition.
    auto* com = Communicator::Instance();
    if (!com || com->chkInternet() != 1) return false;
    return !(busy && *busy);
}

PendingCall game_enhence::request(std::string Communicator::*endpoint, int number, Args own) {
    // Puts the card number at the front of the arguments, ahead of whatever the caller added.
    own.list.insert(own.list.begin(), Arg("enhence_num", number));
    // The reachability check was the form's first step (may_send).
    return call(endpoint, std::move(own), {.check = false});
}

// ---- tab 1 ----

std::optional<BigInt> game_enhence::jjambab_price(int level) const {
    // Looked up by the level held now, so the result is the price of the next level. An empty
    // result covers both a missing table and a level past its last row; labels show it as "MAX"
    // and card_checks refuses the purchase.
    const auto* row = exl_jjambab ? exl_jjambab->find(0, level) : nullptr;
    if (!row) return std::nullopt;
    return data::to_big(row->gold);
}

void game_enhence::set_ability_label(int card, bool after_level_up) {
    const auto& c = kAbilityCardTable[static_cast<std::size_t>(card)];
    // Held in 64 bits so that the multiplication by per_level below is done in 64 bits as well.
    // With a per_level of 10, level 12 gives 120.
    const std::int64_t level = store::get(c.level);
    const auto i = static_cast<std::size_t>(card);
    if (i >= obj_price_txt.size() || i >= txt_nowEffect.size()) return;
    ui::set_text(obj_price_txt[i], "LV." + std::to_string(level));
    std::string effect = kEffect[card];
    if (after_level_up && card >= 4 && card <= 6) effect += " ";
    ui::set_text(txt_nowEffect[i], effect + numToStr::format(BigInt(level * c.per_level)) + "%");
}

// Redraws all fifteen cards and the one price that moves with a level. A purchase redraws just its
// own card through set_ability_label.
void game_enhence::set_ability_labels(bool after_level_up) {
    for (int c = 0; c < kCards; ++c) set_ability_label(c, after_level_up);
    auto p = jjambab_price(store::get(keys::jjambab_lv));
    ui::set_text(txt_price_jjambab, p ? numToStr::format(*p) : std::string("MAX"));
}

// A refusal made on the device, before anything is sent: sound, toast and the refused flash on the
// card's row. Refusals that come back from the server use the sound and the toast without the
// flash.
void game_enhence::refuse_card(int idx, const std::string& message) {
    refuse();
    toast(message);
    levelUp(idx, 1);
}

// The one path behind all the ability page's buy buttons. Checks run in a fixed order and stop at
// the first failure, so a player short of both material and rubies hears about the material. True
// means that a request was started, not that the purchase went through.
bool game_enhence::card_checks(int idx, std::string_view log_name) {
    const auto* c = growth::ability_card(idx);
    if (!c) return false;
    // The plain ability cards pass an empty name and so leave no line in the log.
    if (!log_name.empty()) engine::log(std::string(log_name) + " called");
    if (store::get(keys::step) <= kTabLocks[1].bound) {
        refuse_card(idx, kTabLocks[1].toast);
        ui::show(bt_lock1, true);
        return false;
    }
    // Holding exactly the amount is enough: with a cost of 100, 100 passes and 99 is refused.
    if (store::get(c->material) < c->amount) {
        refuse_card(idx, c->material == keys::ability   ? "어빌리티가 부족합니다."
                         : c->material == keys::jjambab ? "짬밥이 부족합니다."
                                                        : "드링크가 부족합니다.");
        return false;
    }
    if (c->gold) {
        // Past the price table's end there is no next level to buy.
        auto price = jjambab_price(store::get(c->level));
        if (!price) {
            refuse_card(idx, "이미 최고 단계입니다.");
            return false;
        }
        if (store::get(keys::gold) < *price) {
            refuse_card(idx, "골드가 부족합니다.");
            return false;
        }
    }
    // Cards without a ruby price have 0 here and skip the test. The store's rubies are compared as
    // BigInt, so the card's plain number is converted first.
    if (c->rubies > 0 && store::get(keys::ruby) < BigInt(c->rubies)) {
        refuse_card(idx, "루비가 부족합니다.");
        return false;
    }
    // Some cards open at a level of another one, jjam_tiger. The level in the toast is fixed text
    // and does not follow tiger_needed, so the two have to be changed together.
    if (c->tiger_needed > 0 && store::get(keys::jjam_tiger) < c->tiger_needed) {
        refuse_card(idx, "짬 타이거 레벨 5에 오픈됩니다.");
        return false;
    }
    // Comes last, so a shortage is still explained while offline or busy. Failing here is silent:
    // a second press during a running request has no effect on this page.
    if (!may_send(&check_enhence)) return false;
    start_routine("ability_cnt_chk", ability_cnt_chk(idx));
    return true;
}

void game_enhence::enhence2_chk_ability(int idx) { card_checks(idx, {}); }
void game_enhence::enhence2_chk_jjambab(int idx) { card_checks(idx, "enhence2_chk_jjambab"); }
void game_enhence::enhence2_chk_jjambab2(int idx) { card_checks(idx, "enhence2_chk_jjambab2"); }
void game_enhence::enhence2_chk_jjambab3(int idx) { card_checks(idx, "enhence2_chk_jjambab3"); }
void game_enhence::enhence2_chk_drink1(int idx) { card_checks(idx, "enhence2_chk_drink1"); }
void game_enhence::enhence2_chk_drink2(int idx) { card_checks(idx, "enhence2_chk_drink2"); }

engine::Routine game_enhence::ability_cnt_chk(int num) {
    // Raised before the wait, because it is during the wait that another press could come in;
    // may_send reads it.
    check_enhence = true;
    auto r = co_await request(&Communicator::fn_chk_ability, num);
    // "dup": the scene is on its way out; the flag stays.
    if (r.failure() == CallFailure::dup) co_return;
    // Logged ahead of the branches, so an answer that none of them knows can still be read in the
    // log.
    engine::log("zelk_chk_ability_ver7.php: " + r.text());
    // A call that got no usable reply fails the test of r in each branch and falls through to the
    // last one, which charges nothing and asks the player to reconnect.
    if (r && r->is("no")) {
        refuse();
        toast(num == growth::kJjambabCard ? "짬밥이 부족합니다." : "어빌리티가 부족합니다.");
    } else if (r && r->first_is("ok")) {
        click();
        // Price and level change here and nowhere before, so any other answer leaves the store as
        // it was.
        enhence2_up(num);
    } else if (r && r->first_is("noruby")) {
        refuse();
        toast("루비가 부족합니다.");
    } else if (r && r->first_is("nojjam")) {
        refuse();
        toast("짬밥이 부족합니다.");
    } else if (r && r->first_is("nodrink")) {
        refuse();
        toast("드링크가 부족합니다.");
    } else {
        refuse();
        toast("[ERROR] 재접속 후 시도 바랍니다.");
    }
    check_enhence = false;
}

// Applies a purchase the server has agreed to. The order matters: the price belongs to the level
// being left, so it is taken before the level goes up, and the labels are drawn after both.
void game_enhence::enhence2_up(int idx) {
    const auto* c = growth::ability_card(idx);
    if (!c) return;
    levelUp(idx, 0);
    // Read before the level is raised. Going from level 7 to 8 costs the price found for 7; read
    // after store::add, it would charge the one for 8.
    const int level = store::get(c->level);
    if (auto* g = goodsManager::Instance()) {
        if (c->gold)
            if (auto price = jjambab_price(level)) g->calcGold(-*price);
        // A card uses one material, so one of these three lines applies; the amounts are positive
        // in the table and negated to spend them.
        if (c->material == keys::ability) g->calcAbility(-c->amount);
        if (c->material == keys::jjambab) g->calcJjambab(-c->amount);
        if (c->material == keys::energy_drink) g->calcDrink(-c->amount);
        if (c->rubies > 0) g->calcRuby(BigInt(-c->rubies));
    }
    if (c->material == keys::ability) ui::set_text(txt_item_cnt1, count_text(keys::ability));
    if (c->material == keys::jjambab) ui::set_text(txt_item_cnt2, count_text(keys::jjambab));
    if (c->material == keys::energy_drink) ui::set_text(txt_item_cnt5, count_text(keys::energy_drink));
    store::add(c->level, 1);
    // Saved with the price, so the two never part.
    store::save();
    set_ability_label(idx, true);
    // The level has just gone up, so this shows what the following one costs, or "MAX" once the
    // table has no row for it.
    if (idx == growth::kJjambabCard) {
        auto p = jjambab_price(store::get(keys::jjambab_lv));
        ui::set_text(txt_price_jjambab, p ? numToStr::format(*p) : std::string("MAX"));
    }
    // Sent after the save and the redraw, so a listener that reads the store finds the new level,
    // which the event also carries.
    events().emit(AbilityBought{idx, store::get(c->level)});
    check_enhence = false;
}

// Status 0 flashes a level-up, 1 a refusal, and any other value just pops the level label. The
// null given to battle::at is the fallback for a row without such an object.
void game_enhence::levelUp(int obj, int status) {
    GameObject* label = battle::at(obj_price_txt, obj, static_cast<GameObject*>(nullptr));
    if (status != 0 && status != 1) {
        // Only the pop of the level label.
        if (label) {
            // Starts at double size and shrinks back to normal within 0.1.
            label->scale = {2, 2, 0};
            battle::tweens().to(*label, engine::TweenProp::Scale, engine::Vec3{1, 1, 0}, 0.1);
        }
        return;
    }
    start_routine("levelUp", growth::level_flash(label, battle::at(obj_levelup, obj, static_cast<GameObject*>(nullptr)),
                                                 battle::at(txt_levelup, obj, static_cast<GameObject*>(nullptr)),
                                                 status == 0 ? growth::Flash::level_up : growth::Flash::refused,
                                                 status == 1));
}

// ---- tab 2 ----

void game_enhence::set_equip_label(int card) {
    // Draws the level and total effect of one equipment card. Tiers 1 to 4 grow evenly, level
    // times per_level; the final card (tier 0) takes its total from the table instead.
    const auto i = static_cast<std::size_t>(card);
    if (i >= obj_now_lv_txt2.size() || i >= txt_nowEffect2.size()) return;
    const auto& c = kEquipCardTable[i];
    const std::int64_t level = store::get(c.level);
    ui::set_text(obj_now_lv_txt2[i], "LV." + std::to_string(level));
    BigInt total(0);
    if (c.tier != 0) {
        // The index is the tier itself, so kEquipTiers is read from entry 1 on here.
        total = BigInt(level * growth::kEquipTiers[static_cast<std::size_t>(c.tier)].per_level);
    } else if (const auto* row = level >= 1 && exl_item_lv3 ? exl_item_lv3->find(0, level - 1) : nullptr) {
        // The lookup uses level - 1: at level 3 the total comes from the row for 2. Level 0 has no
        // such row, so the total stays 0, as it does when the table is missing.
        total = data::to_big(row->atk);
    }
    ui::set_text(txt_nowEffect2[i], std::string(c.effect) + numToStr::format(total) + "%");
}

void game_enhence::set_final_prices(bool plain_counts) {
    // Stands in when no table is set, because equip_price wants a reference. It holds no rows.
    static const data::item_lv3 kNoRows;
    auto p = growth::equip_price(kFinalCard, store::get(keys::item_enhence3), exl_item_lv3 ? *exl_item_lv3 : kNoRows);
    if (!p) {
        // Past the table's end: nothing more to buy.
        ui::set_text(item3_price1_txt, "MAX");
        ui::set_text(item3_price2_txt, "");
        ui::set_text(item3_price3_txt, "");
        return;
    }
    // Two ways to write the stone and shard counts: plain digits after a purchase, the numToStr
    // format when the screen opens. Gold goes through numToStr in both cases.
    auto count = [plain_counts](int n) { return plain_counts ? std::to_string(n) : numToStr::format(BigInt(n)); };
    ui::set_text(item3_price1_txt, count(p->stones) + "개");
    ui::set_text(item3_price2_txt, numToStr::format(p->gold) + " 골드");
    ui::set_text(item3_price3_txt, "파편 " + count(p->shards) + "개");
}

// The equipment page's counterpart of card_checks: stage, price, holdings, then network and busy
// flag, stopping at the first that fails. Nothing is spent here; that waits for the server's "ok".
void game_enhence::enhence3_chk_item_enhence(int idx) {
    const auto* c = growth::equip_card(idx);
    if (!c) return;
    // Returns nothing, which lets the switch below refuse and leave in a single return statement.
    auto refuse_equip = [&](const char* message) {
        refuse();
        toast(message);
        levelUp2(idx, 1);
    };
    if (store::get(keys::step) <= kTabLocks[2].bound) {
        refuse_equip(kTabLocks[2].toast);
        ui::show(bt_lock2, true);
        return;
    }
    static const data::item_lv3 kNoRows;
    // Priced at the level held now. An empty price means there is no next level, which is told to
    // the player as being at the top.
    auto price = growth::equip_price(idx, store::get(c->level), exl_item_lv3 ? *exl_item_lv3 : kNoRows);
    if (!price) {
        refuse_equip(kAtMax);
        return;
    }
    // Filled by position: stones, shards, special stones, rubies, gold. The first three are plain
    // counts of the same type, so swapping them would still compile and blame the wrong material.
    const growth::EquipHeld held{store::get(keys::enhence_stone), store::get(keys::enhence_pieace),
                                 store::get(keys::spl_enhence_stone), store::get(keys::ruby), store::get(keys::gold)};
    // Yields one shortage even if several things are missing, so a press brings up a single toast.
    switch (growth::equip_short(c->tier, *price, held)) {
        case growth::EquipShort::ruby: return refuse_equip("루비가 부족합니다.");
        case growth::EquipShort::stone: return refuse_equip("강화석이 부족합니다.");
        case growth::EquipShort::shard: return refuse_equip("강화파편이 부족합니다.");
        case growth::EquipShort::special: return refuse_equip("특수강화석이 부족합니다.");
        case growth::EquipShort::gold: return refuse_equip("골드가 부족합니다.");
        case growth::EquipShort::none: break;
    }
    // Uses the equipment page's own flag, so an ability purchase still waiting for its answer does
    // not block this one.
    if (!may_send(&check_enhence2)) return;
    start_routine("enhence_item_cnt_chk", enhence_item_cnt_chk(idx));
}

engine::Routine game_enhence::enhence_item_cnt_chk(int num) {
    // Same scheme as ability_cnt_chk: up before the wait, down at the end or in enhence3_up, and
    // left up on "dup".
    check_enhence2 = true;
    auto r = co_await request(&Communicator::fn_chk_enhence_stone, num);
    // "dup": the scene is on its way out; the flag stays.
    if (r.failure() == CallFailure::dup) co_return;
    engine::log("zelk_chk_en_stone7.php: " + r.text());
    // Each shortage has its own word from the server, since its counts decide and may differ from
    // the ones checked on the device. Unknown words and failed calls end in the last branch.
    if (r && r->is("no")) {
        refuse();
        toast("강화석이 부족합니다.");
    } else if (r && r->is("nosplsotne")) {
        refuse();
        toast("특수 강화석이 부족합니다.");
    } else if (r && r->first_is("ok")) {
        click();
        enhence3_up(num);
    } else if (r && r->first_is("noruby")) {
        refuse();
        toast("루비가 부족합니다.");
    } else if (r && r->first_is("nopieace")) {
        refuse();
        toast("강화파편이 부족합니다.");
    } else {
        refuse();
        toast("[ERROR] 재접속 후 시도 바랍니다.");
    }
    check_enhence2 = false;
}

// The equipment counterpart of enhence2_up, with the same order: price from the old level,
// payment, level, save, labels.
void game_enhence::enhence3_up(int idx) {
    const auto* c = growth::equip_card(idx);
    if (!c) return;
    static const data::item_lv3 kNoRows;
    // Has to be read before store::add below, because the price is that of the level being left.
    const int level = store::get(c->level);
    auto price = growth::equip_price(idx, level, exl_item_lv3 ? *exl_item_lv3 : kNoRows);
    levelUp2(idx, 0);
    if (auto* g = goodsManager::Instance(); g && price) {
        // Which materials are taken depends on the tier: special stones for tier 4, gold for the
        // final card (tier 0), shards and rubies wherever the price has some. Stones are part of
        // every price.
        if (c->tier == 4) g->calcSpecial_Enhence_stone_count(-price->special);
        g->calcEnhence_stone_count(-price->stones);
        if (price->shards > 0) g->calcEnhence_Pieace_count(-price->shards);
        if (c->tier == 0) g->calcGold(-price->gold);
        if (price->rubies > BigInt(0)) g->calcRuby(-price->rubies);
    }
    ui::set_text(txt_item_cnt3, count_text(keys::enhence_stone));
    // Tier 1 costs stones and rubies but no shards, so its purchase leaves the shard counter as it
    // is.
    if (c->tier != 1) ui::set_text(txt_item_cnt4, count_text(keys::enhence_pieace));
    if (c->tier == 4) ui::set_text(txt_item_cnt6, count_text(keys::spl_enhence_stone));
    store::add(c->level, 1);
    // Saved with the price, so the two never part.
    store::save();
    set_equip_label(idx);
    // The level has moved on, so the final card's three labels now show the next row's price, or
    // "MAX" past the end.
    if (idx == kFinalCard) set_final_prices(true);
    check_enhence2 = false;
}

// Unlike levelUp, there is no pop for other statuses, which are ignored, and the level label is
// not passed on: the null in its place leaves the flash with just the sheet and its text.
void game_enhence::levelUp2(int obj, int status) {
    if (status != 0 && status != 1) return;
    start_routine("levelUp2",
                  growth::level_flash(static_cast<GameObject*>(nullptr), battle::at(obj_levelup2, obj, static_cast<GameObject*>(nullptr)),
                                      battle::at(txt_levelup2, obj, static_cast<GameObject*>(nullptr)),
                                      status == 0 ? growth::Flash::level_up : growth::Flash::refused));
}

}  // namespace game
