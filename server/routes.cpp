#include "server/routes.hpp"

#include <exception>

#include "engine/base/log.hpp"

namespace server {

bool Routes::add(std::string_view name, ScriptHandler handler) {
    const game::Endpoint* endpoint = game::find_endpoint(name);
    if (!endpoint) {
        engine::log("server: no endpoint for the script " + std::string(name));
        return false;
    }
    // The chat message travels form-escaped: "+" is a blank there.
    Script script{endpoint->key, std::move(handler), !endpoint->form_key.empty()};
    return scripts_.emplace(std::string(name), std::move(script)).second;
}

bool Routes::add(std::string_view name, KeyRecipe key, ScriptHandler handler) {
    return scripts_.emplace(std::string(name), Script{key, std::move(handler), false}).second;
}

const Script* Routes::find(std::string_view name) const {
    auto it = scripts_.find(name);
    return it == scripts_.end() ? nullptr : &it->second;
}

namespace {

constexpr std::string_view kFolder = "/zelk/";
constexpr std::string_view kVersionScript = "chk_version.php";

// The script a path names, or empty. Only the version check also answers outside the folder.
std::string_view script_of(std::string_view path) {
    if (path.substr(0, kFolder.size()) == kFolder) {
        std::string_view name = path.substr(kFolder.size());
        if (name.empty() || name.find('/') != std::string_view::npos) return {};
        return name;
    }
    if (path == "/chk_version.php") return kVersionScript;
    return {};
}

Reply refuse(std::atomic<std::uint64_t>& counter, int status, const char* why) {
    counter.fetch_add(1, std::memory_order_relaxed);
    // The kind only: the address carries the login code.
    engine::log(std::string("server: refused a request: ") + why);
    return Reply{status, std::string(kReplyRefused)};
}

}  // namespace

Reply dispatch(const Routes& routes, Store& store, Counters& counters, std::string_view target,
               const QueryLimits& limits) {
    counters.requests.fetch_add(1, std::memory_order_relaxed);
    try {
        std::size_t q = target.find('?');
        std::string_view path = target.substr(0, q);
        std::string_view raw_query = q == std::string_view::npos ? std::string_view() : target.substr(q + 1);

        std::string_view name = script_of(path);
        const Script* script = name.empty() ? nullptr : routes.find(name);
        if (!script) return refuse(counters.unknown_script, 404, "unknown script");

        auto query = parse_query(raw_query, limits, nullptr, script->plus_is_blank);
        if (!query) return refuse(counters.malformed, 400, "malformed query");

        if (!key_matches(script->key, *query)) return refuse(counters.refused, 200, "Key mismatch");

        // The login code is the session: a code that is not the account's current one means the
        // account has logged in elsewhere since.
        if (const std::string* code = query->find("login_code")) {
            const std::string& gid = query->value("gid");
            if (gid.empty()) return refuse(counters.refused, 200, "login code without gid");
            bool current = false;
            if (!store.read([&](Tx& tx) {
                    auto account = tx.find_account(gid);
                    current =
                        account && !account->login_code.empty() && same_secret(account->login_code, *code);
                })) {
                counters.db_failures.fetch_add(1, std::memory_order_relaxed);
                return Reply{200, std::string(kReplyDbFailure)};
            }
            if (!current) {
                counters.dup.fetch_add(1, std::memory_order_relaxed);
                return Reply{200, std::string(kReplyDup)};
            }
        }

        Reply reply{200, script->handler(*query, store)};
        if (reply.body == kReplyRefused)
            counters.refused.fetch_add(1, std::memory_order_relaxed);
        else if (reply.body == kReplyDbFailure)
            counters.db_failures.fetch_add(1, std::memory_order_relaxed);
        else if (reply.body == kReplyDup)
            counters.dup.fetch_add(1, std::memory_order_relaxed);
        return reply;
    } catch (const std::exception& e) {
        counters.db_failures.fetch_add(1, std::memory_order_relaxed);
        engine::log(std::string("server: a script failed: ") + e.what());
        return Reply{200, std::string(kReplyDbFailure)};
    } catch (...) {
        counters.db_failures.fetch_add(1, std::memory_order_relaxed);
        return Reply{200, std::string(kReplyDbFailure)};
    }
}

}  // namespace server
