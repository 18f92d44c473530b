/*
 * Plays out a sign-in as one delayed scheduler event that ends in either the signed-in or the
 * failed handlers. pending_ holds that event, with 0 for none, and so keeps a second attempt from
 * overlapping the first. The player id is settled on first need and then cached.
 */
#include "engine/signin.hpp"

#include <algorithm>

#include "engine/device.hpp"
#include "engine/base/log.hpp"

namespace engine {

namespace {
// Shaped like the platform's ids: "g" and 20 digits.
std::string make_player_id() {
    std::string hex = random_hex(10);
    std::string id = "g";
    // One decimal digit per hex digit: '7' stays 7, 'c' becomes 12 % 10 = 2.
    for (char c : hex) id.push_back(static_cast<char>('0' + (c >= 'a' ? c - 'a' + 10 : c - '0') % 10));
    return id;
}
}  // namespace

SignIn::SignIn(Scheduler& scheduler, SignInOptions options)
    : scheduler_(scheduler), options_(std::move(options)) {}

SignIn::~SignIn() {
    // The waiting event captures this, so it must not outlive the object.
    if (pending_) scheduler_.cancel(pending_);
}

void SignIn::initialise() {
    initialised_ = true;
    authenticate();
}

void SignIn::authenticate() {
    if (pending_) return;
    pending_ = scheduler_.schedule_after(options_.result_delay, [this] {
        // Cleared before the handlers run, so one of them can call authenticate again to retry.
        pending_ = 0;
        finish();
    });
}

void SignIn::finish() {
    if (fail_) {
        signed_in_ = false;
        failed_handlers_.raise();
        return;
    }
    player_id();  // fixed before anyone asks
    signed_in_ = true;
    signed_in_handlers_.raise();
}

const std::string& SignIn::player_id() const {
    if (id_.empty()) {
        if (!options_.player_id.empty()) {
            id_ = options_.player_id;
        } else {
            std::string path = options_.data_dir.empty() ? std::string() : options_.data_dir + "/player_id";
            std::string error;
            id_ = read_or_create_id(path, make_player_id, error);
            if (!error.empty()) log("player id: " + error);
        }
    }
    return id_;
}

void SignIn::remove_handler(HandlerId id) {
    signed_in_handlers_.remove(id);
    failed_handlers_.remove(id);
}

}  // namespace engine
