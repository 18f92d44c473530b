/*
 * Turns environment variables and command-line arguments into a Settings, and sizes threads and
 * connections from the machine. kOptions drives the environment scan, the argument lookup and the
 * help text, while apply holds each name's limits and target field, so a new option needs an entry
 * in both. Arguments are applied after the environment, so they win. Failures come back as false
 * with a reason.
 */
#include "server/settings.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <thread>

namespace server {

namespace {

struct Option {
    const char* name;  // command-line name; the environment name is IDLEFIRE_SERVER_ + upper case
    const char* what;
    // true: the bare name stands for 1 when no value follows it
    bool optional_value;
};

// The defaults quoted in these texts are typed by hand, so a default changed in Settings must be
// changed here too.
const Option kOptions[] = {
    {"address", "address to listen on (default 127.0.0.1)", false},
    {"port", "port to listen on, 0 for any free one (default 8080)", false},
    {"db", "SQLite database file (default idlefire-server.db)", false},
    {"tables", "folder of the game's tables (default: assets/tables of the source tree)", false},
    {"seed", "folder of the notice and the coupon table (default: assets/server of the source tree)", false},
    {"version-code", "latest version code of the game (default 315)", false},
    {"maintenance", "maintenance flag, 0 for none (given alone: 1)", true},
    {"maintenance-message", "maintenance message, \"<br>\" for a line break", false},
    {"maintenance-time", "maintenance time text", false},
    {"threads", "request threads, 0 for one per core (default 0)", false},
    {"max-connections", "connections at once, 0 for what the open-file limit allows (default 0)", false},
    {"max-per-address", "connections from one address at once, 0 for no limit (default 64)", false},
    {"idle-timeout", "seconds an idle connection is kept (default 30)", false},
    {"request-deadline", "seconds a request may take to arrive whole (default 10)", false},
    {"receipt-key", "key the store signs purchase receipts with (empty: every store purchase is refused)", false},
};

// Accepts the text only if all of it is one decimal int: "", " 80", "+80", "80x" and values beyond
// int fail and leave `out` as it was.
bool parse_int(const std::string& text, int& out) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use: "80x" reads as 80 without an error,
    // and only the end pointer shows the rest.
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return false;
    out = v;
    return true;
}

// Sets the one field that `name` stands for. On failure the field keeps its value and `error` does
// not say where the value came from; parse_settings puts that in front.
bool apply(Settings& s, const std::string& name, const std::string& value, std::string& error) {
    auto number = [&](int& out, int lo, int hi) {
        int v = 0;
        if (!parse_int(value, v) || v < lo || v > hi) {
            error = "\"" + name + "\" must be a whole number from " + std::to_string(lo) + " to " +
                    std::to_string(hi) + ", not \"" + value + "\"";
            return false;
        }
        out = v;
        return true;
    };
    if (name == "address") {
        if (value.empty()) {
            error = "\"address\" must not be empty";
            return false;
        }
        s.address = value;
        return true;
    }
    if (name == "port") return number(s.port, 0, 65535);
    if (name == "db") {
        if (value.empty()) {
            error = "\"db\" must not be empty";
            return false;
        }
        s.db_path = value;
        return true;
    }
    if (name == "tables") {
        if (value.empty()) {
            error = "\"tables\" must not be empty";
            return false;
        }
        s.tables_path = value;
        return true;
    }
    if (name == "seed") {
        if (value.empty()) {
            error = "\"seed\" must not be empty";
            return false;
        }
        s.seed_path = value;
        return true;
    }
    if (name == "version-code") return number(s.version_code, 0, 2147483647);
    // The lowest int is spelled as a subtraction because 2147483648 does not fit an int.
    if (name == "maintenance") return number(s.maintenance, -2147483647 - 1, 2147483647);
    // A "," passes here and is refused only by check_settings at the end, so an argument can still
    // replace an environment message that holds one.
    if (name == "maintenance-message") {
        s.maintenance_message = value;
        return true;
    }
    if (name == "maintenance-time") {
        s.maintenance_time = value;
        return true;
    }
    if (name == "receipt-key") {
        s.receipt_key = value;
        return true;
    }
    if (name == "threads") return number(s.threads, 0, 1024);
    if (name == "max-connections") return number(s.max_connections, 0, 1000000);
    if (name == "max-per-address") return number(s.max_per_address, 0, 1000000);
    if (name == "idle-timeout") return number(s.idle_timeout, 1, 86400);
    if (name == "request-deadline") return number(s.request_deadline, 1, 3600);
    error = "unknown option --" + name;
    return false;
}

// "version-code" gives IDLEFIRE_SERVER_VERSION_CODE. The cast to unsigned char is needed because
// toupper is undefined for negative values.
std::string env_name(const char* option) {
    std::string out = "IDLEFIRE_SERVER_";
    for (const char* c = option; *c; ++c)
        out += *c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return out;
}

const Option* find_option(const std::string& name) {
    for (const auto& o : kOptions) {
        if (name == o.name) return &o;
    }
    return nullptr;
}

}  // namespace

bool check_settings(const Settings& s, std::string& error) {
    if (s.maintenance_message.find(',') != std::string::npos) {
        error = "the maintenance message must not hold a \",\"";
        return false;
    }
    if (s.maintenance_time.find(',') != std::string::npos) {
        error = "the maintenance time must not hold a \",\"";
        return false;
    }
    // apply limits a parsed port already; this covers a Settings filled in directly.
    if (s.port < 0 || s.port > 65535) {
        error = "the port must be from 0 to 65535";
        return false;
    }
    return true;
}

// When this fails, the values applied before the failure stay in `s`.
bool parse_settings(const std::vector<std::string>& args, const Getenv& getenv, Settings& s,
                    std::string& error, bool* help) {
    if (help) *help = false;
    for (const auto& o : kOptions) {
        std::string name = env_name(o.name);
        // An empty `getenv` skips the environment. A variable set to nothing still counts: it
        // fails for a number, an address or a path, but clears a message.
        if (const char* v = getenv ? getenv(name.c_str()) : nullptr) {
            if (!apply(s, o.name, v, error)) {
                error = "environment " + name + ": " + error;
                return false;
            }
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Parsing goes on after --help, so a bad argument beside it still fails.
        if (a == "--help" || a == "-h") {
            if (help) *help = true;
            continue;
        }
        if (a.rfind("--", 0) != 0) {
            error = "unexpected argument \"" + a + "\"";
            return false;
        }
        std::string body = a.substr(2);
        // Only the first "=" splits: "--db=a=b" sets db to "a=b". Without one, substr takes the
        // whole body as the name.
        auto eq = body.find('=');
        std::string name = body.substr(0, eq);
        const Option* o = find_option(name);
        if (!o) {
            error = "unknown option --" + name;
            return false;
        }
        std::string value;
        // "--maintenance --port 80" gives maintenance 1 and leaves --port for the next round,
        // while "--maintenance -1" takes -1, since only "--" marks an option.
        if (eq != std::string::npos) {
            value = body.substr(eq + 1);
        } else if (o->optional_value && (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)) {
            value = "1";
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            error = "option --" + name + " needs a value";
            return false;
        }
        if (!apply(s, name, value, error)) {
            error = "option --" + name + ": " + error;
            return false;
        }
    }
    return check_settings(s, error);
}

std::string settings_help() {
    std::string out = "usage: idlefire-server [options]\n";
    for (const auto& o : kOptions) {
        out += "  --" + std::string(o.name) + "  " + o.what + "  [" + env_name(o.name) + "]\n";
    }
    return out;
}

// An unknown core count is reported as 0 and ends up as 2, as one core does; 128 cores give 64.
int default_thread_count() {
    // The event loops wait for nothing (writes go to the store's writer), so one per core.
    int hw = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(hw, 2, 64);
}

int default_max_connections() {
    // Each connection is a descriptor; leave some for the database and the rest of the process.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return 10000;
    // Signed before the subtraction: the limit is unsigned and would wrap below 128. A limit of
    // 1024 gives 896; 100 gives -28, raised to 16.
    auto room = static_cast<long long>(files.rlim_cur) - 128;
    return static_cast<int>(std::clamp<long long>(room, 16, 1000000));
}

}  // namespace server
