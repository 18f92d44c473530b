/*
 * Holds the draw sizes, prices, caps and gains as small lookups and loads the draw rates from a
 * CSV file. The loader collects the four rate columns locally, checks the whole file, and moves
 * them into the caller's object at the very end. garchar_rates keeps one shared copy for the run,
 * and of_kind picks the column for an item kind. Shop prices go from tab to kind, from kind to
 * column, and from the row's rate to points. Lookups answer unknown input with 0 or an empty list,
 * so callers must treat those as "no such thing".
 */
#include "common/data/garchar.hpp"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include "common/data/csv.hpp"
#include "common/data/loader.hpp"
#include "engine/base/log.hpp"

namespace game::data {

namespace {

constexpr std::array<const char*, 5> kHeader = {"grade", "garchar_pro1", "garchar_pro2", "supply", "food"};
// In the order of kHeader without "grade"; column c of the rates belongs to kHeader[c + 1].
constexpr std::array<std::size_t, 4> kCounts = {30, 40, 10, 9};
constexpr int kRows = 40;

// of_kind returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<float> kNone;

bool valid_kind(int kind) { return kind >= 1 && kind <= 9; }
bool stock(int kind) { return kind == 6 || kind == 7; }

}  // namespace

int garchar_draw_count(int idx) { return idx == 1 ? 1 : idx == 2 ? 11 : idx == 3 ? 56 : 0; }

int garchar_size_of(int count) { return count == 1 ? 1 : count == 11 ? 2 : count == 56 ? 3 : 0; }

int garchar_price(int kind, int idx) {
    static constexpr std::array<int, 3> kEquipment = {10, 100, 500};
    if (!valid_kind(kind) || idx < 1 || idx > 3) return 0;
    const int p = kEquipment[static_cast<std::size_t>(idx - 1)];
    // A draw of size 2 costs 100 for kind 1 and 1000 for kind 6.
    return stock(kind) ? p * 10 : p;
}

std::int32_t garchar_supply_cap(int type) {
    switch (type) {
        case 1:
            return 1000;
        case 3:
        case 8:
            return 900;
        case 9:
            return 200;
        case 10:
            return 100;
        default:
            // Here 0 means that there is no cap, not that nothing may be held.
            return 0;
    }
}

GarcharGains garchar_gains(int kind, std::int32_t n) {
    GarcharGains g;
    // An unknown kind earns nothing: all counters stay at zero, the shared ones included.
    if (!valid_kind(kind)) return g;
    g.garchar_count = n;
    g.ability = n;
    if (kind == 6)
        g.jjambab = n;
    else if (kind == 7)
        g.energy_drink = n;
    else
        g.garchar_point = n;
    return g;
}

const std::vector<float>& GarcharRates::of_kind(int kind) const {
    switch (kind) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 8:
        case 9:
            return garchar_pro1;
        case 3:
            return garchar_pro2;
        case 6:
            return supply;
        case 7:
            return food;
        default:
            return kNone;
    }
}

std::optional<std::string> load_garchar_rates(const std::filesystem::path& file, GarcharRates& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "rates: cannot open " + file.string();
    std::stringstream text;
    text << in.rdbuf();

    std::array<std::vector<float>, 4> cols;
    std::string error;
    int rows = 0;
    auto fail = [&error](int line, std::string what) {
        // Keeps the first message. The returned false stops the parser, which does not count that
        // as an error, so `error` is looked at separately after the parse.
        if (error.empty()) error = "rates: line " + std::to_string(line) + ": " + std::move(what);
        return false;
    };
    auto parse_error = csv::parse(text.str(), [&](int line, const std::vector<std::string_view>& cells) {
        if (cells.size() != kHeader.size())
            return fail(line, std::to_string(cells.size()) + " cells, not " + std::to_string(kHeader.size()));
        if (line == 1) {
            for (std::size_t c = 0; c < kHeader.size(); ++c)
                if (cells[c] != kHeader[c]) return fail(line, "column " + std::to_string(c + 1) + " is not \"" +
                                                                  kHeader[c] + "\"");
            return true;
        }
        ++rows;
        // Compared as text, so "01" is refused in the first row even though its value is right.
        if (cells[0] != std::to_string(rows)) return fail(line, "the grade is not " + std::to_string(rows));
        for (std::size_t c = 0; c < cols.size(); ++c) {
            std::string_view cell = cells[c + 1];
            // A short column ends by leaving its cells empty. If one is empty in row 5 and filled
            // in row 6, the column holds 4 rates where 5 are expected, and the row is refused as a
            // gap.
            if (cell.empty()) continue;
            if (cols[c].size() != static_cast<std::size_t>(rows - 1))
                return fail(line, std::string("\"") + kHeader[c + 1] + "\" has a gap above this row");
            float v = 0;
            auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), v);
            // from_chars can read "inf" and "nan", and it stops at the first character that does
            // not fit, so both the end position and finiteness are tested.
            if (ec != std::errc() || end != cell.data() + cell.size() || !std::isfinite(v) || v <= 0)
                return fail(line, std::string("\"") + kHeader[c + 1] + "\" is not a positive number");
            cols[c].push_back(v);
        }
        return true;
    });
    if (parse_error) return "rates: line " + std::to_string(parse_error->line) + ": " + parse_error->message;
    if (!error.empty()) return error;
    if (rows != kRows) return "rates: " + std::to_string(rows) + " rows, not " + std::to_string(kRows);
    for (std::size_t c = 0; c < cols.size(); ++c) {
        if (cols[c].size() != kCounts[c])
            return std::string("rates: \"") + kHeader[c + 1] + "\" has " + std::to_string(cols[c].size()) +
                   " rates, not " + std::to_string(kCounts[c]);
        // Added up in double, so that rounding in single precision does not use up the small
        // tolerance.
        double sum = 0;
        for (float v : cols[c]) sum += v;
        if (std::abs(sum - 100) > 1e-3)
            return std::string("rates: \"") + kHeader[c + 1] + "\" sums to " + std::to_string(sum) + ", not 100";
    }
    // Nothing can fail from here on, which is what leaves `out` untouched on an error.
    out.garchar_pro1 = std::move(cols[0]);
    out.garchar_pro2 = std::move(cols[1]);
    out.supply = std::move(cols[2]);
    out.food = std::move(cols[3]);
    return std::nullopt;
}

std::filesystem::path default_garchar_rates_file() { return default_assets_folder() / "garchar" / "rates.csv"; }

const GarcharRates& garchar_rates() {
    // Runs once per process. After a failed load the rates stay empty for the rest of the run, as
    // nothing here tries again.
    static const GarcharRates rates = [] {
        GarcharRates r;
        if (auto err = load_garchar_rates(default_garchar_rates_file(), r)) engine::log(*err);
        return r;
    }();
    return rates;
}

int garchar_shop_kind(int tab) {
    static constexpr std::array<int, kGarcharShopTabs> kKinds = {1, 2, 3, 4, 5, 8, 9};
    if (tab < 1 || tab > kGarcharShopTabs) return 0;
    return kKinds[static_cast<std::size_t>(tab - 1)];
}

std::int32_t garchar_shop_price(float rate) {
    // Written as a negation so that NaN, which fails every comparison, is refused as well.
    if (!(rate > 0.0f) || !std::isfinite(rate)) return 0;
    // Kept in a float on purpose: the quotient's rounding to single precision sets the price.
    const float q = 100.0f / rate;
    // A tiny rate can make the quotient huge or infinite, and casting that to a 32-bit integer
    // would be undefined.
    if (!(q < 2147483520.0f)) return INT32_MAX;  // the last float below 2^31
    return static_cast<std::int32_t>(q);
}

std::int32_t garchar_shop_price(const GarcharRates& rates, int tab, int sub) {
    // A tab outside 1 to 7 becomes kind 0, whose column is empty, so the bounds test below answers
    // it with 0.
    const std::vector<float>& r = rates.of_kind(garchar_shop_kind(tab));
    if (sub < 0 || static_cast<std::size_t>(sub) >= r.size()) return 0;
    return garchar_shop_price(r[static_cast<std::size_t>(sub)]);
}

}  // namespace game::data
