#include "server/server.hpp"

#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <vector>

#include "common/data/loader.hpp"
#include "engine/base/log.hpp"
#include "server/scripts/account.hpp"
#include "server/scripts/settings_scripts.hpp"
#include "server/scripts/battle.hpp"
#include "server/scripts/meta.hpp"
#include "server/scripts/items.hpp"
#include "server/scripts/growth.hpp"
#include "server/scripts/upload.hpp"

namespace server {

namespace {

// The request pool's shared state; the server keeps a hold on it so that stop() can release an
// acceptor that waits for room.
struct PoolState {
    std::mutex m;
    std::condition_variable jobs_cv;
    std::condition_variable room_cv;
    std::deque<std::function<void()>> jobs;
    std::size_t max_pending = 0;
    bool stopping = false;  // the server is stopping: take every job, wait for none
    bool shutdown = false;  // the workers drain the queue and end
};

// A fixed number of threads and a bounded queue: when it is full the acceptor waits, so the
// connections wait in the listen backlog instead of piling up in memory.
class BoundedPool : public httplib::TaskQueue {
public:
    BoundedPool(std::size_t threads, std::shared_ptr<PoolState> state) : s_(std::move(state)) {
        for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
    }
    ~BoundedPool() override = default;

    void enqueue(std::function<void()> fn) override {
        std::unique_lock lock(s_->m);
        s_->room_cv.wait(lock, [&] { return s_->jobs.size() < s_->max_pending || s_->stopping; });
        s_->jobs.push_back(std::move(fn));
        s_->jobs_cv.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(s_->m);
            s_->shutdown = true;
        }
        s_->jobs_cv.notify_all();
        for (auto& t : workers_) t.join();
    }

private:
    void work() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(s_->m);
                s_->jobs_cv.wait(lock, [&] { return !s_->jobs.empty() || s_->shutdown; });
                if (s_->jobs.empty()) return;
                fn = std::move(s_->jobs.front());
                s_->jobs.pop_front();
            }
            s_->room_cv.notify_one();
            fn();
        }
    }

    std::shared_ptr<PoolState> s_;
    std::vector<std::thread> workers_;
};

constexpr std::size_t kMaxBody = 4096;  // scripts are GETs; a body is refused
constexpr int kListenBacklog = 1024;    // room for a burst of connections (the library's own is 5)

}  // namespace

class HttpHost : public httplib::Server {
public:
    socket_t listen_socket() const { return svr_sock_; }
    std::shared_ptr<PoolState> pool = std::make_shared<PoolState>();
    std::atomic<bool> ended{false};
};

std::unique_ptr<Server> Server::create(const Settings& settings, std::string& error) {
    if (!check_settings(settings, error)) return nullptr;
    if (!game::data::tables_installed()) {
        auto folder = settings.tables_path.empty() ? game::data::default_tables_folder()
                                                   : std::filesystem::path(settings.tables_path);
        if (auto table_error = game::data::install_tables(folder)) {
            error = table_error->text();
            return nullptr;
        }
    }
    auto s = std::unique_ptr<Server>(new Server());
    s->settings_ = settings;
    s->store_ = Store::open(settings.db_path, error);
    if (!s->store_) return nullptr;
    register_account_scripts(s->routes_, s->settings_);
    register_upload_scripts(s->routes_, s->settings_);
    // The notice and the coupons: server data, seeded from their files into the database.
    auto seed = s->settings_.seed_path.empty() ? default_seed_folder() : std::filesystem::path(s->settings_.seed_path);
    if (!seed_server_data(*s->store_, seed, error)) return nullptr;
    register_settings_scripts(s->routes_);
    register_battle_scripts(s->routes_);
    register_meta_scripts(s->routes_);
    register_items_scripts(s->routes_);
    // Enhancement.
    register_growth_scripts(s->routes_);
    return s;
}

Server::~Server() { stop(); }

bool Server::start(std::string& error) {
    if (host_) return true;
    // The library writes to sockets without MSG_NOSIGNAL: a client that hangs up mid-reply must
    // not end the whole process (the game hosts this server in-process). A handler someone else
    // installed is kept.
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
    auto host = std::make_unique<HttpHost>();
    std::size_t threads = settings_.threads ? settings_.threads : default_thread_count();
    host->pool->max_pending = threads * 8;
    auto pool_state = host->pool;
    host->new_task_queue = [threads, pool_state] { return new BoundedPool(threads, pool_state); };

    host->set_tcp_nodelay(true);
    host->set_keep_alive_max_count(1000);
    host->set_keep_alive_timeout(5);
    host->set_read_timeout(5);
    host->set_write_timeout(5);
    host->set_payload_max_length(kMaxBody);

    host->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Reply r = dispatch(routes_, *store_, counters_, req.target);
        res.status = r.status;
        res.set_content(r.body, "text/plain; charset=utf-8");
    });
    // What the library refuses by itself (a method other than GET, an address over its limit,
    // a broken request line) gets the same refusal text, and is counted.
    httplib::Server::HandlerWithResponse on_error = [this](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        counters_.malformed.fetch_add(1, std::memory_order_relaxed);
        res.set_content(std::string(kReplyRefused), "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    };
    host->set_error_handler(std::move(on_error));
    host->set_exception_handler([this](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        counters_.db_failures.fetch_add(1, std::memory_order_relaxed);
        res.status = 500;
        res.set_content(std::string(kReplyDbFailure), "text/plain; charset=utf-8");
    });

    int port = settings_.port;
    if (port == 0) {
        port = host->bind_to_any_port(settings_.address);
        if (port <= 0) {
            error = "cannot listen on " + settings_.address + " at a free port";
            return false;
        }
    } else if (!host->bind_to_port(settings_.address, port)) {
        error = "cannot listen on " + settings_.address + ":" + std::to_string(port);
        return false;
    }
    ::listen(host->listen_socket(), kListenBacklog);
    port_ = port;
    HttpHost* raw = host.get();
    host_ = std::move(host);
    thread_ = std::thread([raw] {
        raw->listen_after_bind();
        raw->ended = true;
    });
    // The library's stop() only acts once its accept loop runs; until then connections wait in
    // the backlog, so this is a short wait.
    while (!raw->is_running() && !raw->ended) std::this_thread::sleep_for(std::chrono::microseconds(100));
    engine::log("server: listening on " + settings_.address + ":" + std::to_string(port_));
    return true;
}

void Server::stop() {
    if (!host_) return;
    {
        std::lock_guard lock(host_->pool->m);
        host_->pool->stopping = true;
    }
    host_->pool->room_cv.notify_all();
    host_->stop();
    if (thread_.joinable()) thread_.join();
    host_.reset();
    engine::log("server: stopped");
}

std::string Server::base_address() const {
    return "http://" + settings_.address + ":" + std::to_string(port_) + "/";
}

Stats Server::stats() const {
    Stats s;
    s.requests = counters_.requests.load();
    s.unknown_script = counters_.unknown_script.load();
    s.malformed = counters_.malformed.load();
    s.refused = counters_.refused.load();
    s.dup = counters_.dup.load();
    s.db_failures = counters_.db_failures.load();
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
    auto e = std::unique_ptr<EmbeddedServer>(new EmbeddedServer());
    e->server_ = Server::create(settings, error);
    if (!e->server_ || !e->server_->start(error)) return nullptr;
    e->base_address_ = e->server_->base_address();
    return e;
}

EmbeddedServer::~EmbeddedServer() {
    if (server_) server_->stop();
}

}  // namespace server
