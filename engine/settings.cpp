/*
 * Holds typed settings and fills them from built-in defaults, a TOML file, environment variables
 * and command line options. One process-wide list gives each key its default, and a new Settings
 * starts as a copy of those defaults. Each loader overwrites what is there, so precedence comes
 * only from the order in which the caller runs them. The variant alternative a key holds is its
 * type; a loader stops at the first input that does not fit, and values it set before that stay
 * set.
 */
#include "engine/settings.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <toml++/toml.h>

namespace engine {

namespace {
// The pointers are kept as given, so key and what must outlive the list, as string literals do.
// The default also fixes the type: 30.0 makes a number.
struct Known {
    const char* key;
    Settings::Value def;
    const char* what;
};
// Every setting there is: the engine's, then the declared ones in their order. Made on first use,
// since declarations run during static initialisation of other files.
std::vector<Known>& known_list() {
    static std::vector<Known> list = {
        {"http_timeout", 30.0, "transport limit of a plain request, seconds"},
        {"store_key", std::string(), "preference store key, 64 hex digits (empty: a key file beside the store)"},
        {"data_dir", std::string(), "data folder (empty: $XDG_DATA_HOME/idlefire)"},
        {"player_id", std::string(), "sign-in player id (empty: generated once)"},
        {"offline", false, "start with the network unreachable"},
        {"log", false, "debug log to stderr"},
        {"seed", std::int64_t(0), "random seed (0: from the clock)"},
        {"store_receipt_key", std::string(), "key the store stand-in signs receipts with, shared with the server (empty with the built-in server: one made per run)"},
        {"store_purchase", std::string("complete"), "how store purchases end: complete, cancel or fail"},
        {"store_purchase_delay", 0.5, "seconds from a store purchase to its result"},
    };
    return list;
}

// The case numbers are positions in Settings::Value. set_from_text, load_file and load_args count
// on the same order, so reordering the variant means changing them all.
std::string type_name(const Settings::Value& v) {
    switch (v.index()) {
        case 0: return "true or false";
        case 1: return "an integer";
        case 2: return "a number";
        default: return "a text";
    }
}
}  // namespace

// A Settings built earlier lacks the keys added here, since only the constructor copies the list.
// Returning a value lets a namespace-scope variable be initialised by the call.
bool Settings::declare(std::initializer_list<Decl> decls) {
    auto& list = known_list();
    for (const Decl& d : decls) {
        bool taken = std::any_of(list.begin(), list.end(),
                                 [&](const Known& k) { return std::string_view(k.key) == d.key; });
        if (!taken) list.push_back(Known{d.key, d.def, d.what});
    }
    return true;
}

Settings::Settings() {
    for (const auto& k : known_list()) values_[k.key] = k.def;
}

std::string Settings::help() {
    std::ostringstream out;
    for (const auto& k : known_list()) out << "  --" << k.key << "=<" << type_name(k.def) << ">  " << k.what << "\n";
    return out.str();
}

// The type demanded is that of the value held now. On failure that value is left as it was.
bool Settings::set_from_text(const std::string& key, const std::string& text, std::string& error) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        error = "unknown setting \"" + key + "\"";
        return false;
    }
    Value& v = it->second;
    auto bad = [&] {
        error = "setting \"" + key + "\" must be " + type_name(v) + ", not \"" + text + "\"";
        return false;
    };
    switch (v.index()) {
        case 0:
            // Empty text means true: load_args passes it for a bare --offline, and an environment
            // variable set to nothing acts alike.
            if (text == "true" || text == "1" || text.empty()) v = true;
            else if (text == "false" || text == "0") v = false;
            else return bad();
            return true;
        case 1: {
            // stoll stops at the first character it cannot use, so n shows leftovers: "12x" gives
            // 12 with n = 2 against a size of 3 and is refused. Text with no number or one out of
            // range throws and gets the same message.
            try {
                std::size_t n = 0;
                long long x = std::stoll(text, &n);
                if (n != text.size()) return bad();
                v = static_cast<std::int64_t>(x);
            } catch (...) {
                return bad();
            }
            return true;
        }
        case 2: {
            try {
                std::size_t n = 0;
                double x = std::stod(text, &n);
                if (n != text.size()) return bad();
                v = x;
            } catch (...) {
                return bad();
            }
            return true;
        }
        default: v = text; return true;
    }
}

// Settings are top-level keys only: a [section] arrives as one key holding a table and fails as
// unknown or as the wrong type.
bool Settings::load_file(const std::string& path, std::string& error) {
    toml::table tbl;
    try {
        tbl = toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        std::ostringstream out;
        out << path << ":" << e.source().begin.line << ": " << e.description();
        error = out.str();
        return false;
    }
    for (auto&& [k, node] : tbl) {
        std::string key(k.str());
        auto it = values_.find(key);
        if (it == values_.end()) {
            error = path + ": unknown setting \"" + key + "\"";
            return false;
        }
        Value& v = it->second;
        bool ok = false;
        switch (v.index()) {
            case 0: if (auto b = node.value_exact<bool>()) { v = *b; ok = true; } break;
            case 1: if (auto i = node.value_exact<std::int64_t>()) { v = *i; ok = true; } break;
            case 2:
                // TOML reads 30 as an integer, so http_timeout = 30 needs the second try, which
                // stores 30.0. The reverse is refused: seed = 2.0 is an error.
                if (auto d = node.value_exact<double>()) { v = *d; ok = true; }
                else if (auto i = node.value_exact<std::int64_t>()) { v = static_cast<double>(*i); ok = true; }
                break;
            default: if (auto s = node.value_exact<std::string>()) { v = *s; ok = true; } break;
        }
        if (!ok) {
            error = path + ": setting \"" + key + "\" must be " + type_name(v);
            return false;
        }
    }
    return true;
}

// The name is the key in capitals: http_timeout is read from IDLEFIRE_HTTP_TIMEOUT. An unset
// variable leaves its setting alone.
bool Settings::load_env(std::string& error) {
    for (const auto& k : known_list()) {
        std::string name = "IDLEFIRE_";
        for (const char* c = k.key; *c; ++c) name += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        if (const char* v = std::getenv(name.c_str())) {
            if (!set_from_text(k.key, v, error)) {
                error = "environment " + name + ": " + error;
                return false;
            }
        }
    }
    return true;
}

// Leftovers gather in rest, in order, and replace args only at the end, so after an error args is
// still complete.
bool Settings::load_args(std::vector<std::string>& args, std::string& error) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0) {
            rest.push_back(a);
            continue;
        }
        std::string body = a.substr(2);
        auto eq = body.find('=');
        std::string key = body.substr(0, eq);
        // Only the key is changed: --data-dir=/tmp/my-app sets data_dir to /tmp/my-app.
        std::replace(key.begin(), key.end(), '-', '_');
        if (!known(key)) {
            rest.push_back(a);
            continue;
        }
        // Stays empty for a bare switch. A switch does not take the next word: --log false turns
        // log on and leaves false in rest.
        std::string value;
        if (eq != std::string::npos) {
            value = body.substr(eq + 1);
        } else if (values_[key].index() != 0) {
            if (i + 1 >= args.size()) {
                error = "option --" + body + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (!set_from_text(key, value, error)) {
            error = "option --" + body + ": " + error;
            return false;
        }
    }
    args = std::move(rest);
    return true;
}

std::string Settings::get_string(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return {};
}
// A number is cut toward zero, 2.9 to 2. An unknown key, a switch or a text gives 0.
std::int64_t Settings::get_int(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (auto* v = std::get_if<std::int64_t>(&it->second)) return *v;
    if (auto* d = std::get_if<double>(&it->second)) return static_cast<std::int64_t>(*d);
    return 0;
}
double Settings::get_double(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (auto* v = std::get_if<double>(&it->second)) return *v;
    if (auto* i = std::get_if<std::int64_t>(&it->second)) return static_cast<double>(*i);
    return 0;
}
bool Settings::get_bool(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    return false;
}

// Worked out afresh on each call. A variable that is set but empty counts as unset; with neither
// variable the folder is relative to the working directory.
std::string Settings::data_dir() const {
    std::string dir = get_string("data_dir");
    if (dir.empty()) {
        if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) dir = std::string(x) + "/idlefire";
        else if (const char* h = std::getenv("HOME"); h && *h) dir = std::string(h) + "/.local/share/idlefire";
        else dir = "idlefire-data";
    }
    std::error_code ec;
    // The error_code form reports failure without throwing; the path is returned either way.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace engine
