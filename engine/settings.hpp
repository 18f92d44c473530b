#pragma once
// Settings of the build and the run: one TOML file, overridden by the environment
// (IDLEFIRE_<KEY>) and then by the command line (--key=value or --key value).
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Settings {
public:
    using Value = std::variant<bool, std::int64_t, double, std::string>;

    struct Decl {
        const char* key;
        Value def;
        const char* what;
    };
    // Adds settings of a layer above the engine (the game's own) to every Settings made from then
    // on; call it during static initialisation. A key declared twice keeps its first declaration.
    static bool declare(std::initializer_list<Decl> decls);

    Settings();  // every known key at its default

    // Reads the file; an unknown key or a value of the wrong type is an error naming both.
    bool load_file(const std::string& path, std::string& error);
    bool load_env(std::string& error);
    // Takes the known settings out of `args` and leaves the rest (the program's own options).
    bool load_args(std::vector<std::string>& args, std::string& error);
    // One value from text, checked against the key's type.
    bool set_from_text(const std::string& key, const std::string& text, std::string& error);

    bool known(const std::string& key) const { return values_.count(key) != 0; }
    std::string get_string(const std::string& key) const;
    std::int64_t get_int(const std::string& key) const;
    double get_double(const std::string& key) const;
    bool get_bool(const std::string& key) const;
    void set(const std::string& key, Value v) { values_[key] = std::move(v); }

    // The data folder, made if missing: the setting, else $XDG_DATA_HOME/idlefire or ~/.local/share/idlefire.
    std::string data_dir() const;
    static std::string help();

private:
    std::map<std::string, Value> values_;
};

}  // namespace engine
