#pragma once
// Settings of the stand-in server: the environment (IDLEFIRE_SERVER_<NAME>), then the command line
// (--name=value or --name value).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace server {

struct Settings {
    std::string address = "127.0.0.1";  // loopback unless told otherwise
    int port = 8080;                    // 0: any free port
    std::string db_path = "idlefire-server.db";
    // The game's tables, which decide draws, refining and rewards; empty: the source tree's.
    // The tables already installed in this process (the game's own, when embedded) are kept.
    std::string tables_path;
    // The notice and the coupon table, seeded into the database; empty: the source tree's.
    std::string seed_path;
    int version_code = 315;           // the latest build; an older client is asked to update
    int maintenance = 0;              // non-zero: the game shows the maintenance window
    std::string maintenance_message;  // "<br>" marks a line break
    std::string maintenance_time;
    std::size_t threads = 0;  // request threads; 0: sized from the machine
};

// False (with the reason) for values the version reply cannot carry: a "," in the message or
// the time would shift its fields.
bool check_settings(const Settings& settings, std::string& error);

using Getenv = std::function<const char*(const char*)>;
// Reads the environment, then `args` (without the program name). `help` is set by --help.
bool parse_settings(const std::vector<std::string>& args, const Getenv& getenv, Settings& settings,
                    std::string& error, bool* help = nullptr);
std::string settings_help();

std::size_t default_thread_count();

}  // namespace server
