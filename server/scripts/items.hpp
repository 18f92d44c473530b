#pragma once
// The gacha's script: "zelk_garchar_ver4.php". The server draws: it takes the price from the
// shared price rule and the rubies from its own record (never the query's), answers "false" when
// they fall short, draws every grade by the same rate file the game's rate window shows, never
// draws a supply type held at its display cap, and changes its record as the game changes its
// store on the same reply: rubies, the draw counters and the drawn items. The supply counts the
// request carries are the game's own (drops add to them on the device); the server takes them as
// they come and adds the drawn ones. Every draw is written to the draw log.
//
// The script itself is a plain function of the request and the account's values, so it can be
// tested and measured without HTTP or SQL.
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/data/garchar.hpp"
#include "server/routes.hpp"

namespace server {

struct GarcharRequest {
    int count = 0;  // 1, 11, 56
    int kind = 0;   // 1 to 9
    std::array<std::int32_t, 10> supply{};
};
// "count", "tab" and "supply_cnt" (ten counts joined by ". "); nothing for any other form.
std::optional<GarcharRequest> parse_garchar_request(const Query& q);

// The account's keys a draw of `kind` reads and may write.
std::vector<std::string> garchar_ledger_keys(int kind);

// `count` grades (or types) of `kind` by the rates; a supply type is not drawn once `supply` (the
// counts held, raised by each type drawn) has reached its cap. Empty for a kind without rates.
std::vector<int> draw_garchar(int kind, int count, std::array<std::int32_t, 10> supply,
                              const game::data::GarcharRates& rates, std::mt19937_64& rng);

struct GarcharOutcome {
    std::string reply;   // "ok.<grades>", "false", or the refusal
    Values changes;      // what to write to the account (empty unless "ok")
    std::vector<int> grades;
    int price = 0;
};
// The draw on the account's values `held` (those of garchar_ledger_keys).
GarcharOutcome garchar_draw(const GarcharRequest& request, const Values& held,
                            const game::data::GarcharRates& rates, std::mt19937_64& rng);

// The gacha-point shop's script: "zelk_buy_gar_item_v3.php". The price is the shared rule's for
// the row asked for ("now_tab" 1 to 7, "now_sub" grade - 1), never the query's "price"; the points
// are the record's. Short of them: "nopoint". Else the points go down by the price, the item is
// granted (one more copy, owned) and the reply is "ok." and the price charged.
struct GarcharShopOutcome {
    std::string reply;  // "ok.<price>", "nopoint", or the refusal
    Values changes;     // what to write to the account (empty unless "ok")
    int price = 0;
};
// The account's keys a purchase of row `sub` of shop tab `tab` reads and may write; empty for a
// row the shop has not got.
std::vector<std::string> garchar_shop_ledger_keys(int tab, int sub);
// The purchase on the account's values `held` (those of garchar_shop_ledger_keys); the refusal
// for a tab or row out of range.
GarcharShopOutcome garchar_shop_buy(int tab, int sub, const Values& held, const game::data::GarcharRates& rates);

void register_items_scripts(Routes& routes);

}  // namespace server
