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
    for (char c : hex) id.push_back(static_cast<char>('0' + (c >= 'a' ? c - 'a' + 10 : c - '0') % 10));
    return id;
}
}  // namespace

SignIn::SignIn(Scheduler& scheduler, SignInOptions options)
    : scheduler_(scheduler), options_(std::move(options)) {}

SignIn::~SignIn() {
    if (pending_) scheduler_.cancel(pending_);
}

void SignIn::initialise() {
    initialised_ = true;
    authenticate();
}

void SignIn::authenticate() {
    if (pending_) return;
    pending_ = scheduler_.schedule_after(options_.result_delay, [this] {
        pending_ = 0;
        finish();
    });
}

void SignIn::finish() {
    if (fail_) {
        signed_in_ = false;
        raise(failed_handlers_);
        return;
    }
    player_id();  // fixed before anyone asks
    signed_in_ = true;
    raise(signed_in_handlers_);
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

SignIn::HandlerId SignIn::add(std::vector<Entry>& list, Handler h) {
    HandlerId id = next_id_++;
    list.push_back({id, std::move(h)});
    return id;
}

void SignIn::remove_handler(HandlerId id) {
    auto drop = [id](const Entry& e) { return e.id == id; };
    std::erase_if(signed_in_handlers_, drop);
    std::erase_if(failed_handlers_, drop);
}

void SignIn::raise(std::vector<Entry>& list) {
    // A handler may remove itself or others while the event runs.
    std::vector<HandlerId> ids;
    for (const auto& e : list) ids.push_back(e.id);
    for (HandlerId id : ids) {
        auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
        if (it == list.end()) continue;
        Handler fn = it->fn;
        fn();
    }
}

}  // namespace engine
