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
        refusals_.push_back(scheduler_.schedule_after(0, [this, p] { raise(failed_, p); }));
        return;
    }
    pending_[name] = scheduler_.schedule_after(options_.result_delay, [this, name] { finish(name); });
}

void PurchaseService::finish(const std::string& name) {
    pending_.erase(name);
    auto it = std::find_if(catalogue_.begin(), catalogue_.end(), [&](const StoreProduct& p) { return p.name == name; });
    StoreProduct p{name, it == catalogue_.end() ? std::string() : it->price, {}};
    if (it == catalogue_.end() || options_.outcome != PurchaseOutcome::complete) {
        raise(failed_, p);
        return;
    }
    // 128 random bits: unguessable and unique per purchase.
    p.transaction_id = sign_receipt(options_.receipt_key, random_hex(16), p.name, p.price);
    if (p.transaction_id.empty()) p.transaction_id = random_hex(16);  // unsigned: no server takes it
    receipts_[name] = p.transaction_id;
    raise(completed_, p);
}

std::string PurchaseService::transaction_id(const std::string& name) const {
    auto it = receipts_.find(name);
    return it == receipts_.end() ? std::string() : it->second;
}

PurchaseService::HandlerId PurchaseService::add(std::vector<Entry>& list, Handler h) {
    HandlerId id = next_id_++;
    list.push_back(Entry{id, std::move(h)});
    return id;
}

void PurchaseService::remove_handler(HandlerId id) {
    for (auto* list : {&completed_, &failed_})
        list->erase(std::remove_if(list->begin(), list->end(), [id](const Entry& e) { return e.id == id; }),
                    list->end());
}

void PurchaseService::raise(std::vector<Entry>& list, const StoreProduct& product) {
    // A handler may remove itself (or another) while the event runs.
    std::vector<Entry> copy = list;
    for (auto& e : copy) {
        bool live = std::any_of(list.begin(), list.end(), [&](const Entry& x) { return x.id == e.id; });
        if (live && e.fn) e.fn(product);
    }
}

}  // namespace engine
