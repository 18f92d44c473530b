/*
 * Sells the store products and exchanges mileage for goods. buyItem() lets choose() pick a product
 * and hands it to the store, whose completed event reaches PurchaseCompletedHandler(). That starts
 * a routine by route, and send() keeps a PurchaseRecord in the local store until the server
 * answers it. Package and period goods are granted from the answer, while ruby packs are credited
 * before the call goes out. Records still unanswered are sent again from start(). The mileage
 * exchange runs apart from this, through useMile() and use_mileage(), and keeps no record.
 */
#include "game/shop/InAppControler.hpp"

#include <algorithm>

#include "common/protocol/reply.hpp"
#include "engine/base/log.hpp"
#include "engine/base/text.hpp"
#include "engine/engine.hpp"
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
#include "game/core/system_manager.hpp"
#include "game/shop/game_package.hpp"
#include "game/shop/shop_controler.hpp"

namespace game {

namespace {

using shop::Route;

constexpr const char* kAlready = "이미 구매하셨습니다.";
// Told when the server refused a record after the store took the payment.
constexpr const char* kRecordRefused = "구매 처리에 실패하였습니다. 고객센터로 문의해 주세요.";
constexpr const char* kMileShort = "[알림]\n\n마일리지가 부족합니다.";

void toast(const std::string& msg) {
    if (auto* t = alert_toast::Instance()) t->alarm_msg(msg);
}
void alert(const std::string& msg) {
    if (auto* a = alertMessage::Instance()) a->showMessage(msg);
}
goodsManager* goods() { return goodsManager::Instance(); }

engine::PurchaseService& service() { return engine::app().purchases(); }

// ---- the records kept until answered ----

std::vector<PurchaseRecord> read_pending() {
    // The list keeps the order of the stored lines, oldest first, as resend_pending() needs. A
    // line that does not decode is skipped so that the others still load.
    std::vector<PurchaseRecord> out;
    for (const std::string& line : split_reply(store::get(keys::pending_purchase), "\n")) {
        if (line.empty()) continue;
        if (auto r = PurchaseRecord::decode(line)) out.push_back(std::move(*r));
        else engine::log("a kept purchase record does not read; left out: " + line);
    }
    return out;
}

// Rewrites the whole list, one encoded record a line, and saves at once so that it survives the
// game closing during a call.
void write_pending(const std::vector<PurchaseRecord>& list) {
    std::string text;
    for (const auto& r : list) {
        if (!text.empty()) text += '\n';
        text += r.encode();
    }
    store::set(keys::pending_purchase, text);
    store::save();
}

// gpa, filled from the transaction id, is the key: a record sent again finds itself in the list
// and is not added twice.
void keep(const PurchaseRecord& r) {
    auto list = read_pending();
    if (std::none_of(list.begin(), list.end(), [&](const PurchaseRecord& x) { return x.gpa == r.gpa; }))
        list.push_back(r);
    write_pending(list);
}

// Reads the list afresh, so a record kept by another purchase while this call was out is not lost.
void forget(const PurchaseRecord& r) {
    auto list = read_pending();
    std::erase_if(list, [&](const PurchaseRecord& x) { return x.gpa == r.gpa; });
    write_pending(list);
}

std::string_view script_of(Route r) {
    return r == Route::ruby_pack ? "add_ruby4.php" : r == Route::period ? "buy_pack_period_ver9.php" : "buy_inapp_item_ver4.php";
}

// A table figure written as text and read back as a 32-bit integer (0 when that fails).
int whole_of(double v) { return parse_int(numToStr::general(v)).value_or(0); }

// Raises the count at index 8 of this kind and sets its mark. Saving is left to grant_package(),
// which does it once after the last kind.
void grade8(keys::Kind kind) {
    store::add(keys::cnt(kind, 8), 1);
    store::set(keys::has(kind, 8), 1);
}

}  // namespace

// ---- PurchaseRecord ----

std::string PurchaseRecord::encode() const {
    // Nine fields split by tabs: route, product, price, gpa, then five numbers in the order
    // decode() reads them. Nothing is escaped, so no text field may hold a tab or a line break.
    // With ruby 200 and the other numbers 0, the line ends in 200, 0, 0, 0, 0.
    std::string out = std::to_string(static_cast<int>(route));
    for (const std::string* s : {&product, &price, &gpa}) out += "\t" + *s;
    for (int n : {ruby, mile, dun_ticket, rullet_ticket, number}) out += "\t" + std::to_string(n);
    return out;
}

std::optional<PurchaseRecord> PurchaseRecord::decode(std::string_view text) {
    auto f = split_reply(text, "\t");
    if (f.size() != 9) return std::nullopt;
    auto route = parse_int(f[0]);
    // Route::period is taken as the highest route; one added after it would be refused here until
    // this bound moves.
    if (!route || *route < 0 || *route > static_cast<int>(Route::period)) return std::nullopt;
    PurchaseRecord r;
    r.route = static_cast<Route>(*route);
    r.product = f[1];
    r.price = f[2];
    r.gpa = f[3];
    int* nums[] = {&r.ruby, &r.mile, &r.dun_ticket, &r.rullet_ticket, &r.number};
    // Fields 4 to 8 fill the numbers. A single one that does not parse refuses the whole record,
    // so no half-read purchase is sent.
    for (std::size_t i = 0; i < 5; ++i) {
        auto v = parse_int(f[4 + i]);
        if (!v) return std::nullopt;
        *nums[i] = *v;
    }
    // keep() and forget() match records by gpa, so records without one could not be told apart. An
    // empty price is accepted.
    if (r.product.empty() || r.gpa.empty()) return std::nullopt;
    return r;
}

// ---- the component ----

InAppControler& InAppControler::create(engine::GameObject& parent) {
    return parent.add_child("InAppControler").add_component<InAppControler>();
}

void InAppControler::start() {
    currentCoolTime = 0;
    click = true;
    std::vector<engine::StoreProduct> catalogue;
    // These table names are the same ones choose() returns and PurchaseCompletedHandler() looks up
    // again.
    for (const auto& p : shop::products()) catalogue.push_back({std::string(p.name), std::string(p.price), {}});
    service().initialise(std::move(catalogue));
    if (!read_pending().empty()) start_routine("resend_pending", resend_pending());
}

void InAppControler::on_enable() {
    // A non-zero id means the handlers are in place; registering them twice would handle one
    // purchase twice.
    if (completed_) return;
    completed_ = service().on_completed([this](const engine::StoreProduct& p) { PurchaseCompletedHandler(p); });
    failed_ = service().on_failed([this](const engine::StoreProduct& p) { PurchaseFailedHandler(p); });
}

void InAppControler::on_disable() {
    // The handlers capture this, so they must not stay with the service once the component is off.
    // Zeroing the ids lets on_enable() register again.
    if (completed_) service().remove_handler(completed_);
    if (failed_) service().remove_handler(failed_);
    completed_ = failed_ = 0;
}

std::string InAppControler::getMD5(const std::string& value) { return Communicator::getMD5(value); }

std::vector<PurchaseRecord> InAppControler::pending() { return read_pending(); }

// Decides, without changing anything, what a shop button leads to: a product name to buy, a text
// to toast, or an empty Choice when the press does nothing. An idx without a case gives the empty
// one.
InAppControler::Choice InAppControler::choose(int idx) {
    const int starter = store::get(keys::item_starter);
    const int advert = store::get(keys::item_advertise);
    // A stored 0 counts the same as a missing key.
    const bool has_starter = store::has(keys::item_starter) && starter != 0;
    const bool has_advert = store::has(keys::item_advertise) && advert != 0;
    auto buy = [](std::string_view name) { return Choice{std::string(name), {}}; };
    auto say = [](std::string_view text) { return Choice{{}, std::string(text)}; };
    // above is the highest counter value that still sells: case 10 passes 4, so a counter of 4
    // buys and 5 gives the empty Choice.
    auto period_buy = [&](const keys::Key<std::int32_t>& counter, int above, std::string_view name) {
        return store::get(counter) > above ? Choice{} : buy(name);
    };
    switch (idx) {
        case 0: return buy("루비 200개");
        case 1: return buy("루비 1000개");
        case 2: return buy("루비 2000개");
        case 3: return buy("루비 10000개");
        case 4: return buy("루비 20000개");
        case 6:
            if (starter == 1) return say(kAlready);
            if (has_starter) return {};
            return buy("스타터 패키지");
        case 7:
            if (has_advert) return {};
            return buy("광고버프 무제한");
        case 8: {
            // Read at the press, so the offer follows the last granted step; a step without a
            // product gives the empty Choice.
            const int step = store::get(keys::package_step);
            if (const auto* p = shop::step_product(step)) return buy(p->name);
            return {};
        }
        case 9: return period_buy(keys::package_week1, 0, "주간 혜자패키지");
        case 10: return period_buy(keys::package_month1, 4, "월간 스페셜패키지");
        case 11: return period_buy(keys::package_week2, 0, "주간 소과금패키지");
        case 12: return period_buy(keys::package_month2, 2, "월간 혜자 패키지");
        case 13: return period_buy(keys::package_month3, 0, "월간 소과금 패키지");
        case 14: return period_buy(keys::package_week3, 1, "주간 성장 패키지");
        case 15:
            // item_starter decides: missing or 0 asks for the first package, 1 buys this one, 2
            // and 3 report it as bought.
            if (starter >= 2) return say(kAlready);
            if (has_starter) return buy("스타터 패키지2");
            return say("스타터 패키지 상품을 먼저 구매해야 합니다.");
        case 16:
            // One stage further than case 15: 0 and 1 ask for the second package, 2 buys, 3 is
            // already bought.
            if (starter == 3) return say(kAlready);
            if (has_starter && starter != 1) return buy("스타터 패키지3");
            return say("스타터 패키지2 상품을 먼저 구매해야 합니다.");
        case 17:
            if (!has_advert) return say("광고 버프 무제한 상품을 먼저 구매해야 합니다.");
            if (advert >= 2) return say(kAlready);
            return buy("광고버프 무제한2");
        case 18:
            if (store::get(keys::nickTicket) >= 1) return say("닉네임 변경권을 이미 소지 중입니다.");
            if (store::get(keys::nickBuy) != 0) return buy("닉네임 변경권");
            return say("입장권 구매 가능 횟수는 매달 1일 초기화됩니다.");
        case 19:
            if (!has_advert) return say("광고버프 무제한 상품을 먼저 구매해야 합니다.");
            // item_advertise is not 0 from here on: 1 still lacks the second stage, 3 is finished,
            // and 2 goes on to buy.
            if (advert == 1) return say("광고버프 상향 2단계 상품을 먼저 구매해야 합니다.");
            if (advert == 3) return say(kAlready);
            return buy("광고버프 무제한3");
        default: return {};
    }
}

void InAppControler::buyItem(int idx) {
    // Before the store is initialised the press is dropped without a message. A purchase begun
    // below brings its goods later, through the completed event.
    if (!service().is_initialised()) return;
    Choice c = choose(idx);
    if (!c.toast.empty()) toast(c.toast);
    if (!c.product.empty()) service().purchase(c.product);
}

void InAppControler::PurchaseFailedHandler(const engine::StoreProduct& product) {
    engine::log("The purchase of product " + product.name);
}

void InAppControler::PurchaseCompletedHandler(const engine::StoreProduct& product) {
    // A product the store does not report as owned, or the shop table does not know, is dropped
    // before any record is made.
    if (!service().is_owned(product.name)) return;
    const shop::Product* p = shop::product(product.name);
    if (!p) return;
    engine::StoreProduct produc = product;
    // The event's own receipt: two purchases of one product each keep theirs.
    if (produc.transaction_id.empty()) produc.transaction_id = service().transaction_id(product.name);
    switch (p->route) {
        case Route::ruby_pack:
            // The pack is credited at once from the table's figures. That is why add_ruby()
            // ignores the answer and resend_pending() grants nothing for this route: either would
            // credit it a second time.
            if (auto* g = goods()) {
                g->calcRuby(engine::BigInt(p->ruby));
                if (p->mile > 0) g->calcMile(engine::BigInt(p->mile));
            }
            start_routine(add_ruby(p->ruby, p->mile, produc));
            break;
        case Route::one_time:
            start_routine(add_package(p->ruby, p->mile, produc, p->number));
            break;
        case Route::step: {
            // The figures depend on the step held now, so they are read before the call and travel
            // in the record; grant_package() moves the step on only after the answer.
            packStep = store::get(keys::package_step);
            const auto* pkg = game_package::Instance();
            const auto* row = pkg ? pkg->row(packStep) : nullptr;
            // Past the table there is nothing to read: the server decides on its own record.
            pr = row ? whole_of(row->service_ruby) : 0;
            pm = row ? whole_of(row->service_mile) : 0;
            start_routine(add_package(pr, pm, produc, p->number));
            break;
        }
        case Route::period:
            start_routine(add_period_package(p->ruby, p->dun_ticket, p->rullet_ticket, produc, p->number));
            if (auto* l = loading_server::Instance()) l->showLoading();
            break;
    }
}

engine::Routine InAppControler::send(PurchaseRecord r, std::optional<std::string>& reply) {
    // Kept before the call goes out, so a game closed while waiting still has the record for
    // resend_pending().
    keep(r);
    // Ruby packs go without the overlay, their goods being credited already; the other routes show
    // it until their answer is handled.
    CallOptions opt{.overlay = r.route == Route::ruby_pack ? Overlay::none : Overlay::loading,
                    .check = false,
                    .dup = Dup::reply};
    std::string Communicator::*endpoint = r.route == Route::ruby_pack ? &Communicator::fn_ruby_controler
                                           : r.route == Route::period   ? &Communicator::fn_buy_period_package
                                                                        : &Communicator::fn_inapp_item;
    Args args;
    args.list = {{"add_ruby", r.ruby}, {"product", r.product}, {"price", r.price}, {"gpa", r.gpa}};
    // The period call takes the two ticket counts and pack_num, the others the mileage. A ruby
    // pack sends no package number.
    if (r.route == Route::period) {
        args.list.push_back({"add_dun_ticket", r.dun_ticket});
        args.list.push_back({"add_rullet_ticket", r.rullet_ticket});
        args.list.push_back({"pack_num", r.number});
    } else {
        args.list.push_back({"add_mile", r.mile});
        if (r.route != Route::ruby_pack) args.list.push_back({"package_num", r.number});
    }
    auto res = co_await call(endpoint, std::move(args), opt);
    engine::log(std::string(script_of(r.route)) + " : " + res.text());
    // No answer (or a stale session): kept for the next start, with nothing granted now.
    if (!res || res->is_dup()) {
        // No grant follows on this path, so the overlay that the grant would have closed is closed
        // here.
        if (r.route != Route::ruby_pack)
            if (auto* l = loading_server::Instance()) l->hidenLoading();
        co_return;
    }
    // An answer ends the record even when it is a refusal, so a refused purchase is not sent again
    // at the next start. An empty reply is how the callers recognise that no answer came.
    forget(r);
    reply = res.text();
}

// produc is taken by value because the routine outlives the event that passed it.
engine::Routine InAppControler::add_ruby(int _add_ruby, int _add_mile, engine::StoreProduct produc) {
    PurchaseRecord r{Route::ruby_pack, produc.name, produc.price, produc.transaction_id, _add_ruby, _add_mile};
    std::optional<std::string> reply;
    co_await send(std::move(r), reply);
}

engine::Routine InAppControler::add_package(int _add_ruby, int _add_mile, engine::StoreProduct produc, int packNum) {
    PurchaseRecord r{Route::one_time, produc.name, produc.price, produc.transaction_id, _add_ruby, _add_mile};
    r.number = packNum;
    // The record begins as one_time and takes the table's route, so a step package is kept as a
    // step.
    if (const auto* p = shop::product(produc.name)) r.route = p->route;
    std::optional<std::string> reply;
    co_await send(r, reply);
    if (reply) grant_package(r, *reply);
}

engine::Routine InAppControler::add_period_package(int add_ruby, int add_dun_ticket, int add_rullet_ticket,
                                                   engine::StoreProduct produc, int idx) {
    PurchaseRecord r{Route::period, produc.name, produc.price, produc.transaction_id, add_ruby, 0,
                     add_dun_ticket, add_rullet_ticket, idx};
    std::optional<std::string> reply;
    co_await send(r, reply);
    if (reply) grant_period(r, *reply);
}

engine::Routine InAppControler::resend_pending() {
    // One after another, oldest first; each is answered before the next goes.
    for (const PurchaseRecord& r : read_pending()) {
        std::optional<std::string> reply;
        // send() rewrites the stored list on each pass. That does not disturb this loop, which
        // walks a copy read once at the beginning.
        co_await send(r, reply);
        if (!reply) co_return;  // still no answer: the rest wait for the next start
        if (r.route == Route::one_time || r.route == Route::step) grant_package(r, *reply);
        if (r.route == Route::period) grant_period(r, *reply);
    }
}

void InAppControler::grant_package(const PurchaseRecord& r, const std::string& text) {
    Reply reply(text);
    const int num = r.number;
    // Numbers 3 to 23 are steps; 1, 24 and 25 are the starter packages; 2, 26 and 27 the ad
    // products.
    const bool step = num >= 3 && num <= 23;
    auto ruby = reply.big_at(1);
    auto mile = reply.big_at(2);
    auto ability = reply.int_at(3);
    const bool known = step || num == 1 || num == 2 || (num >= 24 && num <= 27);
    // The answer is checked before the first grant, so a bad one changes nothing. Only steps need
    // the ability figure. An "ok" for an unknown number ends without an alert.
    if (!reply.first_is("ok") || !known || !ruby || !mile || (step && !ability)) {
        if (auto* l = loading_server::Instance()) l->hidenLoading();
        if (!reply.first_is("ok") || known) alert(kRecordRefused);
        return;
    }
    goodsManager* g = goods();
    if (step) {
        // The step is worked out from the number, not by adding one to the stored step, so a
        // repeat gives the same result: number 3 stores 1, number 23 stores 21.
        store::save(keys::package_step, num - 2);
        packStep = num - 2;
        if (auto* p = game_package::Instance()) p->setInit(packStep);
        if (g) {
            g->calcRuby(*ruby);
            g->calcMile(*mile);
            g->calcAbility(*ability);
        }
    } else if (num == 1 || num == 24 || num == 25) {
        if (num == 1) {
            // item_starter becomes 1, 2 or 3 for numbers 1, 24 and 25, the values that choose()
            // tests in cases 6, 15 and 16.
            store::set(keys::item_starter, 1);
            for (keys::Kind k : {keys::Kind::helmet, keys::Kind::jjokki, keys::Kind::gun, keys::Kind::hand,
                                 keys::Kind::foot})
                grade8(k);
        } else if (num == 24) {
            store::set(keys::item_starter, 2);
            grade8(keys::Kind::knife);
        } else {
            store::set(keys::item_starter, 3);
            grade8(keys::Kind::small_gun);
        }
        store::save();
        if (auto* s = shop_controler::Instance()) s->setSoldout();
        if (g) {
            g->calcRuby(*ruby);
            g->calcMile(*mile);
        }
        if (auto* sm = system_manager::Instance()) {
            sm->saved = true;
            sm->data_save();
        }
    } else {
        // Number 2 stores 1, 26 stores 2 and 27 stores 3, the stages choose() tests in cases 7, 17
        // and 19.
        store::set(keys::item_advertise, num == 2 ? 1 : num == 26 ? 2 : 3);
        if (num == 26) {
            store::set(keys::ad1On, 0);
            store::set(keys::ad2On, 0);
        }
        store::save();
        if (auto* s = shop_controler::Instance()) s->setSoldout();
        if (auto* gs = game_scene1::Instance()) gs->setADbuff();
        if (g) {
            g->calcRuby(*ruby);
            g->calcMile(*mile);
        }
    }
    if (auto* l = loading_server::Instance()) l->hidenLoading();
}

void InAppControler::grant_period(const PurchaseRecord& r, const std::string& text) {
    Reply reply(text);
    // Closed first, so that each return below leaves the screen free.
    if (auto* l = loading_server::Instance()) l->hidenLoading();
    const int pack = r.number;
    if (!reply.first_is("ok") || pack < 1 || pack > shop::kNickTicketPack) {
        alert(kRecordRefused);
        return;
    }
    // Every field the pack reads must be a number before anything is granted.
    std::vector<std::size_t> read;
    // Packs 3 and 4 leave out field 2 because they give no dungeon keys; pack 6 takes stones and
    // pieces from fields 1, 3, 4 and 5.
    if (pack <= 2 || pack == 5) read = {1, 2, 3};
    else if (pack <= 4) read = {1, 3};
    else if (pack == 6) read = {1, 3, 4, 5};
    else read = {1, 2};
    for (std::size_t i : read)
        if (!reply.int_at(i)) {
            alert(kRecordRefused);
            return;
        }
    // The dereference holds only because the loop above has parsed each listed field; a pack that
    // reads a new field must add it to that list.
    auto f = [&](std::size_t i) { return *reply.int_at(i); };
    goodsManager* g = goods();
    if (pack == shop::kNickTicketPack) {
        // Both are set to the answer's values, not added to, so the server's figures replace the
        // local ones.
        store::set(keys::nickTicket, f(1));
        store::set(keys::nickBuy, f(2));
        store::save();
        return;
    }
    if (g) {
        if (pack == 6) {
            g->calcEnhence_jr_stone(f(1));
            g->calcEnhence_stone_count(f(3));
            g->calcSpecial_Enhence_stone_count(f(4));
            g->calcEnhence_Pieace_count(f(5));
        } else {
            g->calcRuby(engine::BigInt(f(1)));
            if (pack <= 2 || pack == 5) g->calcDunKey(f(2));
            g->calcRulletKey(f(3));
        }
    }
    if (auto* s = shop_controler::Instance()) s->call_chkDpackP();
}

// ---- the mileage exchange ----

void InAppControler::useMile(int idx) {
    if (!click) return;
    click = false;
    // Started before the checks below, so a press that ends early still gets click back.
    start_routine("CoolTimeCounter", CoolTimeCounter());
    auto* c = Communicator::Instance();
    if (!c || c->chkInternet() != 1) return;
    if (idx < 0 || idx >= static_cast<int>(shop::mile_exchanges().size())) return;
    const auto& ex = shop::mile_exchanges()[static_cast<std::size_t>(idx)];
    if (store::get(keys::mile) < engine::BigInt(ex.cost)) {
        alert(kMileShort);
        return;
    }
    if (auto* l = loading_server::Instance()) l->showLoading();
    start_routine("use_mileage", use_mileage(ex.cost, idx));
}

engine::Routine InAppControler::CoolTimeCounter() {
    // Two waits of half a second: the first brings the count to 0.5, which still passes the test,
    // the second to 1.0, so presses are taken again after one second. 0.5 is exact in float, so
    // the comparison does not drift.
    do {
        co_await engine::wait(0.5);
        currentCoolTime += 0.5f;
    } while (currentCoolTime <= 0.5f);
    currentCoolTime = 0;
    click = true;
}

engine::Routine InAppControler::use_mileage(int _add_mile, int idx) {
    auto res = co_await call(&Communicator::fn_use_mile, {{"add_mile", _add_mile}}, {.check = false});
    if (res.failure() == CallFailure::dup) co_return;
    engine::log("use_mile_v2.php : " + res.text());
    // idx is used unchecked here because useMile() has tested its range; another caller would have
    // to do the same.
    const auto& ex = shop::mile_exchanges()[static_cast<std::size_t>(idx)];
    // This text stays for a failed call or an answer that is neither "true" nor "false".
    std::string msg = "[알림]\n\n구매할 수 없습니다.";
    if (res && res->is("true")) {
        engine::log("마일리지 구매승인");
        // Checked again because mileage may have been spent while the call was out, and the cost
        // must not take it below 0.
        if (store::get(keys::mile) >= engine::BigInt(ex.cost)) {
            if (goodsManager* g = goods()) {
                // calcMile() takes a change, so the cost goes in negated: a cost of 100 passes
                // -100.
                g->calcMile(engine::BigInt(-ex.cost));
                switch (ex.goods) {
                    case shop::Goods::ruby: g->calcRuby(engine::BigInt(ex.amount)); break;
                    case shop::Goods::jr_ticket: g->calcEnhence_jr_stone(ex.amount); break;
                    case shop::Goods::rullet_ticket: g->calcRulletKey(ex.amount); break;
                }
            }
            msg = std::string(ex.message);
        } else {
            msg = kMileShort;
        }
    } else if (res && res->is("false")) {
        msg = "[경고]\n\n마일리지가 부족합니다.";
    }
    alert(msg);
    if (auto* l = loading_server::Instance()) l->hidenLoading();
}

}  // namespace game
