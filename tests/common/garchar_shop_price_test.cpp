// The gacha-point shop's prices, derived from the draw rates; the game and the server share them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "common/data/garchar.hpp"

namespace {

using game::data::garchar_shop_price;

TEST(GarcharShopPrice, EveryRowOfEveryTabCostsWhatItsRateGives) {
    // Each price is 100 divided by the grade's rate, cut to a whole number: 100 / 17.25 is 5.79
    // and costs 5, 100 / 0.0025 costs 40000. Changing a rate in the file therefore changes these
    // lists too.
    const std::vector<int> other = {5,   7,   8,   10,   13,   15,   18,   23,   27,   29,    34,   39,   40,  45,   52,
                                    58,  64,  80,  125,  208,  336,  800,  1333, 1818, 2222,  2857, 4000, 6666, 20000,
                                    40000};
    const std::vector<int> gun = {10,  12,   15,   16,   21,   23,   24,   25,   26,    27,    28,  30,  30, 31,
                                  32,  32,   33,   33,   35,   36,   42,   44,   52,    58,    67,  76,  103, 142,
                                  166, 208,  439,  1176, 1818, 2222, 2857, 4347, 5882,  6666,  20000, 40000};
    const auto& rates = game::data::garchar_rates();
    for (int tab = 1; tab <= game::data::kGarcharShopTabs; ++tab) {
        const auto& want = tab == 3 ? gun : other;
        for (int sub = 0; sub < static_cast<int>(want.size()); ++sub)
            EXPECT_EQ(garchar_shop_price(rates, tab, sub), want[static_cast<std::size_t>(sub)])
                << "tab " << tab << " grade " << sub + 1;
        // One past the last grade has no price. Row 30 is thus priced on tab 3, with its 40
        // grades, and 0 on the others.
        EXPECT_EQ(garchar_shop_price(rates, tab, static_cast<int>(want.size())), 0) << "tab " << tab;
        EXPECT_EQ(garchar_shop_price(rates, tab, -1), 0);
    }
    EXPECT_EQ(garchar_shop_price(rates, 0, 0), 0);
    EXPECT_EQ(garchar_shop_price(rates, 8, 0), 0);
}

TEST(GarcharShopPrice, TheQuotientIsSinglePrecisionAndTruncated) {
    // 0.8 and 0.025: a double quotient of the same floats would truncate to 124 and 3999.
    EXPECT_EQ(static_cast<int>(100.0 / static_cast<double>(0.8f)), 124);
    // 0.025f is slightly more than 0.025, so the double quotient stays just under 4000; in single
    // precision it rounds to 4000 before the cut.
    EXPECT_EQ(static_cast<int>(100.0 / static_cast<double>(0.025f)), 3999);
    EXPECT_EQ(garchar_shop_price(0.8f), 125);
    EXPECT_EQ(garchar_shop_price(0.025f), 4000);
    EXPECT_EQ(garchar_shop_price(4.25f), 23);  // 23.53
    EXPECT_EQ(garchar_shop_price(0.6f), 166);  // 166.67
    // Nothing a rate could hold makes a price that is free or overflows.
    EXPECT_EQ(garchar_shop_price(0.0f), 0);
    EXPECT_EQ(garchar_shop_price(-1.0f), 0);
    EXPECT_EQ(garchar_shop_price(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(garchar_shop_price(std::numeric_limits<float>::infinity()), 0);
    // 100 divided by the smallest float is beyond the float range and becomes infinity, which
    // can't be converted to an int, so the price has to be capped first.
    EXPECT_EQ(garchar_shop_price(std::numeric_limits<float>::denorm_min()), INT32_MAX);
}

TEST(GarcharShopPrice, TabsAreTheDrawnEquipmentKinds) {
    // The index is the tab. Tabs 6 and 7 stand for kinds 8 and 9, so a tab number can't be used as
    // a kind; 0 marks the tabs outside 1 to 7.
    const std::vector<int> kinds = {0, 1, 2, 3, 4, 5, 8, 9, 0};
    for (int tab = 0; tab <= 8; ++tab) EXPECT_EQ(game::data::garchar_shop_kind(tab), kinds[static_cast<std::size_t>(tab)]);
}

}  // namespace
