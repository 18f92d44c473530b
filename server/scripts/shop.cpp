/*
 * Handles store purchases, which need a signed receipt, and exchanges paid from rubies or mile the
 * account already holds. The three purchase scripts share record, which checks the receipt,
 * answers a known one as before, and otherwise lets a script-specific function decide and fill a
 * Ledger. The ticket and mile scripts check the balance themselves and write their Ledger
 * directly. In both cases the amounts come from the server's tables, and nothing reaches the
 * stored ledger until the decision is made. Day, week and month limits follow one calendar kept at
 * the end.
 */
#include "server/scripts/shop.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "common/account/login_record.hpp"
#include "common/data/cell.hpp"
#include "common/data/loader.hpp"
#include "common/growth/ability_cards.hpp"
#include "common/keys/all.hpp"
#include "common/shop/catalogue.hpp"
#include "engine/base/bigint.hpp"
#include "engine/base/hmac.hpp"
#include "engine/base/int32.hpp"
#include "engine/base/log.hpp"
#include "server/convention.hpp"
#include "server/scripts/tower.hpp"

namespace server {

namespace {

using game::shop::Product;
using game::shop::Route;

// Nine hours in seconds. The shop's calendar runs at UTC+9, so its day turns at 15:00 UTC.
constexpr std::int64_t kKst = 9 * 3600;
constexpr std::int64_t kDay = 86400;

// Refusal tokens of our own: the game grants nothing on any reply but its "ok" tokens.
constexpr const char* kNoReceipt = "receipt";  // unknown, forged or someone else's receipt
constexpr const char* kOrder = "order";        // not the next step, or bought already
constexpr const char* kLimit = "limit";        // the period's purchases are used up

std::string key(const auto& k) { return std::string(k.name()); }

// A working copy of the ledger: held stays as loaded and changes lies over it, so a second add to
// a key builds on the first, and only the keys touched are written back. Each key that add or
// add_big touches has to be loaded first, because a missing one reads as 0 and its real balance
// would be replaced by the amount added.
struct Ledger {
    Values held;
    Values changes;

    std::string get(const std::string& k) const {
        if (auto c = changes.find(k); c != changes.end()) return c->second;
        auto it = held.find(k);
        return it == held.end() ? std::string() : it->second;
    }
    std::int32_t num(const std::string& k) const { return rules::parse_int32(get(k)).value_or(0); }
    engine::BigInt big(const std::string& k) const {
        return engine::BigInt::parse(get(k)).value_or(engine::BigInt(0));
    }
    void set(const std::string& k, std::int64_t v) { changes[k] = std::to_string(v); }
    // For values kept in 32 bits; ruby and mile go through add_big instead.
    void add(const std::string& k, std::int64_t v) { set(k, engine::add_int32(num(k), v)); }
    void add_big(const std::string& k, std::int64_t v) { changes[k] = (big(k) + engine::BigInt(v)).str(); }
};

Ledger load(Call& c, std::vector<std::string> keys) {
    return Ledger{c.tx.load_keys(*c.account, keys), {}};
}


struct Shop {
    std::string receipt_key;
    std::function<std::int64_t()> clock;
};

// The receipt of a record: the product of the route it claims, signed by the store for that
// product and price. Its transaction id, or a refusal.
struct Receipt {
    const Product* product = nullptr;
    std::string id;
    std::string refusal;
};

// The product has to belong to the route of the script that was called, so a receipt for a ruby
// pack cannot be turned in as a package.
Receipt check_receipt(const Shop& shop, const Query& q, Route route) {
    Receipt r;
    r.product = game::shop::product(q.value("product"));
    if (!r.product || r.product->route != route) {
        r.refusal = std::string(kReplyRefused);
        return r;
    }
    // Without a key no signature can be checked, so every purchase is refused.
    if (shop.receipt_key.empty()) {
        engine::log("server: a store purchase came in and no receipt key is set; refused");
        r.refusal = kNoReceipt;
        return r;
    }
    // The name comes from the table and the price from the request; an empty id means that the
    // receipt does not fit them.
    r.id = engine::verify_receipt(shop.receipt_key, q.value("gpa"), r.product->name, q.value("price"));
    if (r.id.empty()) r.refusal = kNoReceipt;
    return r;
}

// The common road of the three records: the receipt, then the first reply for a receipt seen
// before, else `decide` and the purchase recorded with its reply.
std::string record(Call& c, const Shop& shop, Route route, const std::function<std::string(const Product&, Ledger&, bool&)>& decide,
                   std::vector<std::string> ledger_keys) {
    // The transaction id makes a purchase count once. Whatever is decided is recorded with its
    // reply, a refusal included, so the same receipt later gets that reply again even if the
    // purchase would be possible by then.
    const Account& account = *c.account;
    Receipt rc = check_receipt(shop, c.query, route);
    if (!rc.refusal.empty()) {
        engine::log("server: purchase record refused (" + rc.refusal + ") for " + std::string(c.query.value("product")));
        return rc.refusal;
    }
    if (auto seen = c.tx.find_purchase(rc.id)) {
        // Another account's transaction gets the same token as a bad receipt.
        if (seen->account_id != account.id) return kNoReceipt;
        engine::log("server: a purchase record came again; answered as before, granted nothing");
        return seen->reply;
    }
    Ledger l = load(c, std::move(ledger_keys));
    // decide has to set this itself when it grants; every early return in it thereby counts as a
    // refusal.
    bool granted = false;
    std::string reply = decide(*rc.product, l, granted);
    if (!granted) {
        // Paid at the store and not granted: kept for the operator to refund.
        engine::log("server: purchase of " + std::string(rc.product->name) + " refused after payment (" + reply + ")");
        // Drops anything decide had already put down before it refused. Only ledger changes are
        // undone this way, not what decide wrote through tx itself.
        l.changes.clear();
    }
    // Comes after decide, so the limits checked there count earlier purchases and not this one.
    c.tx.record_purchase({rc.id, account.id, std::string(rc.product->name), std::string(c.query.value("price")),
                          shop.clock(), granted, reply});
    if (!l.changes.empty()) c.tx.put_values(account.id, l.changes);
    return reply;
}

const std::string kRuby = key(keys::ruby), kMile = key(keys::mile), kDun = key(keys::dun_ticket),
                  kRullet = key(keys::rullet_ticket), kAbility = key(keys::ability), kJr = key(keys::jr_ticket),
                  kStone = key(keys::enhence_stone), kSpl = key(keys::spl_enhence_stone),
                  kPiece = key(keys::enhence_pieace), kStarter = key(keys::item_starter),
                  kAdvert = key(keys::item_advertise), kStep = key(keys::package_step),
                  kWeekCnt = key(keys::week_dun_buy_cnt), kWeekFree = key(keys::week_dun_free_ticket);

// ---- "add_ruby4.php" ----

std::string add_ruby(Call& c, const Shop& shop) {
    return record(c, shop, Route::ruby_pack, [](const Product& p, Ledger& l, bool& granted) {
        l.add_big(kRuby, p.ruby);
        if (p.mile > 0) l.add_big(kMile, p.mile);
        granted = true;
        return std::string("ok");
    }, {kRuby, kMile});
}

// ---- "buy_inapp_item_ver4.php" ----

std::vector<std::string> package_keys() {
    // Has to cover all that package_grant touches, including both grade 8 keys of each kind it may
    // hand out.
    std::vector<std::string> k = {kRuby, kMile, kAbility, kStarter, kAdvert, kStep, key(keys::ad1On), key(keys::ad2On)};
    for (keys::Kind kind : {keys::Kind::helmet, keys::Kind::jjokki, keys::Kind::gun, keys::Kind::hand, keys::Kind::foot,
                            keys::Kind::knife, keys::Kind::small_gun}) {
        k.push_back(key(keys::cnt(kind, 8)));
        k.push_back(key(keys::has(kind, 8)));
    }
    return k;
}

std::string package_grant(const Product& p, int package_num, Ledger& l, bool& granted) {
    // The receipt proves the product and the request names the package; the two have to agree, or
    // one could pay for one package and ask for another.
    if (p.number != package_num) return std::string(kReplyRefused);
    auto grade8 = [&](keys::Kind kind) {
        l.add(key(keys::cnt(kind, 8)), 1);
        l.set(key(keys::has(kind, 8)), 1);
    };
    if (p.route == Route::step) {
        // Step packages begin at number 3, so package 3 is index 0. The ledger value counts the
        // steps bought, which makes it the index of the next one due.
        const int index = package_num - 3;
        const auto& pack = game::data::tables().exl_package;
        // Only the step that is due can be bought. An index below 0 turns into a huge unsigned
        // number in the last test and is refused there.
        if (l.num(kStep) != index || index >= game::shop::kStepPackages ||
            static_cast<std::size_t>(index) >= pack.row_count(0))
            return kOrder;
        const auto& row = pack.sheets[0].list[static_cast<std::size_t>(index)];
        const std::int32_t ruby = game::data::to_int(row.service_ruby), mile = game::data::to_int(row.service_mile),
                           ability = game::data::to_int(row.ability);
        l.set(kStep, index + 1);
        l.add_big(kRuby, ruby);
        l.add_big(kMile, mile);
        l.add(kAbility, ability);
        granted = true;
        return "ok." + std::to_string(ruby) + "." + std::to_string(mile) + "." + std::to_string(ability);
    }
    // The one-time levels go up one at a time, each after the one before.
    const bool starter = package_num == 1 || package_num == 24 || package_num == 25;
    // Two ladders with separate ledger values. Packages 1, 24 and 25 are starter levels 1, 2 and 3
    // (24 - 22 = 2); package 2 is level 1 of the other ladder and 26 its level 2 (26 - 24 = 2).
    const int level = starter ? (package_num == 1 ? 1 : package_num - 22) : (package_num == 2 ? 1 : package_num - 24);
    const std::string& level_key = starter ? kStarter : kAdvert;
    // The level held has to be the one just below: package 25 needs 2, which only package 24 sets
    // here. A second purchase of the same package fails for the same reason.
    if (l.num(level_key) != level - 1) return kOrder;
    l.set(level_key, level);
    if (package_num == 1)
        for (keys::Kind k : {keys::Kind::helmet, keys::Kind::jjokki, keys::Kind::gun, keys::Kind::hand, keys::Kind::foot})
            grade8(k);
    if (package_num == 24) grade8(keys::Kind::knife);
    if (package_num == 25) grade8(keys::Kind::small_gun);
    if (package_num == 26) {
        l.set(key(keys::ad1On), 0);
        l.set(key(keys::ad2On), 0);
    }
    l.add_big(kRuby, p.ruby);
    l.add_big(kMile, p.mile);
    granted = true;
    return "ok." + std::to_string(p.ruby) + "." + std::to_string(p.mile);
}

std::string buy_inapp(Call& c, const Shop& shop) {
    auto num = whole_number(c.query.value("package_num"), 1, 99);
    if (!num) return std::string(kReplyRefused);
    const Product* p = game::shop::product(c.query.value("product"));
    // Only picks between the two routes this script serves. An unknown product or one of another
    // route falls to one_time and is then refused by check_receipt.
    const Route route = p && p->route == Route::step ? Route::step : Route::one_time;
    return record(c, shop, route, [n = *num](const Product& prod, Ledger& l, bool& granted) {
        return package_grant(prod, n, l, granted);
    }, package_keys());
}

// ---- "buy_pack_period_ver9.php" ----

std::int64_t period_start(const game::shop::PeriodPack& pp, std::int64_t now) {
    return pp.weekly ? week_start(now) : month_start(now);
}

std::string buy_period(Call& c, const Shop& shop) {
    auto num = whole_number(c.query.value("pack_num"), 1, game::shop::kNickTicketPack);
    if (!num) return std::string(kReplyRefused);
    const std::int64_t now = shop.clock();
    // record calls the function below before it returns, so the pointer to the call stays valid
    // throughout.
    Call* call = &c;
    return record(c, shop, Route::period, [n = *num, now, call](const Product& p, Ledger& l, bool& granted) -> std::string {
        if (p.number != n) return std::string(kReplyRefused);
        const Account& account = *call->account;
        if (n == game::shop::kNickTicketPack) {
            // One a month, and none while one is held.
            if (account.nick_tickets > 0 || call->tx.purchases_since(account.id, p.name, month_start(now)) > 0)
                return kLimit;
            // Goes straight to the store, past the Ledger, so record could not take it back; it
            // has to stay behind the checks above.
            call->tx.set_nick_tickets(account.id, 1);
            granted = true;
            // Same form as the reply of nick_buy: one ticket held, and no further one to be
            // bought.
            return "ok.1.0";
        }
        // Pack numbers start at 1 and the table at 0. The nickname ticket has returned above, so
        // it is not looked up here.
        const auto& pp = game::shop::period_packs()[static_cast<std::size_t>(n - 1)];
        if (call->tx.purchases_since(account.id, p.name, period_start(pp, now)) >= pp.limit) return kLimit;
        granted = true;
        // Pack 6 pays its goods from kGrowthPack; the other packs take theirs from the product.
        // Both ways share the limit and the granted mark set above.
        if (n == 6) {
            const auto& g = game::shop::kGrowthPack;
            l.add(kJr, g.jr_ticket);
            l.add(kStone, g.enhence_stone);
            l.add(kSpl, g.spl_enhence_stone);
            l.add(kPiece, g.enhence_pieace);
            return "ok." + std::to_string(g.jr_ticket) + ".0." + std::to_string(g.enhence_stone) + "." +
                   std::to_string(g.spl_enhence_stone) + "." + std::to_string(g.enhence_pieace);
        }
        l.add_big(kRuby, p.ruby);
        l.add(kDun, p.dun_ticket);
        l.add(kRullet, p.rullet_ticket);
        return "ok." + std::to_string(p.ruby) + "." + std::to_string(p.dun_ticket) + "." + std::to_string(p.rullet_ticket);
    }, {kRuby, kDun, kRullet, kJr, kStone, kSpl, kPiece});
}

// ---- "buy_pack_dateChk_ver3_3.php" and "chk_nick_buy.php" ----

std::string period_counts(Call& c, const Shop& shop) {
    const std::int64_t now = shop.clock();
    std::string out;
    // One count per pack in table order, for example "0.2.1" for three packs, each over its own
    // week or month.
    for (const auto& pp : game::shop::period_packs()) {
        const auto* p = game::shop::period_product(pp.pack_num);
        if (!out.empty()) out += ".";
        out += std::to_string(c.tx.purchases_since(c.account->id, p->name, period_start(pp, now)));
    }
    return out;
}

std::string nick_buy(Call& c, const Shop& shop) {
    const Account& a = *c.account;
    const auto* p = game::shop::period_product(game::shop::kNickTicketPack);
    // The same two conditions as in buy_period, so the offer shown agrees with what a purchase
    // would get.
    const bool may = a.nick_tickets <= 0 && c.tx.purchases_since(a.id, p->name, month_start(shop.clock())) == 0;
    return "ok." + std::to_string(a.nick_tickets) + "." + (may ? "1" : "0");
}

// ---- "buy_dun_ticket_ver6.php" ----

std::vector<std::string> ticket_keys() {
    std::vector<std::string> k = {kRuby, kDun, kAbility};
    // Takes the level keys of the cards bought with ability points, the same selection that the
    // reset in buy_ticket walks through, so that every level it refunds has been loaded.
    for (const auto& card : game::growth::kAbilityCardTable)
        if (card.material == keys::ability) k.push_back(key(card.level));
    // The weekday dungeon's own day and tickets: a sale counts on its day and adds to its tickets.
    for (const auto& w : week_ledger_keys())
        if (std::find(k.begin(), k.end(), w) == k.end()) k.push_back(w);
    return k;
}

std::string buy_ticket(Call& c, const Shop& shop) {
    auto kind_num = whole_number(c.query.value("now_tab"), 1, game::shop::kTicketKinds);
    if (!kind_num) return std::string(kReplyRefused);
    const auto& kind = *game::shop::ticket_kind(*kind_num);
    Ledger l = load(c, ticket_keys());
    // Checked before anything else is worked out; the price itself is taken only at the end, once
    // no refusal can follow.
    if (l.big(kRuby) < engine::BigInt(kind.rubies)) return "none";
    std::string reply;
    if (kind.ability_reset) {
        // Every level bought with ability points goes back as its points.
        std::int64_t refund = 0;
        for (const auto& card : game::growth::kAbilityCardTable) {
            if (card.material != keys::ability) continue;
            // Level times the price of one level: level 3 at 2 points gives back 6. A negative
            // level counts as 0. The level is cleared right away, so a key met twice would be
            // refunded once.
            refund += static_cast<std::int64_t>(std::max(0, l.num(key(card.level)))) * card.amount;
            l.set(key(card.level), 0);
        }
        l.add(kAbility, refund);
        // Read after the add, so the reply names the new balance and not the refund.
        reply = "ok2." + std::to_string(l.num(kAbility));
    } else if (kind.weekday) {
        // The day the weekday lobby and entry go by, so a new day resets the count for both.
        week_new_day(week_day_at(static_cast<std::time_t>(shop.clock()), false), l.held, l.changes);
        const std::int32_t bought = l.num(kWeekCnt);
        // Tests the count as it would be after the sale. Returning here skips put_values, so
        // neither the rubies nor a count reset for a new day are written.
        if (bought + kind.tickets > game::shop::kWeekdayTicketsPerDay) return kLimit;
        l.set(kWeekCnt, bought + kind.tickets);
        l.add(kWeekFree, kind.tickets);
        reply = "ok3." + std::to_string(kind.rubies) + "." + std::to_string(kind.tickets);
    } else {
        l.add(kDun, kind.tickets);
        reply = "ok." + std::to_string(kind.rubies) + "." + std::to_string(kind.tickets);
    }
    // Shared by all three branches; a negative amount lowers the balance.
    l.add_big(kRuby, -kind.rubies);
    c.tx.put_values(c.account->id, l.changes);
    return reply;
}

// ---- "use_mile_v2.php" ----

std::string use_mile(Call& c) {
    auto cost = whole_number(c.query.value("add_mile"), 1, 1000000);
    // The cost sent serves only to find the exchange. What is taken and given comes from the table
    // entry, and a cost that matches none is refused.
    auto idx = cost ? game::shop::mile_exchange_of_cost(*cost) : std::nullopt;
    if (!idx) return std::string(kReplyRefused);
    const auto& ex = game::shop::mile_exchanges()[static_cast<std::size_t>(*idx)];
    Ledger l = load(c, {kMile, kRuby, kJr, kRullet});
    if (l.big(kMile) < engine::BigInt(ex.cost)) return "false";
    // Stays in the Ledger until put_values, so the price and the goods are written together.
    l.add_big(kMile, -ex.cost);
    switch (ex.goods) {
        case game::shop::Goods::ruby: l.add_big(kRuby, ex.amount); break;
        case game::shop::Goods::jr_ticket: l.add(kJr, ex.amount); break;
        case game::shop::Goods::rullet_ticket: l.add(kRullet, ex.amount); break;
    }
    c.tx.put_values(c.account->id, l.changes);
    return "true";
}

}  // namespace

std::int64_t day_number(std::int64_t now) {
    const std::int64_t t = now + kKst;
    // Division in C++ rounds towards zero, so times before day 0 need the second form to round
    // down: t = -1 gives -86400 / 86400 = -1, where a plain division would give 0.
    return t >= 0 ? t / kDay : (t - kDay + 1) / kDay;
}

std::int64_t week_start(std::int64_t now) {
    const std::int64_t day = day_number(now);
    // Day 0 (1970-01-01) was a Thursday: Monday is 3 days before.
    const std::int64_t since_monday = ((day + 3) % 7 + 7) % 7;
    return (day - since_monday) * kDay - kKst;
}

std::int64_t month_start(std::int64_t now) {
    using namespace std::chrono;
    // The day number already includes the nine hours, so sys_days serves here as a plain calendar
    // date. Day 40 lies in the second month, whose first day is 31, giving 31 * 86400 - 32400 =
    // 2646000.
    const sys_days d{days{day_number(now)}};
    const year_month_day ymd{d};
    const sys_days first{ymd.year() / ymd.month() / 1};
    return static_cast<std::int64_t>(first.time_since_epoch().count()) * kDay - kKst;
}

void register_shop_scripts(Routes& routes, const Settings& settings, std::function<std::int64_t()> clock) {
    if (!clock) clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    // The receipt key and the clock are copied into one shared object, and each handler holds a
    // reference to it, so the routes do not depend on settings after this call.
    auto shop = std::make_shared<const Shop>(Shop{settings.receipt_key, std::move(clock)});
    const ScriptForm write{Access::session, Mode::write};
    routes.add("add_ruby4.php", write, [shop](Call& c) { return add_ruby(c, *shop); });
    routes.add("buy_inapp_item_ver4.php", write, [shop](Call& c) { return buy_inapp(c, *shop); });
    routes.add("buy_pack_period_ver9.php", write, [shop](Call& c) { return buy_period(c, *shop); });
    // This script and "chk_nick_buy.php" only look things up, hence Mode::read.
    routes.add("buy_pack_dateChk_ver3_3.php", {Access::session, Mode::read},
               [shop](Call& c) { return period_counts(c, *shop); });
    routes.add("chk_nick_buy.php", {Access::account, Mode::read}, [shop](Call& c) { return nick_buy(c, *shop); });
    routes.add("buy_dun_ticket_ver6.php", write, [shop](Call& c) { return buy_ticket(c, *shop); });
    routes.add("use_mile_v2.php", write, use_mile);
}

}  // namespace server
