#pragma once
// Store purchases: a product button of the shop asks the store purchase service for its product
// (or refuses), and every completed purchase is granted and recorded on the server by one of
// three scripts, by the product's route (common/shop/catalogue.hpp). Ruby packs are granted on
// the device at once; packages only from the server's "ok".
//
// A record is kept in the store ("pending_purchase") from before it is sent until the server
// answers it, so a purchase paid for is never lost to a dropped connection: one without an
// answer is sent again at the next start of the main scene. The server answers a receipt it has
// seen with its first reply and grants nothing twice.
//
// The mileage exchange lives here too, with its one-second press debounce.
#include <optional>
#include <string>
#include <vector>

#include "common/shop/catalogue.hpp"
#include "engine/component.hpp"
#include "engine/purchases.hpp"
#include "engine/task.hpp"

namespace game {

// One purchase record as it is sent (and kept until answered).
struct PurchaseRecord {
    shop::Route route = shop::Route::ruby_pack;
    std::string product;
    std::string price;
    std::string gpa;  // the receipt's transaction id
    int ruby = 0;     // add_ruby
    int mile = 0;     // add_mile (ruby packs, packages)
    int dun_ticket = 0;
    int rullet_ticket = 0;
    int number = 0;  // package_num or pack_num

    std::string encode() const;
    static std::optional<PurchaseRecord> decode(std::string_view text);
    bool operator==(const PurchaseRecord&) const = default;
};

class InAppControler : public engine::Component, public engine::Single<InAppControler> {
public:
    float currentCoolTime = 0;
    bool click = false;
    int packStep = 0;
    int pr = 0;
    int pm = 0;

    static InAppControler& create(engine::GameObject& parent);

    void start() override;
    void on_enable() override;
    void on_disable() override;

    // A product button was pressed.
    void buyItem(int idx);
    // What button idx does with the stored levels: the product to buy, or a toast, or neither.
    struct Choice {
        std::string product;
        std::string toast;
    };
    static Choice choose(int idx);

    void PurchaseCompletedHandler(const engine::StoreProduct& product);
    void PurchaseFailedHandler(const engine::StoreProduct& product);

    engine::Routine add_ruby(int _add_ruby, int _add_mile, engine::StoreProduct produc);
    engine::Routine add_package(int _add_ruby, int _add_mile, engine::StoreProduct produc, int packNum);
    engine::Routine add_period_package(int add_ruby, int add_dun_ticket, int add_rullet_ticket,
                                       engine::StoreProduct produc, int idx);

    static std::string getMD5(const std::string& value);

    // The mileage exchange.
    void useMile(int idx);
    engine::Routine use_mileage(int _add_mile, int idx);
    engine::Routine CoolTimeCounter();

    // The records waiting for the server's answer, oldest first.
    static std::vector<PurchaseRecord> pending();

private:
    // Sends a record, keeping it until the server answers; the reply, or nothing when the record
    // stays for a later start.
    engine::Routine send(PurchaseRecord record, std::optional<std::string>& reply);
    engine::Routine resend_pending();
    void grant_package(const PurchaseRecord& r, const std::string& reply);
    void grant_period(const PurchaseRecord& r, const std::string& reply);

    engine::PurchaseService::HandlerId completed_ = 0;
    engine::PurchaseService::HandlerId failed_ = 0;
};

}  // namespace game
