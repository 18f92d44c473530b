#pragma once
// What the game and the server agree on about a gacha draw: its sizes, prices and counters, the
// supply caps, and the draw rates.
//
// The draw rates, in per cent, one authored file (assets/garchar/rates.csv) that both the
// game's rate window and the server's draw read, so what the player is shown is what the server
// draws by. Columns: grade, garchar_pro1 (every equipment kind but the gun, grades 1-30),
// garchar_pro2 (the gun, 1-40), supply (types 1-10), food (types 1-9); a column's cells past its
// count are empty.
//
//   const auto& r = game::data::garchar_rates();
//   float p = r.of_kind(3)[0];   // the gun's grade 1: 9.75
//
// Rates are single-precision, as the window shows them ("0.0025%").
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game::data {

// Items of draw size idx (1, 2, 3): 1, 11, 56; 0 for any other size.
int garchar_draw_count(int idx);
// The draw size of an item count (1, 11, 56); 0 for any other count.
int garchar_size_of(int count);
// Rubies a draw of size idx of item kind `kind` costs: 10, 100, 500 for equipment, ten times that
// for supply (6) and food (7); 0 for a size or kind out of range.
int garchar_price(int kind, int idx);
// The count the item window marks "(MAX)" at, for supply type 1 to 10; 0 for a type without one.
// The server draws no type that has reached it.
std::int32_t garchar_supply_cap(int type);

// What an accepted draw of n items of `kind` adds besides the items, in the order they are applied.
struct GarcharGains {
    std::int32_t garchar_count = 0;
    std::int32_t garchar_point = 0;  // equipment
    std::int32_t ability = 0;
    std::int32_t jjambab = 0;       // supply
    std::int32_t energy_drink = 0;  // food
};
GarcharGains garchar_gains(int kind, std::int32_t n);

struct GarcharRates {
    std::vector<float> garchar_pro1;  // 30
    std::vector<float> garchar_pro2;  // 40
    std::vector<float> supply;        // 10
    std::vector<float> food;          // 9

    // The rates of item kind 1 to 9, entry g - 1 for grade (or type) g; empty for any other kind.
    const std::vector<float>& of_kind(int kind) const;
    bool empty() const { return garchar_pro1.empty(); }
};

// Loads and checks the file: the header, grades 1 to 40 in order, each column's count, every rate
// a positive finite number, each column summing to 100 (within 0.001). On an error `out` is left
// as it was and the text names the line and column.
std::optional<std::string> load_garchar_rates(const std::filesystem::path& file, GarcharRates& out);
std::filesystem::path default_garchar_rates_file();

// The default file, loaded on first use; empty (and the reason logged) when it does not load.
const GarcharRates& garchar_rates();

// ---- the gacha-point shop ----
// The shop's tabs 1 to 7 sell the equipment kinds the gacha draws, in this order: helmet, vest,
// gun, glove, boots, knife, pistol.
inline constexpr int kGarcharShopTabs = 7;
// The item kind (1 to 5, 8, 9) of shop tab 1 to 7; 0 for any other tab.
int garchar_shop_kind(int tab);
// Points a grade of draw rate `rate` (per cent) costs: 100 / rate, divided and rounded in single
// precision, then truncated (0.8 % costs 125, where a double quotient would give 124). 0 for a
// rate that is not a positive finite number; at most INT32_MAX.
std::int32_t garchar_shop_price(float rate);
// The price of row `sub` (grade - 1) of shop tab `tab` by the rates; 0 for a tab or row the shop
// has not got (or rates that did not load).
std::int32_t garchar_shop_price(const GarcharRates& rates, int tab, int sub);

}  // namespace game::data
