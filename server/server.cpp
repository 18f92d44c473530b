/*
 * Builds the server from its settings, runs it, and wraps it for in-process use. Server::create
 * checks the settings, makes sure the game tables are installed, opens the store, and fills the
 * route table while seeding the database; it opens no port. Server::start then hands the HTTP host
 * a callback that sends each request through dispatch with the same routes, store and counters.
 * EmbeddedServer runs both steps in one call on a loopback port.
 */
#include "server/server.hpp"

#include <filesystem>

#include "common/data/loader.hpp"
#include "engine/base/log.hpp"
#include "server/scripts/account.hpp"
#include "server/scripts/settings_scripts.hpp"
#include "server/scripts/battle.hpp"
#include "server/scripts/meta.hpp"
#include "server/scripts/items.hpp"
#include "server/scripts/growth.hpp"
#include "server/scripts/growth_level.hpp"
#include "server/scripts/dungeon.hpp"
#include "server/scripts/modes.hpp"
#include "server/scripts/shop.hpp"
#include "server/scripts/tower.hpp"
#include "server/scripts/upload.hpp"
#include "server/scripts/refine.hpp"
#include "server/scripts/chat.hpp"
#include "server/scripts/shop_rewards.hpp"
#include "server/scripts/rewards.hpp"

namespace server {

namespace {
// The embedded server serves one player: its game and nothing else.
constexpr int kEmbeddedThreads = 2;
constexpr int kEmbeddedConnections = 256;
}  // namespace

std::unique_ptr<Server> Server::create(const Settings& settings, std::string& error) {
    if (!check_settings(settings, error)) return nullptr;
    // The check takes no server as argument: when tables are already installed, this server uses
    // them and its tables_path is not read.
    if (!game::data::tables_installed()) {
        auto folder = settings.tables_path.empty() ? game::data::default_tables_folder()
                                                   : std::filesystem::path(settings.tables_path);
        if (auto table_error = game::data::install_tables(folder)) {
            error = table_error->text();
            return nullptr;
        }
    }
    auto s = std::unique_ptr<Server>(new Server());
    // Copied before the registrations below, which are given this member rather than the caller's
    // object, so what they see lives as long as the routes.
    s->settings_ = settings;
    s->store_ = Store::open(settings.db_path, error);
    if (!s->store_) return nullptr;
    register_account_scripts(s->routes_, s->settings_);
    register_upload_scripts(s->routes_, s->settings_);
    // The notice and the coupons: server data, seeded from their files into the database.
    auto seed = s->settings_.seed_path.empty() ? default_seed_folder() : std::filesystem::path(s->settings_.seed_path);
    // Needs the open store. On failure the half-built server is destroyed, and its stop() returns
    // at once because no host exists yet.
    if (!seed_server_data(*s->store_, seed, error)) return nullptr;
    register_settings_scripts(s->routes_);
    register_battle_scripts(s->routes_);
    register_meta_scripts(s->routes_);
    register_items_scripts(s->routes_);
    // Enhancement.
    register_growth_scripts(s->routes_);
    register_refine_scripts(s->routes_);
    register_growth_level_scripts(s->routes_);
    // The chat and the reports.
    register_chat_scripts(s->routes_);
    // Missions, attendance and the mailbox, with the mails of the seed folder.
    if (!register_rewards_scripts(s->routes_, seed, error)) return nullptr;
    // The roulette, its ad tickets and the offline reward.
    register_shop_rewards_scripts(s->routes_, s->settings_);
    register_dungeon_scripts(s->routes_);
    register_modes_scripts(s->routes_);
    register_shop_scripts(s->routes_, s->settings_);
    // The tower and the weekday dungeon.
    register_tower_scripts(s->routes_);
    return s;
}

Server::~Server() { stop(); }

bool Server::start(std::string& error) {
    // A second call while running changes nothing, even if the counters or port are in use.
    if (host_) return true;
    HttpLimits limits;
    // Zero or less asks for the default here and for the connections; the three limits after them
    // are passed on as set.
    limits.threads = settings_.threads > 0 ? settings_.threads : default_thread_count();
    limits.max_connections =
        settings_.max_connections > 0 ? settings_.max_connections : default_max_connections();
    limits.max_per_address = settings_.max_per_address;
    limits.idle_timeout = settings_.idle_timeout;
    limits.request_deadline = settings_.request_deadline;
    // The callback keeps `this`, so the host must end before the routes, store and counters do;
    // the destructor sees to it by calling stop() first.
    host_ = HttpHost::start(
        settings_.address, settings_.port, limits,
        [this](std::string_view target, Respond respond) {
            dispatch(routes_, *store_, counters_, target, std::move(respond));
        },
        counters_, error);
    if (!host_) return false;
    // Read back from the host, since a configured port of 0 becomes a real one only once bound.
    port_ = host_->port();
    engine::log("server: listening on " + settings_.address + ":" + std::to_string(port_) + " with " +
                std::to_string(limits.threads) + " threads");
    return true;
}

void Server::stop() {
    // Lets the destructor follow an explicit stop(), or a server that never started.
    if (!host_) return;
    host_->stop();
    host_.reset();
    engine::log("server: stopped");
}

// Meaningful only after start(): the port reads 0 before it, and keeps its last value after
// stop().
std::string Server::base_address() const {
    return "http://" + settings_.address + ":" + std::to_string(port_) + "/";
}

// Each counter is loaded on its own, so under load the figures may come from slightly different
// moments.
Stats Server::stats() const {
    Stats s;
    s.requests = counters_.requests.load();
    s.unknown_script = counters_.unknown_script.load();
    s.malformed = counters_.malformed.load();
    s.refused = counters_.refused.load();
    s.dup = counters_.dup.load();
    s.db_failures = counters_.db_failures.load();
    s.timed_out = counters_.timed_out.load();
    return s;
}

std::unique_ptr<EmbeddedServer> EmbeddedServer::start(const std::string& db_path, std::string& error) {
    return start(db_path, Settings{}, error);
}

std::unique_ptr<EmbeddedServer> EmbeddedServer::start(const std::string& db_path, Settings settings,
                                                      std::string& error) {
    settings.address = "127.0.0.1";
    settings.port = 0;
    settings.db_path = db_path;
    // Filled in before start() can apply the general defaults: 0 threads becomes 2, while 8 stays
    // 8.
    if (settings.threads <= 0) settings.threads = kEmbeddedThreads;
    if (settings.max_connections <= 0) settings.max_connections = kEmbeddedConnections;
    auto e = std::unique_ptr<EmbeddedServer>(new EmbeddedServer());
    e->server_ = Server::create(settings, error);
    if (!e->server_ || !e->server_->start(error)) return nullptr;
    // Taken after start(), when the port is known.
    e->base_address_ = e->server_->base_address();
    return e;
}

EmbeddedServer::~EmbeddedServer() {
    if (server_) server_->stop();
}

}  // namespace server
