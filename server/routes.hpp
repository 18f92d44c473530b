#pragma once
// The route table and the one road every request takes: the query's form, the script's Key
// recipe, then one transaction in which the account is found, its session checked and the script
// run, so that what the road checked still holds when the script writes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "server/convention.hpp"
#include "server/query.hpp"
#include "server/store.hpp"

namespace server {

// How a script finds the account it acts on.
enum class Access {
    account,         // the account of "gid" must exist; a "login_code" in the query must be its current one
    session,         // the same, and the query must carry "login_code"
    account_or_new,  // the login: the account of "gid", or none yet
    none,            // no account: the server's own data (the notice)
};

// Whether the script's transaction writes. Writes go through the store's one writer (and are
// answered once durable); reads run on the request's own thread, many at once. A read may end in
// a write (Call::then_write), so that long work on the account keeps off the writer.
enum class Mode { read, write };

// What a script asks of the road; its Key recipe and query form come from the endpoint table.
struct ScriptForm {
    Access access = Access::session;
    Mode mode = Mode::write;
};

struct Call;
using AccountHandler = std::function<std::string(Call&)>;

// One request of a script on an account, inside its transaction.
struct Call {
    const Query& query;
    Tx& tx;
    // Found and checked by the road; empty only when an account_or_new script found none, and for
    // a script on no account.
    std::optional<Account> account;
    // Set by a Mode::read script to go on in a write transaction of its own, where the road finds
    // the account and checks the session again; what that step returns is the reply. (What the
    // read saw may have changed meanwhile: Account::revision tells.)
    AccountHandler then_write;
};

// A first step on the request's thread, before any transaction, with the query alone (parsing
// and checks that need no store): a reply that ends the request there, or the transaction's work.
using Prepared = std::variant<std::string, AccountHandler>;
using Preparer = std::function<Prepared(const Query&)>;
// A script that needs neither an account nor the store (the version check): the query alone.
using OpenHandler = std::function<std::string(const Query&)>;

struct Script {
    KeyRecipe key = KeyRecipe::none;
    bool plus_is_blank = false;  // the chat message travels form-escaped
    ScriptForm form;
    OpenHandler open;  // set for a script without an account
    Preparer prepare;  // set for a script on an account
};

class Routes {
public:
    // One call per script of the endpoint table, whose entry gives the Key recipe and the form of
    // the query; false for a script the table does not list or a name taken already.
    bool add(std::string_view name, ScriptForm form, AccountHandler handler);
    bool add_prepared(std::string_view name, ScriptForm form, Preparer prepare);
    bool add_open(std::string_view name, OpenHandler handler);
    // A script outside the table (a probe of the session check in tests).
    bool add_unlisted(std::string_view name, KeyRecipe key, ScriptForm form, AccountHandler handler);
    const Script* find(std::string_view name) const;
    std::size_t size() const { return scripts_.size(); }

private:
    bool listed(std::string_view name, Script script);

    std::map<std::string, Script, std::less<>> scripts_;
};

struct Counters {
    std::atomic<std::uint64_t> requests{0};
    std::atomic<std::uint64_t> unknown_script{0};
    std::atomic<std::uint64_t> malformed{0};  // bad query form, oversized, not a GET, header limits
    std::atomic<std::uint64_t> refused{0};    // bad Key or values a script will not take
    std::atomic<std::uint64_t> dup{0};
    std::atomic<std::uint64_t> db_failures{0};
    std::atomic<std::uint64_t> timed_out{0};  // requests not whole by the deadline
};

struct Reply {
    int status = 200;
    std::string body;
};

using Respond = std::function<void(Reply)>;

// Serves one request target ("/zelk/<script>?<query>", or "/chk_version.php"). The reply goes to
// `respond` exactly once: before this returns, or later on a thread of the store's once what it
// wrote or read is durable. Never throws.
void dispatch(const Routes& routes, Store& store, Counters& counters, std::string_view target,
              Respond respond, const QueryLimits& limits = {});
// The same, waiting for the reply (tests and tools).
Reply dispatch(const Routes& routes, Store& store, Counters& counters, std::string_view target,
               const QueryLimits& limits = {});

}  // namespace server
