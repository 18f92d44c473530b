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
    // The store's receipt key: a purchase record counts only with a receipt it signed. Never
    // logged.
    std::string receipt_key;
    // The HTTP layer. A connection holds no thread: it is served by a few event loops.
    int threads = 0;            // request threads; 0: sized from the machine
    int max_connections = 0;    // connections at once; 0: sized from the open-file limit
    int max_per_address = 64;   // connections from one address at once; 0: no limit
    int idle_timeout = 30;      // seconds an idle keep-alive connection is kept
    int request_deadline = 10;  // seconds a request may take to arrive whole
};

// False (with the reason) for values the version reply cannot carry: a "," in the message or
// the time would shift its fields.
bool check_settings(const Settings& settings, std::string& error);

using Getenv = std::function<const char*(const char*)>;
// Reads the environment, then `args` (without the program name). `help` is set by --help.
bool parse_settings(const std::vector<std::string>& args, const Getenv& getenv, Settings& settings,
                    std::string& error, bool* help = nullptr);
std::string settings_help();

// Request threads for a server that serves many players: about one per core.
int default_thread_count();
// Connections for the same: what the open-file limit leaves room for.
int default_max_connections();

}  // namespace server
