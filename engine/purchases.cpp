#include "engine/purchases.hpp"

#include <algorithm>

#include "engine/base/hmac.hpp"
#include "engine/device.hpp"

namespace engine {

bool parse_purchase_outcome(const std::string& text, PurchaseOutcome& out) {
    if (text == "complete") out = PurchaseOutcome::complete;
    else if (text == "cancel") out = PurchaseOutcome::cancel;
    else if (text == "fail") out = PurchaseOutcome::fail;
    else return false;
    return true;
}

PurchaseService::PurchaseService(Scheduler& scheduler, PurchaseOptions options)
    : scheduler_(scheduler), options_(std::move(options)) {}

PurchaseService::~PurchaseService() {
    for (auto& [name, ev] : pending_) scheduler_.cancel(ev);
    for (EventId ev : refusals_) scheduler_.cancel(ev);
}

void PurchaseService::initialise(std::vector<StoreProduct> catalogue) {
    catalogue_ = std::move(catalogue);
    initialised_ = true;
}

void PurchaseService::purchase(const std::string& name) {
    if (!initialised_) return;
    if (pending_.count(name)) {
        // One purchase of a product at a time, as a store allows.
        StoreProduct p{name, {}, {}};
        refusals_.push_back(scheduler_.schedule_after(0, [this, p] { failed_.raise(p); }));
        return;
    }
    pending_[name] = scheduler_.schedule_after(options_.result_delay, [this, name] { finish(name); });
}

void PurchaseService::finish(const std::string& name) {
    pending_.erase(name);
    auto it = std::find_if(catalogue_.begin(), catalogue_.end(), [&](const StoreProduct& p) { return p.name == name; });
    StoreProduct p{name, it == catalogue_.end() ? std::string() : it->price, {}};
    if (it == catalogue_.end() || options_.outcome != PurchaseOutcome::complete) {
        failed_.raise(p);
        return;
    }
    // 128 random bits: unguessable and unique per purchase.
    p.transaction_id = sign_receipt(options_.receipt_key, random_hex(16), p.name, p.price);
    if (p.transaction_id.empty()) p.transaction_id = random_hex(16);  // unsigned: no server takes it
    receipts_[name] = p.transaction_id;
    completed_.raise(p);
}

std::string PurchaseService::transaction_id(const std::string& name) const {
    auto it = receipts_.find(name);
    return it == receipts_.end() ? std::string() : it->second;
}

void PurchaseService::remove_handler(HandlerId id) {
    completed_.remove(id);
    failed_.remove(id);
}

}  // namespace engine
