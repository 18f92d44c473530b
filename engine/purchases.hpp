#pragma once
// Stand-in for the phone's store purchase service. There is no app store on this machine: a
// purchase ends as a setting or a test says (completed, cancelled, failed), and its result
// arrives later as one of two events, raised through the scheduler (never from inside purchase()).
//
//   id = store.on_completed([this](const StoreProduct& p) { PurchaseCompletedHandler(p); });
//   store.remove_handler(id);                                  // when disabled
//   store.initialise(catalogue);                               // the products the game sells
//   store.purchase("루비 200개");
//
// A completed purchase holds a receipt: its transaction id signed with the receipt key (a
// setting shared with the game server), so the server can check it; a store with no key signs
// nothing, and the server refuses such receipts.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/handlers.hpp"
#include "engine/scheduler.hpp"

namespace engine {

struct StoreProduct {
    std::string name;            // the product name the game buys it by
    std::string price;           // the price text the store shows
    std::string transaction_id;  // the receipt of the purchase the event is about; empty before
};

enum class PurchaseOutcome { complete, cancel, fail };

struct PurchaseOptions {
    std::string receipt_key = {};  // empty: receipts carry no valid signature
    PurchaseOutcome outcome = PurchaseOutcome::complete;
    double result_delay = 0.0;  // seconds from a purchase to its event
};

// "complete", "cancel" or "fail"; false for any other text.
bool parse_purchase_outcome(const std::string& text, PurchaseOutcome& out);

class PurchaseService {
public:
    using Handler = HandlerList<const StoreProduct&>::Handler;
    using HandlerId = engine::HandlerId;

    PurchaseService(Scheduler& scheduler, PurchaseOptions options);
    ~PurchaseService();
    PurchaseService(const PurchaseService&) = delete;
    PurchaseService& operator=(const PurchaseService&) = delete;

    // Opens the store with the products on sale (name and price text).
    void initialise(std::vector<StoreProduct> catalogue);
    bool is_initialised() const { return initialised_; }
    // Starts a purchase of the product of that name. Nothing while not initialised; a product the
    // catalogue lacks, or one whose purchase is under way, fails.
    void purchase(const std::string& name);
    // A completed purchase of the product is held (its receipt kept).
    bool is_owned(const std::string& name) const { return receipts_.count(name) != 0; }
    // The transaction id of the last receipt held for the product; empty when none.
    std::string transaction_id(const std::string& name) const;

    HandlerId on_completed(Handler h) { return completed_.add(next_id_, std::move(h)); }
    HandlerId on_failed(Handler h) { return failed_.add(next_id_, std::move(h)); }
    void remove_handler(HandlerId id);

    // Tests and the player's setting: how the next purchases end.
    void set_outcome(PurchaseOutcome o) { options_.outcome = o; }
    PurchaseOutcome outcome() const { return options_.outcome; }
    // Tests: forget the receipts held (as if consumed), so a completed event finds none.
    void forget_receipts() { receipts_.clear(); }
    const std::string& receipt_key() const { return options_.receipt_key; }
    void set_receipt_key(std::string key) { options_.receipt_key = std::move(key); }

private:
    void finish(const std::string& name);

    Scheduler& scheduler_;
    PurchaseOptions options_;
    bool initialised_ = false;
    std::vector<StoreProduct> catalogue_;
    std::map<std::string, EventId> pending_;        // purchases under way, by name
    std::vector<EventId> refusals_;                 // failed events of refused purchases
    std::map<std::string, std::string> receipts_;   // name -> transaction id (signed)
    HandlerId next_id_ = 1;
    HandlerList<const StoreProduct&> completed_, failed_;
};

}  // namespace engine
