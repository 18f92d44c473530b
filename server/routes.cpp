/*
 * Maps a request target to a script and brings it to a reply. dispatch finds the script by its
 * path, parses the query, checks the key and answers open scripts at once. For the others it
 * checks what the form asks, lets prepare answer or give a handler, and runs that handler in a
 * store transaction through AccountRequest. A read runs within dispatch and may hand on a write; a
 * write's reply comes from the store's callback. Those callbacks hold a pointer to the counters,
 * which must outlive them.
 */
#include "server/routes.hpp"

#include <exception>
#include <future>
#include <memory>

#include "engine/base/log.hpp"

namespace server {

namespace {

Preparer always(AccountHandler handler) {
    return [handler = std::move(handler)](const Query&) -> Prepared { return handler; };
}

}  // namespace

// False for a name the endpoint table lacks, and also for one already added: emplace leaves the
// first entry in place.
bool Routes::listed(std::string_view name, Script script) {
    const game::Endpoint* endpoint = game::find_endpoint(name);
    if (!endpoint) {
        engine::log("server: no endpoint for the script " + std::string(name));
        return false;
    }
    script.key = endpoint->key;
    // The chat message travels form-escaped: "+" is a blank there.
    script.plus_is_blank = !endpoint->form_key.empty();
    return scripts_.emplace(std::string(name), std::move(script)).second;
}

bool Routes::add(std::string_view name, ScriptForm form, AccountHandler handler) {
    return add_prepared(name, form, always(std::move(handler)));
}

bool Routes::add_prepared(std::string_view name, ScriptForm form, Preparer prepare) {
    Script script;
    script.form = form;
    script.prepare = std::move(prepare);
    return listed(name, std::move(script));
}

// The form keeps its defaults, since dispatch answers an open script before it looks at form or
// prepare.
bool Routes::add_open(std::string_view name, OpenHandler handler) {
    Script script;
    script.open = std::move(handler);
    return listed(name, std::move(script));
}

// Skips the endpoint table: the caller gives the key recipe, and plus_is_blank stays at its
// default.
bool Routes::add_unlisted(std::string_view name, KeyRecipe key, ScriptForm form, AccountHandler handler) {
    Script script;
    script.key = key;
    script.form = form;
    script.prepare = always(std::move(handler));
    return scripts_.emplace(std::string(name), std::move(script)).second;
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
    // "/zelk/a.php" gives "a.php"; "/zelk/" and "/zelk/a/b" give nothing. The name is a view into
    // the path, so it lives no longer than the target.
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

// Sent with status 200, so the client can tell the failure by the body alone.
Reply db_failure(Counters& counters, const std::string& why) {
    counters.db_failures.fetch_add(1, std::memory_order_relaxed);
    engine::log("server: database failure: " + why);
    return Reply{200, std::string(kReplyDbFailure)};
}

// Counts what a script answered by the tokens every script shares.
Reply counted(Counters& counters, std::string body) {
    // The whole body must equal a token; a longer reply that merely contains one is not counted.
    if (body == kReplyRefused)
        counters.refused.fetch_add(1, std::memory_order_relaxed);
    else if (body == kReplyDbFailure)
        counters.db_failures.fetch_add(1, std::memory_order_relaxed);
    else if (body == kReplyDup)
        counters.dup.fetch_add(1, std::memory_order_relaxed);
    return Reply{200, std::move(body)};
}

// What one request on an account carries into its transaction.
struct AccountRequest {
    Query query;
    Access access;
    AccountHandler work;
    std::string reply;

    // The preamble every script on an account shares, then the script: inside the transaction.
    void run(Tx& tx) {
        if (access == Access::none) {
            Call call{query, tx, std::nullopt, nullptr};
            reply = work(call);
            next = std::move(call.then_write);
            return;
        }
        const std::string& gid = query.value("gid");
        // A code that was sent is checked even where the form does not require one. A missing
        // account or an empty stored code counts as a mismatch, so under account_or_new an unknown
        // gid gets through only without a code.
        const std::string* code = query.find("login_code");
        auto account = tx.find_account(gid);
        // The login code is the session: a code that is not the account's current one means the
        // account has logged in elsewhere since.
        if (code && !(account && !account->login_code.empty() && same_secret(account->login_code, *code))) {
            reply = std::string(kReplyDup);
            return;
        }
        if (!account && access != Access::account_or_new) {
            reply = std::string(kReplyRefused);
            return;
        }
        // From here the account is empty only under account_or_new, and the handler must be ready
        // for that.
        Call call{query, tx, std::move(account), nullptr};
        reply = work(call);
        next = std::move(call.then_write);
    }

    AccountHandler next;  // the write a read hands on
};

void submit_write(Store& store, Counters& counters, std::shared_ptr<AccountRequest> request,
                  const Respond& respond) {
    // Both lambdas share the request, which keeps it alive until the callback takes the reply out.
    // The reply composed in the transaction is sent only if ok is true; otherwise it is dropped
    // for the database failure.
    store.submit([request](Tx& tx) { request->run(tx); },
                 [request, c = &counters, respond](bool ok, const std::string& why) {
                     respond(ok ? counted(*c, std::move(request->reply)) : db_failure(*c, why));
                 });
}

}  // namespace

void dispatch(const Routes& routes, Store& store, Counters& counters, std::string_view target,
              Respond respond, const QueryLimits& limits) {
    counters.requests.fetch_add(1, std::memory_order_relaxed);
    std::optional<Reply> now;
    try {
        // Without a "?" q is npos, so the path is the whole target and the query is empty.
        std::size_t q = target.find('?');
        std::string_view path = target.substr(0, q);
        std::string_view raw_query = q == std::string_view::npos ? std::string_view() : target.substr(q + 1);

        std::string_view name = script_of(path);
        const Script* script = name.empty() ? nullptr : routes.find(name);
        if (!script) return respond(refuse(counters.unknown_script, 404, "unknown script"));

        auto query = parse_query(raw_query, limits, nullptr, script->plus_is_blank);
        if (!query) return respond(refuse(counters.malformed, 400, "malformed query"));

        // From this check on a refusal goes out as 200 with the refused body, unlike the 404 and
        // 400 above.
        if (!key_matches(script->key, *query))
            return respond(refuse(counters.refused, 200, "Key mismatch"));

        if (script->open) return respond(counted(counters, script->open(*query)));

        if (script->form.access != Access::none && !valid_gid(query->value("gid")))
            return respond(refuse(counters.refused, 200, "bad gid"));
        if (script->form.access == Access::session && !query->has("login_code"))
            return respond(refuse(counters.refused, 200, "no login code"));

        // No transaction is open yet, so a text returned here ends the request without one. A
        // returned handler may run after this function has ended, so it must not keep a reference
        // to this local query; it gets the query through its Call.
        Prepared prepared = script->prepare(*query);
        if (auto* reply = std::get_if<std::string>(&prepared))
            return respond(counted(counters, std::move(*reply)));

        // The braces fill the members in the order of their declaration, so a change to that order
        // must be made here too.
        auto request =
            std::make_shared<AccountRequest>(AccountRequest{std::move(*query),
                                                            script->form.access,
                                                            std::get<AccountHandler>(std::move(prepared)),
                                                            {},
                                                            nullptr});
        if (script->form.mode == Mode::write) return submit_write(store, counters, request, respond);
        std::string why;
        if (!store.read([&](Tx& tx) { request->run(tx); }, &why)) return respond(db_failure(counters, why));
        // The reply of a read with no write to follow is sent from the when_durable callback, and
        // the shared request holds it until then.
        if (!request->next)
            return store.when_durable([request, c = &counters, respond] {
                respond(counted(*c, std::move(request->reply)));
            });
        // The write goes through run again, in its own transaction: the account is looked up and
        // the login code checked afresh, and the new reply replaces the read's. A then_write set
        // in this second run is not acted on.
        request->work = std::move(request->next);
        return submit_write(store, counters, request, respond);
    } catch (const std::exception& e) {
        now = db_failure(counters, std::string("a script failed: ") + e.what());
    } catch (...) {
        now = db_failure(counters, "a script failed");
    }
    respond(std::move(*now));
}

Reply dispatch(const Routes& routes, Store& store, Counters& counters, std::string_view target,
               const QueryLimits& limits) {
    // The promise can be captured by reference because this call blocks until the reply is set. It
    // must therefore not run on a thread that the store needs for its callback.
    std::promise<Reply> result;
    auto got = result.get_future();
    dispatch(
        routes, store, counters, target, [&result](Reply r) { result.set_value(std::move(r)); }, limits);
    return got.get();
}

}  // namespace server
