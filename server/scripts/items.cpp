/*
 * Runs the paid item draw and the point shop that goes with it. Each script first turns the query
 * into checked numbers, answering a bad one with a refusal before any ledger value is loaded, and
 * then decides against the held values. The decision functions return a reply with the new ledger
 * totals, which the handler writes back if there are any. A draw spends rubies and adds points;
 * the shop spends those points on a chosen item. Kinds run from 1 to 9 and grades count from 1,
 * and the key helpers depend on both.
 */
#include "server/scripts/items.hpp"

#include <ctime>

#include "common/account/login_record.hpp"
#include "common/keys/all.hpp"
#include "engine/base/bigint.hpp"
#include "engine/base/int32.hpp"
#include "server/convention.hpp"

namespace server {

namespace {

constexpr std::string_view kScript = "zelk_garchar_ver4.php";
constexpr std::string_view kShopScript = "zelk_buy_gar_item_v3.php";

// The key word of the equipment kinds by item kind (1 to 9); none for supply and food.
std::optional<keys::Kind> word_of(int kind) {
    switch (kind) {
        case 1:
            return keys::Kind::helmet;
        case 2:
            return keys::Kind::jjokki;
        case 3:
            return keys::Kind::gun;
        case 4:
            return keys::Kind::hand;
        case 5:
            return keys::Kind::foot;
        case 8:
            return keys::Kind::knife;
        case 9:
            return keys::Kind::small_gun;
        default:
            return std::nullopt;
    }
}

std::string key_name(const auto& key) { return std::string(key.name()); }

// The count key of grade (or type) g of `kind`.
std::string count_key(int kind, int g) {
    // Supply and food must be handled first: word_of has no word for them, and the dereference
    // below needs one.
    if (kind == 6) return key_name(keys::supply_cnt(g));
    if (kind == 7) return key_name(keys::food_cnt(g));
    return key_name(keys::cnt(*word_of(kind), g));
}

}  // namespace

std::optional<GarcharRequest> parse_garchar_request(const Query& q) {
    GarcharRequest r;
    auto count = whole_number(q.value("count"), 1, 56);
    auto kind = whole_number(q.value("tab"), 1, 9);
    // A count between 1 and 56 must also be one that garchar_size_of knows, since the price is
    // looked up by that size.
    if (!count || game::data::garchar_size_of(*count) == 0 || !kind) return std::nullopt;
    r.count = *count;
    r.kind = *kind;
    auto parts = rules::split(q.value("supply_cnt"), ". ");
    // There must be exactly one count per supply type, no more and no fewer, so the loop below
    // fills the whole array.
    if (parts.size() != r.supply.size()) return std::nullopt;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto v = whole_number(parts[i], 0, INT32_MAX);
        if (!v) return std::nullopt;
        r.supply[i] = *v;
    }
    return r;
}

// Lists what a draw of this kind may read: the balances it moves, and a count key for each grade
// in the rate table. Kinds with a key word also get the key that marks a grade as owned.
std::vector<std::string> garchar_ledger_keys(int kind) {
    std::vector<std::string> k = {key_name(keys::ruby),    key_name(keys::garchar_count),
                                  key_name(keys::garchar_point), key_name(keys::ability),
                                  key_name(keys::jjambab), key_name(keys::energy_drink)};
    const std::size_t n = game::data::garchar_rates().of_kind(kind).size();
    for (int g = 1; g <= static_cast<int>(n); ++g) {
        k.push_back(count_key(kind, g));
        if (auto w = word_of(kind)) k.push_back(key_name(keys::has(*w, g)));
    }
    return k;
}

// Draws grades one after another by weight. The supply counts are taken by value, so the running
// totals kept here for the caps do not alter the request, whose original counts garchar_draw still
// needs.
std::vector<int> draw_garchar(int kind, int count, std::array<std::int32_t, 10> supply,
                              const game::data::GarcharRates& rates, std::mt19937_64& rng) {
    const std::vector<float>& table = rates.of_kind(kind);
    std::vector<int> out;
    if (table.empty()) return out;
    std::vector<double> weight(table.begin(), table.end());
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        double total = 0;
        for (std::size_t g = 0; g < weight.size(); ++g) {
            // Caps apply to supply draws only, and 0 stands for no cap. With a cap of 5, a type
            // that reaches 5 partway through loses its weight for the remaining draws, and the
            // others share its chance in proportion.
            const std::int32_t cap = kind == 6 ? game::data::garchar_supply_cap(static_cast<int>(g) + 1) : 0;
            if (cap > 0 && supply[g] >= cap) weight[g] = 0;
            // Summed afresh for each draw because a cap may have just removed a weight; the rates
            // therefore need not add up to any fixed total.
            total += weight[g];
        }
        // Uncapped supply types always remain, so the total never reaches 0.
        double u = std::uniform_real_distribution<double>(0, total)(rng);
        std::size_t g = 0;
        // Walks the weights, taking each off u until u falls inside one. With weights 70, 20 and
        // 10 and u = 75, the first leaves 5, which is below 20, so index 1 is chosen and grade 2
        // comes out. The last index is reached without a test, which keeps g in range.
        for (; g + 1 < weight.size(); ++g) {
            if (weight[g] > 0 && u < weight[g]) break;
            u -= weight[g];
        }
        while (weight[g] <= 0 && g > 0) --g;  // u at the very top of the range
        out.push_back(static_cast<int>(g) + 1);
        // Counted at once, so the next draw sees the new total when it tests the cap.
        if (kind == 6) supply[g] = engine::add_int32(supply[g], 1);
    }
    return out;
}

// Settles a whole draw: price and balance are tested before the generator is used, so a refused
// request rolls nothing and returns no changes.
GarcharOutcome garchar_draw(const GarcharRequest& request, const Values& held,
                            const game::data::GarcharRates& rates, std::mt19937_64& rng) {
    GarcharOutcome o;
    o.price = game::data::garchar_price(request.kind, game::data::garchar_size_of(request.count));
    auto it = held.find(std::string(keys::ruby.name()));
    // A missing ruby value counts as 0 and ends in "false", while an unreadable one gives nothing
    // and is refused below.
    auto ruby = engine::BigInt::parse(it == held.end() ? std::string_view("0") : std::string_view(it->second));
    if (o.price <= 0 || !ruby || rates.of_kind(request.kind).empty()) {
        o.reply = std::string(kReplyRefused);
        return o;
    }
    if (*ruby < engine::BigInt(o.price)) {
        o.reply = "false";
        return o;
    }
    o.grades = draw_garchar(request.kind, request.count, request.supply, rates, rng);

    o.changes[key_name(keys::ruby)] = (*ruby - engine::BigInt(o.price)).str();
    const auto gains = game::data::garchar_gains(request.kind, request.count);
    auto add = [&](const auto& key, std::int32_t n) {
        const std::string k = key_name(key);
        // Gains of 0 are left out, so balances this draw does not move are not written.
        if (n != 0) o.changes[k] = std::to_string(engine::add_int32(held_int(held, k), n));
    };
    add(keys::garchar_count, gains.garchar_count);
    add(keys::garchar_point, gains.garchar_point);
    add(keys::ability, gains.ability);
    add(keys::jjambab, gains.jjambab);
    add(keys::energy_drink, gains.energy_drink);
    // The game's supply counts as they came, then every drawn item on top.
    for (std::size_t t = 0; t < request.supply.size(); ++t)
        o.changes[count_key(6, static_cast<int>(t) + 1)] = std::to_string(request.supply[t]);
    // This must come after the supply counts are set, as supply draws add to those entries.
    for (int g : o.grades) {
        const std::string k = count_key(request.kind, g);
        auto c = o.changes.find(k);
        // A grade already in the changes is counted from there, not from the ledger, so repeats
        // add up: holding 4 and drawing the same grade twice writes 5, then 6.
        const std::int32_t now = c != o.changes.end() ? rules::parse_int32(c->second).value_or(0) : held_int(held, k);
        o.changes[k] = std::to_string(engine::add_int32(now, 1));
        if (auto w = word_of(request.kind)) o.changes[key_name(keys::has(*w, g))] = "1";
    }
    o.reply = "ok.";
    // Grades go out in the order drawn, separated by commas: 3, 1 and 7 give "ok.3,1,7".
    for (std::size_t i = 0; i < o.grades.size(); ++i) o.reply += (i ? "," : "") + std::to_string(o.grades[i]);
    return o;
}

std::vector<std::string> garchar_shop_ledger_keys(int tab, int sub) {
    const int kind = game::data::garchar_shop_kind(tab);
    // An empty list doubles as the answer that this tab and sub name no item; the shop handler
    // tests for it before going on.
    if (kind == 0 || sub < 0 || sub >= static_cast<int>(game::data::garchar_rates().of_kind(kind).size()))
        return {};
    // The shop counts its rows from 0 and the ledger its grades from 1, so sub 0 is grade 1. The
    // dereference relies on the shop selling only kinds that have a key word.
    return {key_name(keys::garchar_point), count_key(kind, sub + 1), key_name(keys::has(*word_of(kind), sub + 1))};
}

// The price comes from the rates, the tab and the row. With 500 points and a price of 300, the
// ledger gets 200 points, one more of the item and its owned mark, and the reply is "ok.300".
GarcharShopOutcome garchar_shop_buy(int tab, int sub, const Values& held, const game::data::GarcharRates& rates) {
    GarcharShopOutcome o;
    o.price = game::data::garchar_shop_price(rates, tab, sub);
    if (o.price <= 0) {
        o.reply = std::string(kReplyRefused);
        return o;
    }
    const std::string point_key = key_name(keys::garchar_point);
    const std::int32_t points = held_int(held, point_key);
    if (points < o.price) {
        o.reply = "nopoint";
        return o;
    }
    const int kind = game::data::garchar_shop_kind(tab);
    const std::string cnt = count_key(kind, sub + 1);
    // Cannot go below zero, since fewer points than the price have already been turned away.
    o.changes[point_key] = std::to_string(points - o.price);
    o.changes[cnt] = std::to_string(engine::add_int32(held_int(held, cnt), 1));
    o.changes[key_name(keys::has(*word_of(kind), sub + 1))] = "1";
    o.reply = "ok." + std::to_string(o.price);
    return o;
}

void register_items_scripts(Routes& routes) {
    routes.add_prepared(kShopScript, {Access::session, Mode::write}, [](const Query& q) -> Prepared {
        // The row decides the price; the query's "price" is only what the game showed.
        auto tab = whole_number(q.value("now_tab"), 1, game::data::kGarcharShopTabs);
        auto sub = whole_number(q.value("now_sub"), 0, 39);
        if (!tab || !sub || garchar_shop_ledger_keys(*tab, *sub).empty()) return std::string(kReplyRefused);
        // The checked numbers are copied into the returned function, which runs after the query's
        // own handler has finished and so must not refer to its locals.
        return [tab = *tab, sub = *sub](Call& c) -> std::string {
            const Account& account = *c.account;
            GarcharShopOutcome o = garchar_shop_buy(
                tab, sub, c.tx.load_keys(account, garchar_shop_ledger_keys(tab, sub)), game::data::garchar_rates());
            if (!o.changes.empty()) c.tx.put_values(account.id, o.changes);
            return o.reply;
        };
    });

    routes.add_prepared(kScript, {Access::session, Mode::write}, [](const Query& q) -> Prepared {
        auto request = parse_garchar_request(q);
        if (!request) return std::string(kReplyRefused);
        return [request = *request](Call& c) -> std::string {
            const Account& account = *c.account;
            // The writer's own generator: every draw is made on it.
            thread_local std::mt19937_64 rng{std::random_device{}()};
            GarcharOutcome o = garchar_draw(request, c.tx.load_keys(account, garchar_ledger_keys(request.kind)),
                                            game::data::garchar_rates(), rng);
            // Changes exist only for a draw that was paid for, so refused and unaffordable
            // requests are neither written nor logged.
            if (!o.changes.empty()) {
                c.tx.put_values(account.id, o.changes);
                // Drops the leading "ok." so that the log holds just the list of grades, such as
                // "3,1,7".
                std::string grades = o.reply.substr(3);
                c.tx.log_garchar({account.id, static_cast<std::int64_t>(std::time(nullptr)), request.kind,
                                  request.count, grades, o.price});
            }
            return o.reply;
        };
    });
}

}  // namespace server
