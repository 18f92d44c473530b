#pragma once
// The stand-in game server: the event-driven HTTP layer, the route table of the scripts, and the
// store.
#include <cstdint>
#include <memory>
#include <string>

#include "server/http.hpp"
#include "server/routes.hpp"
#include "server/settings.hpp"
#include "server/store.hpp"

namespace server {

struct Stats {
    std::uint64_t requests = 0;
    std::uint64_t unknown_script = 0;
    std::uint64_t malformed = 0;
    std::uint64_t refused = 0;
    std::uint64_t dup = 0;
    std::uint64_t db_failures = 0;
    std::uint64_t timed_out = 0;
};

class Server {
public:
    // Opens the store and registers every script. Nothing listens until start().
    static std::unique_ptr<Server> create(const Settings& settings, std::string& error);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and serves on threads of its own; returns once connections are accepted.
    bool start(std::string& error);
    // Stops listening, answers the requests under way, joins the threads. Safe to call twice.
    void stop();
    bool running() const { return host_ != nullptr; }

    int port() const { return port_; }
    // "http://<address>:<port>/", the base address the game puts in front of "zelk/".
    std::string base_address() const;

    Routes& routes() { return routes_; }
    Store& store() { return *store_; }
    const Settings& settings() const { return settings_; }
    Stats stats() const;

private:
    Server() = default;

    Settings settings_;
    std::unique_ptr<Store> store_;
    Routes routes_;
    Counters counters_;
    std::unique_ptr<HttpHost> host_;
    int port_ = 0;
};

// The server the game starts for itself when no server address is set: in-process, on
// 127.0.0.1 at a free port, its database at the given path, sized for the one player (a couple of
// threads, a few hundred connections at most). Stops when destroyed.
class EmbeddedServer {
public:
    static std::unique_ptr<EmbeddedServer> start(const std::string& db_path, std::string& error);
    // The same with other settings (the address and port are always loopback and free).
    static std::unique_ptr<EmbeddedServer> start(const std::string& db_path, Settings settings,
                                                 std::string& error);
    ~EmbeddedServer();

    const std::string& base_address() const { return base_address_; }
    Server& server() { return *server_; }

private:
    EmbeddedServer() = default;
    std::unique_ptr<Server> server_;
    std::string base_address_;
};

}  // namespace server
