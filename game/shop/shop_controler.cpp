/*
 * Builds the shop's six tabs with their pop-ups, keeps their covers and counters up to date and
 * handles ticket purchases; real-money products and mileage exchanges are passed on to
 * InAppControler. tab_click is the centre: it swaps the panes and, for the period and nickname
 * tabs, asks the server for fresh counts. A ticket purchase runs from buyTicket, which stores the
 * kind in now_ticket_kind, through yesDunTicMas to buy_dun_ticket, and both later steps read that
 * field. The plusItem buttons beside the mileage and ruby counters open the shop at the matching
 * tab, unless a boss fight or dungeon is on.
 */
#include "game/shop/shop_controler.hpp"

#include "common/protocol/reply.hpp"
#include "common/shop/catalogue.hpp"
#include "engine/base/log.hpp"
#include "game/battle/game_scene1.hpp"
#include "game/core/Communicator.hpp"
#include "game/core/Sound.hpp"
#include "game/core/alertMessage.hpp"
#include "game/core/alert_toast.hpp"
#include "game/core/goodsManager.hpp"
#include "game/core/loading_server.hpp"
#include "game/core/numToStr.hpp"
#include "game/core/server_call.hpp"
#include "game/core/store.hpp"
#include "game/meta/tab_manager.hpp"
#include "game/shop/InAppControler.hpp"
#include "game/ui/kit.hpp"

namespace game {

namespace {

using engine::GameObject;

// Shared by the check before a ticket purchase and the server's own refusal, so the player reads
// the same words in both cases.
constexpr const char* kRubyShort = "[알림]\n\n루비가 부족합니다.";

// Only a result of exactly 1 counts as online; a missing Communicator counts as offline.
bool online() {
    auto* c = Communicator::Instance();
    return c && c->chkInternet() == 1;
}
void show_loading(bool on) {
    if (auto* l = loading_server::Instance()) on ? l->showLoading() : l->hidenLoading();
}
void system_toast(const std::string& msg) {
    if (auto* t = alert_toast::Instance()) t->alarm_system(msg);
}
void buy(int idx) {
    if (auto* in = InAppControler::Instance()) in->buyItem(idx);
}

std::string mile_line() { return "마일리지 : " + numToStr::format(store::get(keys::mile)); }

// A product card: the name and the price text on a button of the product's index.
GameObject& card(GameObject& parent, const std::string& name, const std::string& label, float x, float y, float w,
                 float h, std::function<void()> fn) {
    GameObject& b = ui::button(parent, name, label, x, y, std::move(fn), w, h, "bt_shop_card");
    if (auto* t = b.find_child("txt")) t->text()->font_size = 22;
    return b;
}

// Looks the product up by its displayed name, so a card's name has to match the catalogue exactly.
// An unknown name gives an empty price.
std::string price_of(std::string_view product) {
    const auto* p = shop::product(product);
    return p ? std::string(p->price) : std::string();
}

// A cover over a card: the sold-out mark, or a period package's lock with its text.
GameObject& cover(GameObject& over, const std::string& name, const std::string& text) {
    // The cover is a child of the card and takes its size, so it has to be made after the card has
    // been laid out. It starts inactive and is switched on by setSoldout or apply_period_counts.
    GameObject& c = ui::place(over, name, 0, 0, over.rect.size.x, over.rect.size.y);
    c.add_image("soldout_cover");
    // The cover takes the presses the card under it would get.
    c.add_button([] {});
    ui::label(c, "txt", 0, 0, over.rect.size.x - 10, over.rect.size.y - 10, 24, engine::Text::Align::Center);
    ui::set_text(c.find_child("txt"), text);
    c.set_active(false);
    return c;
}

}  // namespace

// The tab loop has to come first, because the blocks after it place their cards in win_tab by
// number. The callbacks refer to the component, which must therefore outlive the buttons.
shop_controler& shop_controler::create(GameObject& parent) {
    GameObject& root = parent.add_child("shop_controler");
    shop_controler& sc = root.add_component<shop_controler>();

    GameObject& win = ui::place(root, "win_shop", 0, 0, 720, 390);
    sc.window_ = &win;
    const std::array<const char*, kTabs> names = {"패키지", "마일리지", "루비", "티켓", "기간 한정", "닉네임"};
    for (int i = 0; i < kTabs; ++i) {
        GameObject& b = ui::button(win, "bt_tab" + std::to_string(i), names[static_cast<std::size_t>(i)],
                                   -300 + 120 * static_cast<float>(i), 165, [&sc, i] { sc.tab_click(i); }, 116, 52,
                                   sc.spr_buy[0]);
        if (auto* t = b.find_child("txt")) t->text()->font_size = 24;
        // Button and pane are added in the same pass, so one index serves both lists in tab_click.
        sc.bt_buy.push_back(&b);
        GameObject& w = ui::place(win, "win_tab" + std::to_string(i), 0, -28, 720, 330);
        w.add_image("shop_tab_bg");
        w.set_active(false);
        sc.win_tab.push_back(&w);
    }

    // Tab 0: the one-time packages and the next step package. Sold-out overlays in the order
    // starter 1, ad-buff 1, starter 2, starter 3, ad-buff 2, ad-buff 3.
    {
        GameObject& t = *sc.win_tab[0];
        struct Card {
            int idx;
            const char* name;
            int soldout;  // -1: none
        };
        // The position in this list sets the place on screen, idx is the number passed to buy, and
        // soldout is the slot that setSoldout switches. The three are independent, so cards can be
        // moved without changing what they sell.
        const std::array<Card, 7> cards = {{{6, "스타터 패키지", 0},
                                            {15, "스타터 패키지2", 2},
                                            {16, "스타터 패키지3", 3},
                                            {8, "", -1},
                                            {7, "광고버프 무제한", 1},
                                            {17, "광고버프 무제한2", 4},
                                            {19, "광고버프 무제한3", 5}}};
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const Card& c = cards[i];
            // Four cards to a row: the sixth card, i = 5, falls in column 1 of the lower row, at x
            // = -88 and y = -78.
            const float x = -264 + 176 * static_cast<float>(i % 4);
            const float y = i < 4 ? 78 : -78;
            const std::string label = c.idx == 8 ? std::string() : std::string(c.name) + "\n" + price_of(c.name);
            GameObject& b = card(t, "bt_item" + std::to_string(c.idx), label, x, y, 168, 148,
                                 [idx = c.idx] { buy(idx); });
            // The step package changes with the player's progress, so its card is made blank and
            // its text kept for setSoldout to fill.
            if (c.idx == 8) sc.txt_step = b.find_child("txt");
            if (c.soldout >= 0) sc.soldout[static_cast<std::size_t>(c.soldout)] = &cover(b, "soldout", "구매 완료");
        }
    }
    // Tab 1: the mileage line and the six exchanges.
    {
        GameObject& t = *sc.win_tab[1];
        sc.txt_mile = &ui::label(t, "txt_mile", 0, 135, 680, 44, 28, engine::Text::Align::Center);
        // These names are matched to shop::mile_exchanges() by position, while the cost comes from
        // the table. A change of order there has to be made here too.
        const std::array<const char*, 6> goods = {"루비 40,000개", "루비 90,000개", "루비 15,000개",
                                                  "제련석 55개", "룰렛티켓 3장", "룰렛티켓 20장"};
        for (int i = 0; i < 6; ++i) {
            const auto& ex = shop::mile_exchanges()[static_cast<std::size_t>(i)];
            card(t, "bt_mile" + std::to_string(i),
                 std::string(goods[static_cast<std::size_t>(i)]) + "\n" + std::to_string(ex.cost) + " 마일",
                 -230 + 230 * static_cast<float>(i % 3), i < 3 ? 48 : -98, 220, 130, [i] {
                     if (auto* in = InAppControler::Instance()) in->useMile(i);
                 });
        }
    }
    // Tab 2: the ruby packs.
    {
        GameObject& t = *sc.win_tab[2];
        for (int i = 0; i < 5; ++i) {
            // The first five entries of shop::products() have to be the ruby packs, since the loop
            // index is both the catalogue position and the number passed to buy.
            const auto& p = shop::products()[static_cast<std::size_t>(i)];
            std::string label = std::string(p.name) + "\n" + std::string(p.price);
            card(t, "bt_item" + std::to_string(i), label, -230 + 230 * static_cast<float>(i % 3), i < 3 ? 78 : -78,
                 220, 148, [i] { buy(i); });
        }
    }
    // Tab 3: the ticket shop.
    {
        GameObject& t = *sc.win_tab[3];
        // Matched by position with shop::ticket_kinds(), which supplies the ruby price. Five cards
        // make a row, so i = 7 is the middle card of the lower one.
        const std::array<const char*, 10> names3 = {"던전 티켓 1장",   "던전 티켓 5장",   "던전 티켓 11장",
                                                    "던전 티켓 110장", "어빌리티 초기화", "요일던전 티켓 1장",
                                                    "요일던전 티켓 5장", "요일던전 티켓 10장", "요일던전 티켓 45장",
                                                    "던전 티켓 550장"};
        for (int i = 0; i < 10; ++i) {
            const auto& k = shop::ticket_kinds()[static_cast<std::size_t>(i)];
            card(t, "bt_ticket" + std::to_string(i),
                 std::string(names3[static_cast<std::size_t>(i)]) + "\n루비 " + std::to_string(k.rubies),
                 -284 + 142 * static_cast<float>(i % 5), i < 5 ? 78 : -78, 136, 148, [&sc, i] { sc.buyTicket(i); });
        }
    }
    // Tab 4: the period packages with their counters and locks.
    {
        GameObject& t = *sc.win_tab[4];
        for (int i = 0; i < 6; ++i) {
            const auto& pp = shop::period_packs()[static_cast<std::size_t>(i)];
            // Each pack_num has to belong to a period product, because the result is used directly
            // for the name, the price and the button number.
            const auto* p = shop::period_product(pp.pack_num);
            GameObject& b = card(t, "bt_item" + std::to_string(p->button), std::string(p->name) + "\n" + std::string(p->price),
                                 -230 + 230 * static_cast<float>(i % 3), i < 3 ? 78 : -78, 220, 148,
                                 [idx = p->button] { buy(idx); });
            sc.buy_cnt[static_cast<std::size_t>(i)] =
                &ui::label(b, "txt_cnt", 0, -52, 200, 34, 22, engine::Text::Align::Center);
            GameObject& lock = cover(b, "lock", "");
            sc.periodPackLick[static_cast<std::size_t>(i)] = &lock;
            // The lock is made without text; apply_period_counts writes the pack's own message
            // into this child when the limit is reached.
            sc.lockMessage[static_cast<std::size_t>(i)] = lock.find_child("txt");
        }
    }
    // Tab 5: the nickname-change ticket.
    {
        GameObject& t = *sc.win_tab[5];
        ui::label(t, "txt_info", 0, 100, 680, 80, 26, engine::Text::Align::Center);
        ui::set_text(t.find_child("txt_info"), "닉네임을 한 번 바꿀 수 있는 변경권입니다.\n매달 1일 초기화");
        card(t, "bt_item18", "닉네임 변경권\n" + price_of("닉네임 변경권"), 0, -50, 260, 148, [] { buy(18); });
    }

    // The ticket pop-up and the result window, over the whole screen.
    GameObject& pop = ui::window(root, "win_dungeon_popup", 560, 480, ui::Back::popup);
    // Both windows hang on the root and not on win_shop, so they are not confined to the shop's
    // pane.
    sc.win_dungeon_popup = &pop;
    GameObject& pp = ui::panel_of(pop);
    sc.txt_title_ticket = &ui::text(pp, "txt_title_ticket", "", 180, 500, 56, 34);
    sc.txt_dungeon_popup1 = &ui::text(pp, "txt_dungeon_popup1", "", 60, 500, 150, 28);
    sc.txt_dungeon_popup2 = &ui::text(pp, "txt_dungeon_popup2", "", -70, 500, 80, 26);
    ui::button(pp, "bt_yes", "구매", -120, -175, [&sc] { sc.yesDunTicMas(); }, 200, 76, "bt_yes");
    ui::button(pp, "bt_no", "취소", 120, -175, [&sc] { sc.closeDunTicMas(); }, 200, 76, "bt_no");

    GameObject& rst = ui::window(root, "win_dungeon_result", 520, 360, ui::Back::popup);
    sc.win_dungeon_result = &rst;
    GameObject& rp = ui::panel_of(rst);
    sc.txt_dungeon_result = &ui::text(rp, "txt_dungeon_result", "", 40, 460, 160, 30);
    ui::button(rp, "bt_ok", "확인", 0, -120, [&sc] { sc.closeDunTicRst(); }, 200, 76);
    return sc;
}

// Hands the pane to tab_manager and the mileage label to goodsManager, then opens the first tab.
// This relies on create having filled window_ and txt_mile.
void shop_controler::start() {
    if (auto* tm = tab_manager::Instance(); tm && window_) tm->attach(tab_manager::kShop, *window_);
    if (auto* g = goodsManager::Instance()) g->txt_mile = txt_mile;
    tab_click(0);
    setSoldout();
    ui::set_text(txt_mile, mile_line());
    setPeriodPack();
}

std::string shop_controler::getMD5(const std::string& value) { return Communicator::getMD5(value); }

// The weekly key alone marks whether the counters exist, because both are written together.
// Existing counts are left untouched.
void shop_controler::setPeriodPack() {
    if (store::has(keys::package_week1)) return;
    store::set(keys::package_week1, 0);
    store::set(keys::package_month1, 0);
    store::save();
}

void shop_controler::tab_click(int idx) {
    click_sound();
    // Everything is hidden and unlit first, then the chosen tab is switched on. An index out of
    // range therefore leaves no tab selected, without touching memory outside the lists.
    for (std::size_t i = 0; i < win_tab.size(); ++i) {
        ui::show(win_tab[i], false);
        if (i < bt_buy.size()) ui::set_sprite(bt_buy[i], spr_buy[0]);
    }
    // Tab 4 is left hidden here: check_date_pack_period shows it once the server has answered, so
    // that old counts and locks are not on view while the request runs.
    if (idx >= 0 && static_cast<std::size_t>(idx) < win_tab.size() && idx != 4)
        ui::show(win_tab[static_cast<std::size_t>(idx)], true);
    if (idx >= 0 && static_cast<std::size_t>(idx) < bt_buy.size())
        ui::set_sprite(bt_buy[static_cast<std::size_t>(idx)], spr_buy[1]);
    if (idx == 1) ui::set_text(txt_mile, mile_line());
    if (idx == 0) setSoldout();
    if (idx == 4 && online()) {
        start_routine("check_date_pack_period", check_date_pack_period());
        show_loading(true);
    }
    // Unlike tab 4, this pane is already visible while the request runs; the reply only refreshes
    // the stored nickname values.
    if (idx == 5 && online()) {
        start_routine("chk_spcial_periode", chk_spcial_periode());
        show_loading(true);
    }
}

void shop_controler::setSoldout() {
    const int starter = store::get(keys::item_starter);
    const int advert = store::get(keys::item_advertise);
    // The stored values are levels, and each level covers the packages up to it. A starter level
    // of 2 covers starter 1 and 2 but not 3. The order has to be that of the soldout array, where
    // the two series are mixed.
    const std::array<bool, 6> on = {starter > 0, advert > 0, starter > 1, starter > 2, advert > 1, advert > 2};
    for (std::size_t i = 0; i < soldout.size(); ++i) ui::show(soldout[i], on[i]);
    // The step-package card names the step on offer.
    const auto* step = shop::step_product(store::get(keys::package_step));
    ui::set_text(txt_step, step ? std::string(step->name) + "\n" + std::string(step->price) : "단계 패키지\n구매 완료");
}

// Repeats the period check outside tab_click, so the tab buttons keep their state. Offline it does
// nothing.
void shop_controler::call_chkDpackP() {
    if (!online()) return;
    start_routine("check_date_pack_period", check_date_pack_period());
    show_loading(true);
}

// Counts are matched to shop::period_packs() by position, and the shorter of the two lists ends
// the loop. With a limit of 3, a count of 1 shows (1/3) and an open card, and a count of 3 shows
// (3/3) under the lock.
void shop_controler::apply_period_counts(const std::vector<int>& counts) {
    for (std::size_t i = 0; i < shop::period_packs().size() && i < counts.size(); ++i) {
        const auto& pp = shop::period_packs()[i];
        const int n = counts[i];
        const std::string limit = std::to_string(pp.limit);
        if (n == pp.limit) {
            ui::show(periodPackLick[i], true);
            ui::set_text(lockMessage[i], pp.lock_text);
            ui::set_text(buy_cnt[i], "(" + limit + "/" + limit + ")");
        } else {
            ui::show(periodPackLick[i], false);
            ui::set_text(buy_cnt[i], "(" + std::to_string(n) + "/" + limit + ")");
        }
        // Each count goes to the pack's own key, and one save after the loop writes them together.
        store::set(pp.counter, n);
    }
    store::save();
}

engine::Routine shop_controler::check_date_pack_period() {
    auto r = co_await call(&Communicator::fn_chk_package_date, {}, {.check = false});
    // A duplicate call stops here and leaves the pane, the counters and the loading screen alone.
    if (r.failure() == CallFailure::dup) co_return;
    // The pane is shown before the counts are read, so a failed call still opens the tab, with the
    // counters it had before.
    if (!win_tab.empty() && win_tab.size() > 4) ui::show(win_tab[4], true);
    // Six counts, all of them numbers, or nothing changes.
    std::vector<int> counts;
    // This reply has no status word in front: field 0 is already the first count. Reading stops at
    // the first field that is not a number, and the size test below then rejects the partial list.
    for (std::size_t i = 0; r && i < shop::period_packs().size(); ++i) {
        auto n = r->int_at(i);
        if (!n) break;
        counts.push_back(*n);
    }
    if (counts.size() == shop::period_packs().size()) apply_period_counts(counts);
    else engine::log("buy_pack_dateChk_ver3_3.php : the counters do not read: " + r.text());
    show_loading(false);
}

engine::Routine shop_controler::chk_spcial_periode() {
    show_loading(true);
    auto r = co_await call(&Communicator::fn_chk_nick_buy, {}, {.check = false});
    engine::log("chk_nick_buy.php : " + r.text());
    if (r && r->first_is("ok")) {
        auto tickets = r->int_at(1);
        auto may = r->int_at(2);
        // The two values are stored together or not at all; a bad reply keeps the earlier ones.
        if (tickets && may) {
            store::set(keys::nickTicket, *tickets);
            store::set(keys::nickBuy, *may);
            store::save();
        }
    }
    show_loading(false);
}

void shop_controler::buyTicket(int idx) {
    // Cards count from 0 and ticket kinds from 1, so the card with i = 4 opens kind 5. The kind is
    // remembered because the confirm button carries no number of its own.
    if (const auto* k = shop::ticket_kind(idx + 1)) {
        now_ticket_kind = k->kind;
        ui::set_text(txt_title_ticket, k->title);
        ui::set_text(txt_dungeon_popup1, k->question);
        std::string line(k->price_line);
        // Weekday tickets have a daily limit, so the number already bought today is added to the
        // price line.
        if (k->weekday) line += std::to_string(store::get(keys::week_dun_buy_cnt)) + "장";
        ui::set_text(txt_dungeon_popup2, line);
    }
    ui::show(win_dungeon_popup, true);
}

void shop_controler::closeDunTicMas() { ui::show(win_dungeon_popup, false); }
void shop_controler::closeDunTicRst() { ui::show(win_dungeon_result, false); }

// The pop-up closes before the checks, so each refusal appears as a toast over the shop. The ruby
// and limit checks here save a request; the server still has the last word in buy_dun_ticket.
void shop_controler::yesDunTicMas() {
    engine::log("now_ticket_kind : " + std::to_string(now_ticket_kind));
    ui::show(win_dungeon_popup, false);
    if (!online()) return;
    const auto* k = shop::ticket_kind(now_ticket_kind);
    if (!k) return;
    if (store::get(keys::ruby) < engine::BigInt(k->rubies)) {
        refusal_sound();
        system_toast(kRubyShort);
        return;
    }
    // Reaching the bound is enough to refuse: with a bound of 45, a count of 45 is turned away and
    // 44 goes on.
    if (k->weekday && store::get(keys::week_dun_buy_cnt) >= k->count_bound) {
        refusal_sound();
        system_toast("[알림]\n\n일일 구매개수 한도가 초과되었습니다.");
        return;
    }
    start_routine("buy_dun_ticket", buy_dun_ticket());
    show_loading(true);
}

// Sends the kind held in now_ticket_kind and acts on the status word: ok for dungeon tickets, ok2
// for the ability reset, ok3 for weekday tickets, none for too few rubies. Rubies are deducted
// after the server has confirmed, and a status outside these changes nothing.
engine::Routine shop_controler::buy_dun_ticket() {
    engine::log("buy_dun_ticket");
    auto r = co_await call(&Communicator::fn_buy_dunticket, {{"now_tab", now_ticket_kind}}, {.check = false});
    if (r.failure() == CallFailure::dup) co_return;
    show_loading(false);
    engine::log("result : " + r.text());
    // The loading screen is already down at this point, so a failed call leaves the shop usable.
    if (!r) co_return;
    auto* g = goodsManager::Instance();
    if (r->is_db_failure()) {
        if (auto* t = alert_toast::Instance()) t->alarm_msg("통신에 실패하였습니다.");
    } else if (r->first_is("ok") && r->int_at(1) && r->int_at(2)) {
        click_sound();
        const int spent = *r->int_at(1), tickets = *r->int_at(2);
        if (g) {
            // The price comes from the reply and is credited as a negative amount. A reply of 500
            // and 5 takes 500 rubies and adds 5 tickets.
            g->calcRuby(engine::BigInt(-spent));
            g->calcDunKey(tickets);
        }
        ui::set_text(txt_dungeon_result, "던전 티켓" + std::to_string(tickets) + "장\n 구매 완료");
        ui::show(win_dungeon_result, true);
    } else if (r->first_is("ok2") && r->int_at(1)) {
        click_sound();
        // Field 1 is the new value of the ability key, and the ten individual abilities go back to
        // 0 with it. The price is a fixed 2000 here, as this reply is not read for one, and no
        // result window opens.
        store::set(keys::ability, *r->int_at(1));
        if (g) g->calcRuby(engine::BigInt(-2000));
        for (const auto* k : {&keys::ability_atk, &keys::ability_cri, &keys::ability_pass, &keys::ability_head,
                              &keys::ability_super, &keys::ability_atk2, &keys::ability_cri2, &keys::ability_pass2,
                              &keys::ability_head2, &keys::ability_super2})
            store::set(*k, 0);
        store::save();
    } else if (r->first_is("ok3") && r->int_at(1) && r->int_at(2)) {
        click_sound();
        const int spent = *r->int_at(1), tickets = *r->int_at(2);
        if (g) g->calcRuby(engine::BigInt(-spent));
        // Added to today's count before the text is built, so the window shows the new total: 5
        // tickets after an earlier 10 read as 15.
        store::add(keys::week_dun_buy_cnt, tickets);
        store::save();
        ui::set_text(txt_dungeon_result, "요일던전 티켓" + std::to_string(tickets) + "장\n 구매 완료\n<금일 구매 횟수 " +
                                             std::to_string(store::get(keys::week_dun_buy_cnt)) + "회>");
        ui::show(win_dungeon_result, true);
    } else if (r->first_is("none")) {
        refusal_sound();
        system_toast(kRubyShort);
    }
}

// ---- plusItem ----

plusItem& plusItem::create(GameObject& parent) {
    plusItem& p = parent.add_child("plusItem").add_component<plusItem>();
    // The buttons are attached to counters that goodsManager holds, so those have to exist by now;
    // without goodsManager the component is created with no buttons.
    if (auto* g = goodsManager::Instance()) {
        // Each '+' at the right end of its counter's box, the number moved left to make room.
        auto plus = [](GameObject* txt, const char* name, std::function<void()> fn) {
            // The counter's parent is its box. A counter that is missing or has no parent is
            // passed over, and the other still gets its button.
            GameObject* box = txt ? txt->parent() : nullptr;
            if (!box) return;
            txt->rect.position.x = 2;
            txt->rect.size.x = 140;
            ui::button(*box, name, "+", 88, 0, std::move(fn), 36, 36, "bt_plus");
        };
        plus(g->txt_mile_top, "bt_plus_mile", [&p] { p.click_plus_mile(); });
        plus(g->txt_ruby, "bt_plus_ruby", [&p] { p.click_plus_ruby(); });
    }
    return p;
}

// The numbers are the shop's tab indexes: 1 is the mileage tab, 2 the ruby packs.
void plusItem::click_plus_mile() { open_shop(1); }
void plusItem::click_plus_ruby() { open_shop(2); }

// Offline it returns silently, while a boss fight or a dungeon gives a sound and a message. If
// there is no game_scene1, neither state can hold and the shop opens.
void plusItem::open_shop(int tab) {
    if (!online()) return;
    auto* gs = game_scene1::Instance();
    if (gs && gs->isBosstime) {
        refusal_sound();
        if (auto* t = alert_toast::Instance()) t->alarm_msg("보스전 중에는 할 수 없습니다");
        return;
    }
    if (gs && gs->isDungeon) {
        refusal_sound();
        if (auto* t = alert_toast::Instance()) t->alarm_msg("던전 중에는 할 수 없습니다");
        return;
    }
    // The main tab is switched to the shop first, then the shop's own tab is chosen, so the
    // requested pane is the last one selected.
    if (auto* tm = tab_manager::Instance()) tm->tab(tab_manager::kShop);
    if (auto* s = shop_controler::Instance()) s->tab_click(tab);
}

}  // namespace game
