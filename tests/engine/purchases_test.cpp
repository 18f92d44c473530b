// The store purchase stand-in: results arrive later through its events, as the setting says; a
// completed purchase holds a receipt that only the receipt key verifies, for that product and
// price alone.
#include "engine/purchases.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/hmac.hpp"

using namespace engine;

namespace {

struct PurchaseFixture : ::testing::Test {
    Scheduler sched;
    PurchaseService store{sched, {.receipt_key = "k", .outcome = PurchaseOutcome::complete, .result_delay = 0.5}};
    std::vector<std::string> done, failed;
    std::vector<StoreProduct> got;

    void SetUp() override {
        store.on_completed([this](const StoreProduct& p) {
            done.push_back(p.name);
            got.push_back(p);
        });
        store.on_failed([this](const StoreProduct& p) { failed.push_back(p.name); });
    }
    void run_until(double t) {
        while (sched.run_next(t)) {
        }
        sched.set_now(t);
    }
};

}  // namespace

TEST(Hmac, MatchesThePublishedSha256Vector) {
    // RFC 4231, test case 2.
    EXPECT_EQ(hmac_sha256_hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST_F(PurchaseFixture, APurchaseCompletesLaterWithAReceiptOnlyTheKeyVerifies) {
    store.purchase("a");  // not initialised: nothing
    run_until(1);
    EXPECT_TRUE(done.empty() && failed.empty());
    store.initialise({{"a", "100원", {}}, {"b", "200원", {}}});
    store.purchase("a");
    store.purchase("a");  // one at a time
    run_until(1.2);
    EXPECT_EQ(failed, std::vector<std::string>{"a"});
    run_until(1.6);
    ASSERT_EQ(done, std::vector<std::string>{"a"});
    const StoreProduct& p = got[0];
    EXPECT_EQ(p.price, "100원");
    EXPECT_TRUE(store.is_owned("a"));
    EXPECT_FALSE(store.is_owned("b"));
    EXPECT_EQ(store.transaction_id("a"), p.transaction_id);
    const std::string id = verify_receipt("k", p.transaction_id, "a", "100원");
    EXPECT_EQ(id.size(), 32u);
    for (auto [key, product, price] : {std::tuple{"other", "a", "100원"}, {"k", "b", "100원"}, {"k", "a", "1원"}, {"", "a", "100원"}})
        EXPECT_EQ(verify_receipt(key, p.transaction_id, product, price), "") << key << product << price;
    // Two purchases of one product hold two receipts.
    store.purchase("a");
    run_until(3);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[1].transaction_id, got[0].transaction_id);
}

TEST_F(PurchaseFixture, CancelledFailedAndUnknownPurchasesRaiseTheFailedEvent) {
    store.initialise({{"a", "100원", {}}});
    store.set_outcome(PurchaseOutcome::cancel);
    store.purchase("a");
    store.set_outcome(PurchaseOutcome::fail);
    store.purchase("x");
    run_until(1);
    EXPECT_EQ(failed, (std::vector<std::string>{"a", "x"}));
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(store.is_owned("a"));
    PurchaseOutcome o{};
    EXPECT_TRUE(parse_purchase_outcome("cancel", o));
    EXPECT_EQ(o, PurchaseOutcome::cancel);
    EXPECT_FALSE(parse_purchase_outcome("maybe", o));
}
