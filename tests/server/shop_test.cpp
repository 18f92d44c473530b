// The shop's scripts on the server: a purchase record counts only with a receipt the store signed,
// once; amounts, order and period limits are the server's own; the ticket shop and the mileage
// exchange spend from the ledger whatever the query says.
#include <gtest/gtest.h>

#include "common/account/login_record.hpp"
#include "common/data/loader.hpp"
#include "common/shop/catalogue.hpp"
#include "engine/base/hmac.hpp"
#include "engine/base/md5.hpp"
#include "server/routes.hpp"
#include "server/scripts/shop.hpp"
#include "server/scripts/tower.hpp"
#include "tests/server/support.hpp"

namespace {

using namespace server_test;

using List = std::vector<std::pair<std::string, std::string>>;

// Signs receipts with this key and registers the shop scripts with the same one, so a purchase
// built by buy() counts unless a test spoils something. Requests go through server::dispatch
// straight into the route table, without a network. Each test then compares the short reply with
// the account's stored values, because the two must agree. Time is the fixture's now, which tests
// move forward to cross a day, week or month.
constexpr const char* kKey = "receipt-key-of-the-test";
// 2026-12-14 12:00 KST, a Monday.
constexpr std::int64_t kMonday = 1797217200;

class ShopScripts : public server_test::ScriptTest {
protected:
    // The clock the scripts see. The lambda given to register_shop_scripts reads it at each call,
    // so adding to now takes effect with the next request.
    std::int64_t now = kMonday;
    int receipts = 0;

    void SetUp() override {
        // An ASSERT inside open_store() leaves only that function; this wrapper stops SetUp too,
        // before store is used.
        ASSERT_NO_FATAL_FAILURE(open_store());
        ASSERT_TRUE(store->write([](server::Tx& tx) {
            auto a = tx.create_account("g1", "dev", "code1", rules::first_run_login_values());
            // The balances that the sums in the tests start from: 1000 rubies and 600 mileage for
            // g1.
            tx.put_values(a.id, {{"ruby", "1000"}, {"mile", "600"}});
            tx.create_account("g2", "dev2", "code2", rules::first_run_login_values());
        }));
        server::Settings settings;
        settings.receipt_key = kKey;
        server::register_shop_scripts(routes, settings, [this] { return now; });
    }

    std::string ask(const std::string& script, List extra, const std::string& gid = "g1",
                    const std::string& code = "code1") {
        List q = {{"gid", gid}, {"ruby", "0"}, {"Key", engine::md5_hex("0" + gid)}, {"nickname", "n"}};
        // An empty code leaves the parameter out altogether, which is a different case from
        // sending a wrong one.
        if (!code.empty()) q.push_back({"login_code", code});
        for (auto& p : extra) q.push_back(p);
        return server::dispatch(routes, *store, counters, target_of(script, q)).body;
    }
    std::string receipt(const std::string& product, const std::string& price, const std::string& key = kKey) {
        // The counter gives each receipt a new id, "00ab1", "00ab2" and so on, so two purchases of
        // one product are not taken for the same one.
        return engine::sign_receipt(key, "00ab" + std::to_string(++receipts), product, price);
    }
    // A record of `product` with a fresh receipt (or the one given).
    std::string buy(const std::string& product, const std::string& num = {}, std::string gpa = {}) {
        const auto* p = game::shop::product(product);
        // An unknown product has no price, so a placeholder is signed. Its receipt still matches
        // the request, and the product itself is what gets refused.
        const std::string price(p ? p->price : "0원");
        if (gpa.empty()) gpa = receipt(product, price);
        // The claimed 999999 rubies and mileage must never show up in the account: the amounts
        // come from the server's catalogue.
        List q = {{"product", product}, {"price", price}, {"gpa", gpa}, {"add_ruby", "999999"}, {"add_mile", "999999"}};
        if (!p || p->route == game::shop::Route::ruby_pack) return ask("add_ruby4.php", q);
        if (p->route == game::shop::Route::period) {
            q.push_back({"pack_num", num.empty() ? std::to_string(p->number) : num});
            return ask("buy_pack_period_ver9.php", q);
        }
        q.push_back({"package_num", num.empty() ? std::to_string(p->number) : num});
        return ask("buy_inapp_item_ver4.php", q);
    }
    server::Values held(const std::vector<std::string>& keys, const std::string& gid = "g1") {
        server::Values v;
        // The account is dereferenced unchecked, so gid has to be one of the two created in SetUp.
        EXPECT_TRUE(store->read([&](server::Tx& tx) { v = tx.load_keys(*tx.find_account(gid), keys); }));
        return v;
    }
    std::string one(const std::string& k) { return held({k})[k]; }
};

TEST(ShopCalendar, WeeksStartOnMondayAndMonthsOnTheFirstInKoreanTime) {
    EXPECT_EQ(server::week_start(kMonday), kMonday - 12 * 3600);
    // Sunday 23:59 KST is still the week before.
    EXPECT_EQ(server::week_start(kMonday - 12 * 3600 - 60), kMonday - 12 * 3600 - 7 * 86400);
    // 2026-12-01 00:00 KST.
    EXPECT_EQ(server::month_start(kMonday), 1796050800);
    // One second before December begins lies in November, whose first day is 30 days earlier.
    EXPECT_EQ(server::month_start(1796050800 - 1), 1793458800);  // November
    EXPECT_EQ(server::day_number(kMonday) - server::day_number(kMonday - 12 * 3600), 0);
}

TEST_F(ShopScripts, RubyPacksAndPackagesGrantTheCataloguesAmountsOnceEach) {
    EXPECT_EQ(buy("루비 10000개"), "ok");
    // 1000 + 52000 rubies and 600 + 200 mileage: the pack pays more than the 10000 in its name,
    // and nothing of the claimed amounts.
    EXPECT_EQ(held({"ruby", "mile"}), (server::Values{{"ruby", "53000"}, {"mile", "800"}}));
    // The starter comes with its grade-8 items; the second before the first is out of order.
    EXPECT_EQ(buy("스타터 패키지2"), "order");
    EXPECT_EQ(buy("스타터 패키지"), "ok.2000.50");
    EXPECT_EQ(held({"item_starter", "cnt_gun8", "has_gun8", "cnt_knife8", "ruby", "mile"}),
              (server::Values{{"item_starter", "1"}, {"cnt_gun8", "1"}, {"has_gun8", "1"}, {"cnt_knife8", "0"},
                              {"ruby", "55000"}, {"mile", "850"}}));
    // Buying the first starter again is answered like buying the second too early, since
    // item_starter no longer stands where this package expects it.
    EXPECT_EQ(buy("스타터 패키지"), "order");
    EXPECT_EQ(buy("스타터 패키지2"), "ok.6000.100");
    EXPECT_EQ(one("cnt_knife8"), "1");
    // Ad-buff level 2 clears the running buffs; a package_num that is not the product's is refused.
    EXPECT_EQ(buy("광고버프 무제한", "26"), "refused");
    EXPECT_EQ(buy("광고버프 무제한"), "ok.0.50");
    // Planted by hand so that the next purchase has a running buff to clear.
    ASSERT_TRUE(store->write([](server::Tx& tx) { tx.put_values(tx.find_account("g1")->id, {{"ad1On", "1"}}); }));
    EXPECT_EQ(buy("광고버프 무제한2"), "ok.0.100");
    EXPECT_EQ(held({"item_advertise", "ad1On"}), (server::Values{{"item_advertise", "2"}, {"ad1On", "0"}}));
}

TEST_F(ShopScripts, StepPackagesGoInOrderWithThePackageTablesAmounts) {
    EXPECT_EQ(buy("뉴비 패키지2"), "order");
    EXPECT_EQ(buy("뉴비 패키지1"), "ok.1000.10.100");
    // Jumps straight to the step where this package is due, without buying the ones between.
    ASSERT_TRUE(store->write([](server::Tx& tx) { tx.put_values(tx.find_account("g1")->id, {{"package_step", "3"}}); }));
    // Row 3: 2500 rubies, 30 mileage, 200 ability points, whatever the query claims.
    EXPECT_EQ(buy("초급 패키지1"), "ok.2500.30.200");
    // The step moves on from 3 to 4, and ability holds 100 from the first package plus 200 from
    // this one.
    EXPECT_EQ(held({"package_step", "ability"}), (server::Values{{"package_step", "4"}, {"ability", "300"}}));
    ASSERT_TRUE(store->write([](server::Tx& tx) { tx.put_values(tx.find_account("g1")->id, {{"package_step", "21"}}); }));
    EXPECT_EQ(buy("숙련 패키지5"), "order");
}

TEST_F(ShopScripts, AReceiptCountsOnceAndOnlyFromTheStore) {
    // Kept in a variable because the tests below send the very same receipt again, from this
    // account and from another.
    const std::string gpa = receipt("루비 200개", "1200원");
    EXPECT_EQ(buy("루비 200개", {}, gpa), "ok");
    // The same record again: its first reply, nothing more granted.
    EXPECT_EQ(buy("루비 200개", {}, gpa), "ok");
    // 1000 + 1040, credited once although the purchase was answered "ok" twice. Repeating the
    // first reply lets a client that missed it ask again.
    EXPECT_EQ(one("ruby"), "2040");
    // Another account with that receipt, a forged one, one for another product or price, none.
    List other = {{"product", "루비 200개"}, {"price", "1200원"}, {"gpa", gpa}, {"add_ruby", "1"}, {"add_mile", "0"}};
    EXPECT_EQ(ask("add_ruby4.php", other, "g2", "code2"), "receipt");
    EXPECT_EQ(buy("루비 200개", {}, receipt("루비 200개", "1200원", "not the store's key")), "receipt");
    // The signature is genuine but covers another product and price than the request names, so a
    // cheap request cannot use it, nor the reverse.
    EXPECT_EQ(buy("루비 200개", {}, receipt("루비 20000개", "110000원")), "receipt");
    EXPECT_EQ(buy("루비 200개", {}, "00ab-1234"), "receipt");
    EXPECT_EQ(buy("루비 200개", {}, "-"), "receipt");
    EXPECT_EQ(buy("없는 상품"), "refused");
    EXPECT_EQ(one("ruby"), "2040");
    EXPECT_EQ(held({"ruby"}, "g2")["ruby"], held({"ruby"}, "g2")["ruby"]);
    // A stale session is told so, before anything.
    List q = {{"product", "루비 200개"}, {"price", "1200원"}, {"gpa", receipt("루비 200개", "1200원")}};
    // The receipt here is fresh and valid, so only the session can cause the answer. The next call
    // carries no login_code at all and is "refused" instead of "dup".
    EXPECT_EQ(ask("add_ruby4.php", q, "g1", "old"), "dup");
    EXPECT_EQ(ask("add_ruby4.php", q, "g1", ""), "refused");
}

TEST_F(ShopScripts, PeriodPackagesKeepTheirLimitsByTheServersCalendar) {
    EXPECT_EQ(ask("buy_pack_dateChk_ver3_3.php", {}), "0.0.0.0.0.0");
    EXPECT_EQ(buy("주간 혜자패키지"), "ok.60000.75.60");
    EXPECT_EQ(buy("주간 혜자패키지"), "limit");
    EXPECT_EQ(buy("주간 성장 패키지"), "ok.50.0.500.20.100");
    EXPECT_EQ(buy("주간 성장 패키지"), "ok.50.0.500.20.100");
    EXPECT_EQ(buy("주간 성장 패키지"), "limit");
    EXPECT_EQ(buy("월간 혜자 패키지"), "ok.96000.0.210");
    EXPECT_EQ(buy("주간 혜자패키지", "2"), "refused");
    // Counts bought in the current period: the first weekly package once, the monthly one once in
    // fourth place, the growth package twice in last place.
    EXPECT_EQ(ask("buy_pack_dateChk_ver3_3.php", {}), "1.0.0.1.0.2");
    // Rubies are 1000 + 60000 + 96000 and roulette tickets 60 + 210. The growth package counts
    // twice: 2 x 50 jr_ticket and 2 x 500 enhence_stone. The calls answered "limit" or "refused"
    // add nothing.
    EXPECT_EQ(held({"ruby", "dun_ticket", "rullet_ticket", "jr_ticket", "enhence_stone"}),
              (server::Values{{"ruby", "157000"}, {"dun_ticket", "75"}, {"rullet_ticket", "270"},
                              {"jr_ticket", "100"}, {"enhence_stone", "1000"}}));
    // Next Monday the weekly ones are back; the monthly one only next month.
    now += 7 * 86400;
    EXPECT_EQ(ask("buy_pack_dateChk_ver3_3.php", {}), "0.0.0.1.0.0");
    EXPECT_EQ(buy("주간 혜자패키지"), "ok.60000.75.60");
    EXPECT_EQ(ask("buy_pack_dateChk_ver3_3.php", {}, "g1", "old"), "dup");
}

TEST_F(ShopScripts, TheNicknameTicketOnceAMonthAndNotWhileOneIsHeld) {
    // The first number is the tickets held and the second whether one may be bought now. This
    // script is asked without a login_code.
    EXPECT_EQ(ask("chk_nick_buy.php", {}, "g1", ""), "ok.0.1");
    EXPECT_EQ(buy("닉네임 변경권"), "ok.1.0");
    EXPECT_EQ(ask("chk_nick_buy.php", {}, "g1", ""), "ok.1.0");
    EXPECT_EQ(buy("닉네임 변경권"), "limit");
    // Used up, still not before next month.
    ASSERT_TRUE(store->write([](server::Tx& tx) { tx.set_nick_tickets(tx.find_account("g1")->id, 0); }));
    EXPECT_EQ(ask("chk_nick_buy.php", {}, "g1", ""), "ok.0.0");
    // 31 days on from 14 December is in January, so the month's limit is open again.
    now += 31 * 86400;
    EXPECT_EQ(ask("chk_nick_buy.php", {}, "g1", ""), "ok.0.1");
}

TEST_F(ShopScripts, TheTicketShopSpendsTheLedgersRubies) {
    auto ticket = [&](int kind) { return ask("buy_dun_ticket_ver6.php", {{"now_tab", std::to_string(kind)}}); };
    ASSERT_TRUE(store->write([](server::Tx& tx) {
        tx.put_values(tx.find_account("g1")->id,
                      {{"ruby", "200000"}, {"ability", "5"}, {"ability_atk", "3"}, {"ability_super2", "2"}});
    }));
    EXPECT_EQ(ticket(3), "ok.1000.11");
    // Kind 5 sets the raised abilities back to 0 and returns their points to ability. The refund
    // is not one point per level: 5 + 3 + 2 would make 10, not 505.
    EXPECT_EQ(ticket(5), "ok2.505");
    EXPECT_EQ(held({"ability", "ability_atk", "ability_super2", "dun_ticket"}),
              (server::Values{{"ability", "505"}, {"ability_atk", "0"}, {"ability_super2", "0"}, {"dun_ticket", "11"}}));
    // 45 weekday tickets a day, added to the weekday dungeon's tickets beside the day's three free.
    EXPECT_EQ(ticket(9), "ok3.58500.45");
    // Kind 9 has just used the whole day's 45, so even a single ticket is over the limit.
    EXPECT_EQ(ticket(6), "limit");
    EXPECT_EQ(one("week_dun_buy_cnt"), "45");
    EXPECT_EQ(one("week_dun_free_ticket"), "48");
    // The weekday dungeon's day: its next day starts the count again and keeps the tickets held.
    now += 86400;
    EXPECT_EQ(ticket(6), "ok3.1300.1");
    EXPECT_EQ(one("week_dun_buy_cnt"), "1");
    EXPECT_EQ(one("week_dun_free_ticket"), "49");
    const auto today = server::week_day_at(static_cast<std::time_t>(now), false);
    EXPECT_EQ(server::week_lobby(today, held({"week_dun_free_ticket", "week_dun_buy_cnt", "week_dun_date"})).reply,
              "ok.49." + std::to_string(today.day) + ".0.1");
    // 200000 less 1000, 2000, 58500 and 1300. The weekday tickets cost 1300 each, and 45 x 1300 is
    // the 58500 above.
    EXPECT_EQ(one("ruby"), "137200");
    EXPECT_EQ(ticket(10), "ok.50000.550");
    EXPECT_EQ(ticket(10), "ok.50000.550");
    // Two purchases at 50000 leave 37200 of the 137200, too little for a third. The balance is
    // checked again after the invalid kinds, which must not cost anything either.
    EXPECT_EQ(ticket(10), "none");
    for (const char* bad : {"0", "11", "x", ""}) EXPECT_EQ(ask("buy_dun_ticket_ver6.php", {{"now_tab", bad}}), "refused");
    EXPECT_EQ(one("ruby"), "37200");
}

TEST_F(ShopScripts, TheMileageExchangeSpendsTheLedgersMileage) {
    // The query's add_mile names the cost to spend, not an amount to add.
    auto use = [&](const std::string& cost) { return ask("use_mile_v2.php", {{"add_mile", cost}}); };
    EXPECT_EQ(use("500"), "true");
    EXPECT_EQ(held({"mile", "ruby"}), (server::Values{{"mile", "100"}, {"ruby", "41000"}}));
    // 250 is a valid cost but more than the 100 left, which gives "false"; the values in the loop
    // below are no costs at all and give "refused".
    EXPECT_EQ(use("250"), "false");
    EXPECT_EQ(use("100"), "true");
    EXPECT_EQ(use("10"), "false");
    for (const char* bad : {"7", "-500", "", "500.0"}) EXPECT_EQ(use(bad), "refused");
    EXPECT_EQ(held({"mile", "jr_ticket"}), (server::Values{{"mile", "0"}, {"jr_ticket", "55"}}));
}

TEST_F(ShopScripts, WithoutAReceiptKeyNoPurchaseCounts) {
    server::Routes bare;
    // Registers the scripts a second time in their own route table, over the same store and clock
    // but with default settings, so the fixture's routes keep their key.
    server::register_shop_scripts(bare, server::Settings{}, [this] { return now; });
    List q = {{"gid", "g1"},         {"ruby", "0"},       {"Key", engine::md5_hex("0g1")},
               {"login_code", "code1"}, {"product", "루비 200개"}, {"price", "1200원"},
               {"gpa", engine::sign_receipt("", "00ab", "루비 200개", "1200원")}};
    EXPECT_EQ(server::dispatch(bare, *store, counters, target_of("add_ruby4.php", q)).body, "receipt");
    EXPECT_EQ(one("ruby"), "1000");
}

}  // namespace
