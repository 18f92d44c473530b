#pragma once
// The route table: script name -> handler. A handler gets the decoded query and the store and
// returns the reply text. Before it runs, the dispatcher has checked the query's form, the
// script's Key recipe and, when the query carries "login_code", the session.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "server/convention.hpp"
#include "server/query.hpp"
#include "server/store.hpp"

namespace server {

using ScriptHandler = std::function<std::string(const Query&, Store&)>;

struct Script {
    KeyRecipe key = KeyRecipe::none;
    ScriptHandler handler;
    bool plus_is_blank = false;  // the chat message travels form-escaped
};

class Routes {
public:
    // One call per script of the endpoint table, whose entry gives the Key recipe and the form of
    // the query; false for a script the table does not list or a name taken already.
    bool add(std::string_view name, ScriptHandler handler);
    // A script outside the table (a probe of the session check in tests).
    bool add(std::string_view name, KeyRecipe key, ScriptHandler handler);
    const Script* find(std::string_view name) const;
    std::size_t size() const { return scripts_.size(); }

private:
    std::map<std::string, Script, std::less<>> scripts_;
};

struct Counters {
    std::atomic<std::uint64_t> requests{0};
    std::atomic<std::uint64_t> unknown_script{0};
    std::atomic<std::uint64_t> malformed{0};  // bad query form, oversized, not a GET
    std::atomic<std::uint64_t> refused{0};    // bad Key or values a script will not take
    std::atomic<std::uint64_t> dup{0};
    std::atomic<std::uint64_t> db_failures{0};
};

struct Reply {
    int status = 200;
    std::string body;
};

// Serves one request target ("/zelk/<script>?<query>", or "/chk_version.php"). Never throws.
Reply dispatch(const Routes& routes, Store& store, Counters& counters, std::string_view target,
               const QueryLimits& limits = {});

}  // namespace server
