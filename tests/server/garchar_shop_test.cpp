// The gacha-point shop's purchase on the server: the price is the row's, never the query's, and
// the record's points pay for it.
#include <gtest/gtest.h>

#include "common/account/login_record.hpp"
#include "common/data/loader.hpp"
#include "engine/base/md5.hpp"
#include "server/routes.hpp"
#include "server/scripts/items.hpp"
#include "tests/server/support.hpp"

namespace {

using namespace server_test;

// Sends purchases through dispatch to a store with one account, g1, and reads the record back
// afterwards. The tab and the sub pick the row, with subs counted from 0, so sub 26 is grade 27.
// Within a test the balance carries over from one purchase to the next, so the order of the calls
// matters and each expected amount follows from those before it.
class GarcharShopScript : public server_test::ScriptTest {
protected:

    void SetUp() override {
        // A fatal failure inside open_store would only leave that function. The wrapper also stops
        // SetUp, before store is used below.
        ASSERT_NO_FATAL_FAILURE(open_store());
        ASSERT_TRUE(store->write([](server::Tx& tx) {
            auto a = tx.create_account("g1", "dev", "code1", rules::first_run_login_values());
            // 4050 points pay for the 4000-point helmet and leave 50 for the cheap rows. The
            // helmet is already owned, so its count must rise while its has flag stays at 1.
            tx.put_values(a.id, {{"garchar_point", "4050"}, {"cnt_helmet27", "2"}, {"has_helmet27", "1"}});
        }));
        server::register_items_scripts(routes);
    }
    std::string buy(const std::string& tab, const std::string& sub, const std::string& price,
                    const std::string& code = "code1") {
        // Key is the hash of ruby followed by gid, here "0g1". The price is a free argument so
        // that a test can claim a wrong one.
        return server::dispatch(routes, *store, counters,
                                target("zelk_buy_gar_item_v3.php", {{"gid", "g1"},
                                                                    {"ruby", "0"},
                                                                    {"Key", engine::md5_hex("0g1")},
                                                                    {"login_code", code},
                                                                    {"now_sub", sub},
                                                                    {"now_tab", tab},
                                                                    {"nickname", "n"},
                                                                    {"price", price}}))
            .body;
    }
    server::Values held(const std::vector<std::string>& keys) {
        server::Values v;
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function that returns one.
        EXPECT_TRUE(store->read([&](server::Tx& tx) { v = tx.load_keys(*tx.find_account("g1"), keys); }));
        return v;
    }
};

TEST_F(GarcharShopScript, TheRowsPriceIsChargedWhateverTheQuerySays) {
    // Helmet grade 27 costs 4000 (0.025 %, single precision); the query claims 1.
    EXPECT_EQ(buy("1", "26", "1"), "ok.4000");
    // 4050 - 4000 leaves 50, so the claimed price of 1 played no part.
    EXPECT_EQ(held({"garchar_point", "cnt_helmet27", "has_helmet27"}),
              (server::Values{{"garchar_point", "50"}, {"cnt_helmet27", "3"}, {"has_helmet27", "1"}}));
    // Tab 7 is the pistol, not item kind 7; its grade 1 (held from the first start) costs 5. The gun's grade 8 costs 25.
    EXPECT_EQ(buy("7", "0", "0"), "ok.5");
    // Sub 7 is grade 8. The balance goes 50, 45, 20 over these two purchases, and a first purchase
    // sets has_gun8 as well as the count.
    EXPECT_EQ(buy("3", "7", "25"), "ok.25");
    EXPECT_EQ(held({"garchar_point", "cnt_small_gun1", "has_small_gun1", "cnt_gun8", "has_gun8"}),
              (server::Values{{"garchar_point", "20"},
                              {"cnt_small_gun1", "2"},  // and the first start's
                              {"has_small_gun1", "1"},
                              {"cnt_gun8", "1"},
                              {"has_gun8", "1"}}));
}

TEST_F(GarcharShopScript, ShortPointsAndBadRequestsChangeNothing) {
    // Grade 29 costs 20000; a balance exactly at the price is enough.
    EXPECT_EQ(buy("2", "28", "4050"), "nopoint");
    // 208 is the exact price of gun grade 30, bought at the end of this test.
    ASSERT_TRUE(store->write([](server::Tx& tx) { tx.put_values(tx.find_account("g1")->id, {{"garchar_point", "208"}}); }));
    // Tabs 0 and 8 lie just outside the valid range, and subs 30 and 40 are refused for helmets
    // and guns in the same way. Negative, non-numeric and empty values are refused too.
    for (auto [tab, sub] : {std::pair{"0", "0"}, {"8", "0"}, {"1", "30"}, {"3", "40"}, {"1", "-1"}, {"x", "1"}, {"1", ""}})
        EXPECT_EQ(buy(tab, sub, "5"), "refused") << tab << " " << sub;
    // The points would be enough here, so the old login code alone stops the purchase. The record
    // read next shows that nothing was taken.
    EXPECT_EQ(buy("3", "29", "208", "old"), "dup");
    EXPECT_EQ(held({"garchar_point", "cnt_gun30"}), (server::Values{{"garchar_point", "208"}, {"cnt_gun30", "0"}}));
    EXPECT_EQ(buy("3", "29", "208"), "ok.208");
    // The balance may reach 0 exactly, and one gun is added for it.
    EXPECT_EQ(held({"garchar_point", "cnt_gun30"}), (server::Values{{"garchar_point", "0"}, {"cnt_gun30", "1"}}));
}

}  // namespace
